// The label-scale PLU files: each model's record byte for byte in GB18030 with its CR CR LF line end,
// the running number that counts rows written or not, the stop at a non-numeric code that keeps the
// lines before it, and a file that cannot be written reported as a failure.
#include "db/DataSet.h"
#include "reports/ScaleExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

struct Goods {
    const char* code;
    const char* name;
    double price;
};

void fill(DataSet& list, std::initializer_list<Goods> rows) {
    list.addField("Code", FieldType::String, 20);
    list.addField("Name", FieldType::String, 80);
    list.addField("SPrice1", FieldType::Float);
    ASSERT_TRUE(list.open());
    for (const Goods& g : rows) {
        ASSERT_TRUE(list.Append());
        list.FieldByName("Code").setAsString(QString::fromUtf8(g.code));
        list.FieldByName("Name").setAsString(QString::fromUtf8(g.name));
        list.FieldByName("SPrice1").setAsFloat(g.price);
        ASSERT_TRUE(list.Post());
    }
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// 苹果 in GB18030.
const QByteArray kApple("\xC6\xBB\xB9\xFB");
const QByteArray kEnd("\r\r\n");

} // namespace

// The goods 00123 苹果 at 5.8 as the second row of the list, written by each model.
TEST(ScaleExport, RecordsOfEachModelByteForByte) {
    struct Case {
        ScaleModel model;
        QByteArray second;
    };
    const Case cases[] = {
        {ScaleModel::Toledo, "00123,00123,0,5.8,0,0,0,0,0,0,0,0,0," + kApple + kEnd},
        {ScaleModel::Aclas, "2," + kApple + ",0,00123,0,0000580,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0" + kEnd},
        {ScaleModel::DigiSm80, "0001230000580012400123000050000" + kApple + "@ @" + kEnd},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(ScaleExport::info(c.model).name.toStdString());
        DataSet list;
        fill(list, {{"00007", "A", 12.5}, {"00123", "苹果", 5.8}});
        const QString path = dir.filePath("plu." + ScaleExport::info(c.model).extension);
        QString why;
        ASSERT_EQ(ScaleExport::write(c.model, list, path, &why), ScaleExportResult::Written) << why.toStdString();
        const QByteArray bytes = readAll(path);
        const qsizetype firstEnd = bytes.indexOf(kEnd);
        ASSERT_GT(firstEnd, 0);
        EXPECT_EQ(bytes.mid(firstEnd + kEnd.size()), c.second);
    }
    // 12.5: P is its default text, P7 the price in fen, P5 the whole yuan.
    EXPECT_EQ(ScaleExport::record(ScaleModel::Toledo, "00007", "A", 12.5, 1), "00007,00007,0,12.5,0,0,0,0,0,0,0,0,0,A");
    EXPECT_EQ(ScaleExport::record(ScaleModel::Aclas, "00007", "A", 12.5, 1).section(',', 5, 5), "0001250");
    EXPECT_EQ(ScaleExport::record(ScaleModel::DigiSm80, "00007", "A", 12.5, 1).mid(22, 5), "00012");
}

// A code of another length writes nothing and still counts; a code with a letter stops the export and
// the rows before it stay written (the file is created anew each time).
TEST(ScaleExport, RunningNumberSkipsAndStopAtNonNumericCode) {
    QTemporaryDir dir;
    const QString path = dir.filePath("plu.csv");
    {
        DataSet list;
        fill(list, {{"00001", "A", 1}, {"0002", "B", 2}, {"00003", "C", 3}});
        ASSERT_EQ(ScaleExport::write(ScaleModel::Aclas, list, path), ScaleExportResult::Written);
        const QList<QByteArray> lines = readAll(path).split('\n');
        ASSERT_EQ(lines.size(), 3); // two lines and the empty rest after the last line end
        EXPECT_TRUE(lines[0].startsWith("1,A,0,00001,")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith("3,C,0,00003,")) << lines[1].toStdString();
    }
    DataSet list;
    fill(list, {{"00001", "A", 1}, {"1234A", "B", 2}, {"00003", "C", 3}});
    EXPECT_EQ(ScaleExport::write(ScaleModel::Toledo, list, path), ScaleExportResult::NonNumericCode);
    EXPECT_EQ(readAll(path), "00001,00001,0,1,0,0,0,0,0,0,0,0,0,A" + kEnd);
    EXPECT_EQ(ScaleExport::resultMessage(ScaleExportResult::NonNumericCode, {}),
              "导出失败！货品代码有非数字编码。电子秤货品代码只能用数字编码。");
    for (const char* code : {"-1234", "1 234", "１２３４５"})
        EXPECT_FALSE(ScaleExport::numericCode(QString::fromUtf8(code))) << code;
}

// A file that cannot be created (its folder is missing) or written (a full device) is a failure with
// the reason, never a success.
TEST(ScaleExport, UnwritableFileIsReported) {
    QTemporaryDir dir;
    DataSet list;
    fill(list, {{"00001", "A", 1}});
    QStringList targets = {dir.filePath("missing/plu.txt")};
    if (QFile::exists("/dev/full")) targets << "/dev/full";
    for (const QString& path : targets) {
        SCOPED_TRACE(path.toStdString());
        QString why;
        EXPECT_EQ(ScaleExport::write(ScaleModel::Toledo, list, path, &why), ScaleExportResult::WriteFailed);
        EXPECT_TRUE(why.contains(path)) << why.toStdString();
        EXPECT_TRUE(ScaleExport::resultMessage(ScaleExportResult::WriteFailed, why).startsWith("导出失败！"));
    }
}
