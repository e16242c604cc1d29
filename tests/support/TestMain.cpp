// The main() of every test executable: an application object (offscreen by default, so no display is
// needed) and the PostgreSQL test database of this process, dropped at the end.
#include "TestBackends.h"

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
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new jxc::test::PostgresTestEnvironment);
    return RUN_ALL_TESTS();
}
