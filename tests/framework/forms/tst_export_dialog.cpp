// "导出" as a user meets it: the save dialog in Chinese with Qt's own texts, the window's caption as the
// suggested file name, the last folder remembered in the program's settings, and the workbook's sheet
// named after the window.
#include "../../masterdata/forms/ModalDriver.h"

#include "db/DataSet.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/ExportFileDialog.h"
#include "framework/forms/QtChinese.h"
#include "framework/forms/XlsxExport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::onModal;

namespace {

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Qt's Chinese for the length of a test, then the process's own language again.
class QtChineseScope {
public:
    QtChineseScope() : m_locale(QLocale()) { installQtChinese(); }
    ~QtChineseScope() {
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(m_locale);
    }

private:
    QLocale m_locale;
};

// A window with a caption and a grid of two rows, as a report or list is.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings().remove(QStringLiteral("Export"));
        ds.addField("Code", FieldType::String, 20);
        ds.addField("Qty", FieldType::Float);
        ASSERT_TRUE(ds.open());
        for (const auto& [code, qty] : {std::pair{"01", 2.0}, std::pair{"02", 1.5}}) {
            ASSERT_TRUE(ds.Append());
            ds.FieldByName("Code").setValue(code);
            ds.FieldByName("Qty").setValue(qty);
            ASSERT_TRUE(ds.Post());
        }
        window.setWindowTitle(QStringLiteral("当前库存明细表"));
        auto* layout = new QVBoxLayout(&window);
        grid = new DBGrid(&window);
        layout->addWidget(grid);
        grid->setDataSet(&ds);
        grid->setColumns({{"Code", "编号", 60}, {"Qty", "数量", 80}});
        window.show();
        settle();
    }
    void TearDown() override { QSettings().remove(QStringLiteral("Export")); }

    DataSet ds;
    QWidget window;
    DBGrid* grid = nullptr;
    QTemporaryDir dir;
};

QString unzipped(const QString& path, const char* member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(member)});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

TEST_F(ExportTest, SuggestsTheCaptionAndRemembersTheFolder) {
    const QString first = lastExportFolder();
    EXPECT_TRUE(QFileInfo(first).isDir()) << first.toStdString();
    const QString chosen = dir.filePath(QStringLiteral("库存.xlsx"));
    onModal<QFileDialog>([&](QFileDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("导出文件"));
        EXPECT_EQ(QDir(dlg.directory()).absolutePath(), QDir(first).absolutePath());
        ASSERT_FALSE(dlg.selectedFiles().isEmpty());
        EXPECT_EQ(QFileInfo(dlg.selectedFiles().constFirst()).fileName(), QStringLiteral("当前库存明细表.xlsx"));
        if (const QString shots = qEnvironmentVariable("JXC_SCREENSHOTS"); !shots.isEmpty())
            dlg.grab().save(shots + QStringLiteral("/export_dialog.png"));
        dlg.selectFile(chosen);
        // Closed as accepted directly: accept() checks the name against the file-system model, which a
        // busy machine may not have filled yet.
        static_cast<QDialog&>(dlg).done(QDialog::Accepted);
    });
    EXPECT_TRUE(grid->exportWithDialog());
    EXPECT_TRUE(QFileInfo(chosen).size() > 0);
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/LastFolder")).toString(), QDir(dir.path()).absolutePath());

    // The next export starts where the last one went.
    onModal<QFileDialog>([&](QFileDialog& dlg) {
        EXPECT_EQ(QDir(dlg.directory()).absolutePath(), QDir(dir.path()).absolutePath());
        static_cast<QDialog&>(dlg).done(QDialog::Rejected);
    });
    EXPECT_FALSE(grid->exportWithDialog());

    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) GTEST_SKIP() << "unzip is not installed";
    EXPECT_TRUE(unzipped(chosen, "xl/workbook.xml").contains(QStringLiteral("name=\"当前库存明细表\"")))
        << unzipped(chosen, "xl/workbook.xml").toStdString();
}

TEST(ExportNames, CaptionsBecomeFileAndSheetNames) {
    const struct {
        const char* caption;
        const char* file;
        const char* sheet;
    } cases[] = {
        {"当前库存明细表", "当前库存明细表", "当前库存明细表"},
        {"进货/退货: 汇总*?", "进货退货 汇总", "进货退货 汇总"},
        {"'报表'", "'报表'", "报表"},
        {"..隐藏", "隐藏", "..隐藏"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三",
         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exportBaseName(QString::fromUtf8(c.caption)), QString::fromUtf8(c.file)) << c.caption;
        EXPECT_EQ(xlsxSheetName(QString::fromUtf8(c.caption)), QString::fromUtf8(c.sheet)) << c.caption;
    }
}

// Qt's own dialogs speak Chinese: the file dialog's labels and its list's columns and types, the
// standard buttons, and dates in the Chinese way.
TEST(QtChinese, StandardDialogsSpeakChinese) {
    QtChineseScope chinese;
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("文件夹"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File"), QStringLiteral("%1 文件"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Nothing else"), QStringLiteral("Nothing else"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QFileDialog dialog(nullptr, QStringLiteral("导出文件"), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QStringLiteral("查找范围："));
    QFileSystemModel model;
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("类型"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("修改日期"));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().monthName(12), QStringLiteral("十二月"));
    dialog.show();
    settle();
    if (const QString shots = qEnvironmentVariable("JXC_SCREENSHOTS"); !shots.isEmpty()) {
        for (int i = 0; i < 20; ++i)
            settle(); // the folder's list fills in the background
        dialog.grab().save(shots + QStringLiteral("/file_dialog_chinese.png"));
    }
}
