// The main() of every test executable: an application object (offscreen by default, so no display is
// needed) and the PostgreSQL test database of this process, dropped at the end.
#include "TestBackends.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef JXC_TEST_GUI
#include <QApplication>
using TestApp = QApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApp app(argc, argv);
    // The program's own settings (the last export folder, ...) go to a folder of this run, never the user's.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new jxc::test::PostgresTestEnvironment);
    return RUN_ALL_TESTS();
}
