#pragma once

#include <QString>
#include <QStringList>

namespace jxc {

class DataSet;

// The PLU file of a price-computing label scale, in the record format of the scale's own loading
// software: one text line per goods, GB18030, every line ending CR CR LF (the record's own CR, then
// the line end). Only Code, Name and SPrice1 of the list's rows are written.
enum class ScaleModel { Toledo, Aclas, DigiSm80 };

struct ScaleModelInfo {
    ScaleModel model;
    QString name;      // as the dialog lists it: 托利多, 顶尖, DIGI SM-80
    QString filter;    // the save dialog's filter
    QString extension; // without the dot
};

enum class ScaleExportResult {
    Written,
    NonNumericCode, // stopped at a code that is not all digits; the lines before it were written
    WriteFailed     // the file could not be created or written; errorText says why
};

class ScaleExport {
public:
    static const QList<ScaleModelInfo>& models();
    static QStringList modelNames();
    // The model of a name as listed (exact text); false for an unknown one.
    static bool modelByName(const QString& name, ScaleModel& out);
    static const ScaleModelInfo& info(ScaleModel model);

    // The list statement: the goods of a goods-list condition ("1=1" for all) with five-character codes.
    static QString listSql(const QString& condition);

    // One record's text without any line end; runningNo counts every row of the list from 1.
    static QString record(ScaleModel model, const QString& code, const QString& name, double price,
                          int runningNo);
    // Whether a code can go to a scale: digits only.
    static bool numericCode(const QString& code);

    // Writes the rows of list (Code, Name, SPrice1) in their order to path, creating or overwriting it. A
    // row whose code is not five characters writes nothing but still counts in the running number.
    static ScaleExportResult write(ScaleModel model, DataSet& list, const QString& path,
                                   QString* errorText = nullptr);

    // The messages the dialog and jxc-admin show for a result.
    static QString resultMessage(ScaleExportResult result, const QString& errorText);
};

} // namespace jxc
