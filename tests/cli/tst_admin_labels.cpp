// jxc-admin scale-export and labels: the goods the goods list finds with --cond, written as a scale's
// file; a non-numeric code and an unwritable file end with status 1 and the reason; labels printed into
// a PDF by the real admin program, which counts them, and an unknown goods refused.
#include "AdminFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace jxc;
using namespace jxc::test;

namespace {

class AdminLabelsTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
        for (const char* sql :
             {"INSERT INTO B_Goods (GoodsId, Code, Name, BarCode, SPrice1) VALUES (901, '00123', '苹果', '6901234567892', 5.8)",
              "INSERT INTO B_Goods (GoodsId, Code, Name, SPrice1) VALUES (902, '00124', '梨', 4)",
              "INSERT INTO B_Goods (GoodsId, Code, Name, SPrice1) VALUES (903, '0012A', '桃', 6)"})
            ASSERT_TRUE(m_conn->exec(sql)) << m_conn->lastError().description.toStdString();
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The real program, so that its own start (the application it makes for printing) is what runs.
    AdminRun process(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(JXC_ADMIN_PATH), QStringList{"--config", m_config} + args);
        AdminRun r;
        if (!p.waitForFinished(120000)) return r;
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
};
JXC_INSTANTIATE_BACKENDS(AdminLabelsTest);

TEST_P(AdminLabelsTest, ScaleExportWritesTheGoodsOfTheConditions) {
    const QString file = m_dir.filePath("plu.scl");
    AdminRun r = admin({"scale-export", "d1", "DIGI SM-80", file, "--cond", "Code", "包含", "0012", "--cond", "Name",
                        "等于", "苹果"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "导出电子秤数据成功！");
    EXPECT_EQ(read(file), QByteArray("0001230000580012400123000050000\xC6\xBB\xB9\xFB@ @\r\r\n"));

    // 0012A stops the export after 00123 and 00124 (code order).
    const QString txt = m_dir.filePath("plu.txt");
    r = admin({"scale-export", "d1", "托利多", txt, "--cond", "Code", "包含", "0012"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), "导出失败！货品代码有非数字编码。电子秤货品代码只能用数字编码。");
    EXPECT_EQ(read(txt).count("\r\r\n"), 2);

    struct Refusal {
        QStringList args;
        QString starts;
    };
    const Refusal refusals[] = {
        {{"scale-export", "d1", "顶尖", m_dir.filePath("none/plu.csv")}, "导出失败！不能创建文件"},
        {{"scale-export", "d1", "顶尖", file, "--cond", "Code", "等于", "99999"}, "没有可以导出的数据！"},
        {{"scale-export", "d1", "大华", file}, "未知的电子秤型号“大华”"},
        {{"scale-export", "d1", "顶尖", file, "--cond", "Nope", "等于", "1"}, ""},
    };
    for (const Refusal& f : refusals) {
        SCOPED_TRACE(f.args.join(' ').toStdString());
        r = admin(f.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.startsWith(f.starts)) << r.err.toStdString();
    }
}

TEST_P(AdminLabelsTest, LabelsPrintThePdf) {
    const QString spec = m_dir.filePath("labels.json");
    QFile f(spec);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"([{"Goods": "00123", "Num": 3}, {"Goods": "00124", "Num": 0}, {"Goods": "00124", "Num": 2}])");
    f.close();
    const QString pdf = m_dir.filePath("labels.pdf");
    AdminRun r = process({"labels", "d1", pdf, spec});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "5");
    EXPECT_TRUE(read(pdf).startsWith("%PDF"));

    r = process({"labels", "d1", m_dir.filePath("ean.pdf"), spec, "--template", "EAN-13 标签"});
    EXPECT_EQ(r.status, 1); // 梨 has no barcode: the EAN-13 template cannot draw it
    EXPECT_TRUE(r.err.contains("EAN-13 标签")) << r.err.toStdString();

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(R"([{"Goods": "00123", "Num": 1}, {"Goods": "X9", "Num": 1}])");
    f.close();
    r = process({"labels", "d1", pdf, spec});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), "货品“X9”不存在。");
    r = process({"labels", "d1", pdf, spec, "--template", "无此模板"});
    EXPECT_EQ(r.status, 1);
}

} // namespace
