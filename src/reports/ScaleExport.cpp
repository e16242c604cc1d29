/*
 * Builds the PLU text files that label scales load from the goods list. models() holds the fixed
 * table of scale models that modelNames, modelByName and info search. listSql selects the goods
 * whose codes can be exported. write walks those rows, formats each one through record, converts
 * the text to GB18030 and appends the CR CR LF end. resultMessage turns write's outcome into the
 * text shown to the user.
 */
#include "ScaleExport.h"

#include "db/DataSet.h"
#include "db/FieldFormat.h"

#include <QFile>

#include <iconv.h>

namespace jxc {

namespace {

// The fixed-width price that record slices: five integer digits and two decimals.
const QString kPriceFormat = QStringLiteral("00000.00");

// The scales' loading software reads the Chinese names in GB18030, which covers every character.
QByteArray toGb18030(const QString& text) {
    // Converts through iconv; when the converter cannot be opened or the conversion fails, the
    // UTF-8 bytes are returned unchanged instead.
    QByteArray in = text.toUtf8();
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    // Each UTF-8 input byte yields at most four GB18030 bytes, so four times the input plus a few
    // spare bytes is enough room.
    QByteArray out(in.size() * 4 + 4, '\0');
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == size_t(-1)) return in;
    // dstLeft is the unused tail of the buffer; cutting it off leaves only the converted bytes.
    out.truncate(out.size() - int(dstLeft));
    return out;
}

QString defaultText(double price) {
    // Up to 15 significant digits with no padding or trailing zeros: 12.5 gives "12.5" and 12
    // gives "12".
    return QString::number(price, 'g', 15);
}

} // namespace

const QList<ScaleModelInfo>& ScaleExport::models() {
    // Built once on the first call; this order is the order modelNames gives the dialog.
    static const QList<ScaleModelInfo> list = {
        {ScaleModel::Toledo, QStringLiteral("托利多"), QStringLiteral("Text files (*.txt)"), QStringLiteral("txt")},
        {ScaleModel::Aclas, QStringLiteral("顶尖"), QStringLiteral("Files (*.csv)"), QStringLiteral("csv")},
        {ScaleModel::DigiSm80, QStringLiteral("DIGI SM-80"), QStringLiteral("Files (*.scl)"), QStringLiteral("scl")},
    };
    return list;
}

QStringList ScaleExport::modelNames() {
    QStringList names;
    for (const ScaleModelInfo& m : models()) names << m.name;
    return names;
}

bool ScaleExport::modelByName(const QString& name, ScaleModel& out) {
    for (const ScaleModelInfo& m : models()) {
        if (m.name == name) {
            out = m.model;
            return true;
        }
    }
    return false;
}

const ScaleModelInfo& ScaleExport::info(ScaleModel model) {
    for (const ScaleModelInfo& m : models())
        if (m.model == model) return m;
    // An unknown model falls back to the first entry, Toledo.
    return models().constFirst();
}

QString ScaleExport::listSql(const QString& condition) {
    // A blank condition becomes "1=1" so the where clause stays valid, and any other text goes in
    // as given; the five-character code test matches the codes that write exports.
    const QString c = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition;
    return QStringLiteral("select * from B_Goods a where %1 and length(a.Code)=5 order by a.Code").arg(c);
}

bool ScaleExport::numericCode(const QString& code) {
    if (code.isEmpty()) return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString ScaleExport::record(ScaleModel model, const QString& code, const QString& name, double price,
                            int runningNo) {
    const QString fixed = formatFloat(kPriceFormat, price); // 00012.50
    // For 12.5, fixed is "00012.50", p7 is "0001250" (the price in hundredths, seven digits) and
    // p5 is "00012" (the integer part).
    const QString p7 = QString(fixed).remove(QLatin1Char('.'));
    const QString p5 = fixed.left(5);
    switch (model) {
    // Toledo puts the code twice, the price as plain decimal text and the name last, e.g.
    // "12345,12345,0,12.5,0,0,0,0,0,0,0,0,0,name".
    case ScaleModel::Toledo:
        return code + QStringLiteral(",") + code + QStringLiteral(",0,") + defaultText(price) +
               QStringLiteral(",0,0,0,0,0,0,0,0,0,") + name;
    case ScaleModel::Aclas:
        // Aclas puts the running number first and gives the price as the seven-digit p7.
        return QString::number(runningNo) + QStringLiteral(",") + name + QStringLiteral(",0,") + code +
               QStringLiteral(",0,") + p7 + QStringLiteral(",4,0,0.000,0,0,0.000,0,0,0,0,0,0,0");
    case ScaleModel::DigiSm80:
        // DIGI SM-80 is fixed-position with no separators until the name: "0", code, p7, "0124",
        // code again, p5, "0000", then the name closed by "@ @".
        return QStringLiteral("0") + code + p7 + QStringLiteral("01") + QStringLiteral("24") + code + p5 +
               QStringLiteral("0") + QStringLiteral("000") + name + QStringLiteral("@") + QStringLiteral(" @");
    }
    return {};
}

ScaleExportResult ScaleExport::write(ScaleModel model, DataSet& list, const QString& path, QString* errorText) {
    QFile file(path);
    // Sets errorText when one is given and returns WriteFailed, so every failure path reports the
    // same way.
    auto failed = [&](const QString& why) {
        if (errorText) *errorText = why;
        return ScaleExportResult::WriteFailed;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(QStringLiteral("不能创建文件“%1”：%2").arg(path, file.errorString()));
    ScaleExportResult result = ScaleExportResult::Written;
    for (int row = 0; row < list.RecordCount(); ++row) {
        const QString code = list.valueAt(row, list.fieldIndex(QStringLiteral("Code"))).toString();
        // Checked before the length, so a code of any length that has a non-digit, or is empty,
        // stops the export; the lines already written stay in the file.
        if (!numericCode(code)) {
            result = ScaleExportResult::NonNumericCode;
            break;
        }
        // Skipped rows still advance row, so runningNo keeps counting every list row.
        if (code.size() != 5) continue;
        const QString name = list.valueAt(row, list.fieldIndex(QStringLiteral("Name"))).toString();
        const double price = list.valueAt(row, list.fieldIndex(QStringLiteral("SPrice1"))).toDouble();
        // The CR CR LF end is appended after conversion, since those bytes are the same in
        // GB18030.
        const QByteArray line = toGb18030(record(model, code, name, price, row + 1)) + "\r\r\n";
        if (file.write(line) != line.size())
            return failed(QStringLiteral("不能写入文件“%1”：%2").arg(path, file.errorString()));
    }
    // Flush and close errors are checked too, because buffered data may only fail to reach the
    // file at that point.
    if (!file.flush()) return failed(QStringLiteral("不能写入文件“%1”：%2").arg(path, file.errorString()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failed(QStringLiteral("不能写入文件“%1”：%2").arg(path, file.errorString()));
    // Still NonNumericCode when the loop broke early, once the written part has been flushed and
    // closed.
    return result;
}

QString ScaleExport::resultMessage(ScaleExportResult result, const QString& errorText) {
    switch (result) {
    case ScaleExportResult::Written:
        return QStringLiteral("导出电子秤数据成功！");
    case ScaleExportResult::NonNumericCode:
        return QStringLiteral("导出失败！货品代码有非数字编码。电子秤货品代码只能用数字编码。");
    case ScaleExportResult::WriteFailed:
        // Only a write failure adds the reason text.
        return QStringLiteral("导出失败！") + errorText;
    }
    return {};
}

} // namespace jxc
