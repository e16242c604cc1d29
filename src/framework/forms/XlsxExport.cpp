/*
 * Writes a data set's visible columns to an .xlsx file through libxlsxwriter in constant-memory
 * mode: a bold title row first, then each data row in order. Column widths come from the view's
 * pixel widths, and number formats come from each field's DisplayFormat, with one workbook format
 * per distinct format text. xlsxSheetName cleans the sheet name first. The file is only finished,
 * and write errors only reported, when workbook_close runs at the end.
 */
#include "XlsxExport.h"

#include "db/DataSet.h"

#include <QDateTime>

#include <xlsxwriter.h>

namespace jxc {

namespace {

lxw_datetime toLxw(const QDateTime& t) {
    const QDate d = t.date();
    const QTime tm = t.time();
    // Milliseconds become a fractional second: 12:30:05.250 gives 5.25 seconds.
    return {d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second() + tm.msec() / 1000.0};
}

// Lets each failure path set the optional error text and return false in one statement; a null
// error pointer is skipped.
bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

} // namespace

// Works by code point. For example, " '月报[3]' " loses the brackets and is trimmed to "'月报3'", and
// the apostrophes at either end are then stripped to give "月报3".
QString xlsxSheetName(const QString& name) {
    static const QString kRefused = QStringLiteral("[]:*?/\\");
    QList<char32_t> kept;
    for (const char32_t c : name.toUcs4())
        if (QChar::isPrint(c) && !(c < 0x80 && kRefused.contains(QChar(char16_t(c))))) kept << c;
    QString out = QString::fromUcs4(kept.constData(), kept.size()).trimmed();
    while (out.startsWith(QLatin1Char('\''))) out.remove(0, 1);
    while (out.endsWith(QLatin1Char('\''))) out.chop(1);
    // The limit counts characters, not UTF-16 units.
    const QList<uint> chars = out.toUcs4();
    // Cuts to 31 code points; a space left at the end by the cut is trimmed on return.
    if (chars.size() > 31) out = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), 31);
    return out.trimmed();
}

bool ExportToXlsx(DataSet& ds, const ViewColumns& columns, const QString& path, QString* error,
                  const QString& sheetName) {
    struct Out {
        int field;
        QString title;
        int width;
    };
    QList<Out> out;
    // Columns keep view order, but hidden ones and those whose field the data set lacks are
    // dropped, so sheet column c maps to out[c], not to the view's position.
    for (const ViewColumn& c : columns) {
        const int f = ds.fieldIndex(c.fieldName);
        if (c.visible && f >= 0) out << Out{f, c.title, c.width};
    }
    // Constant-memory mode streams row by row and keeps texts inline in the sheet.
    lxw_workbook_options options = {};
    // In constant-memory mode rows must be written in ascending order; the title row, then rows 1
    // to RecordCount, keep that order.
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) return fail(error, QStringLiteral("不能创建文件 %1").arg(path));
    const QByteArray name = xlsxSheetName(sheetName).toUtf8();
    // An empty cleaned name passes nullptr so the library uses its default sheet name.
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
    if (!sheet) sheet = workbook_add_worksheet(book, nullptr); // a name the library still refuses
    lxw_format* titleFormat = workbook_add_format(book);
    format_set_bold(titleFormat);
    format_set_align(titleFormat, LXW_ALIGN_CENTER);
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* timeFormat = workbook_add_format(book);
    format_set_num_format(timeFormat, "yyyy-mm-dd hh:mm:ss");
    // Caches formats by display text, so two columns with "#,##0.00" share one workbook format.
    QHash<QString, lxw_format*> numberFormats;
    QList<lxw_format*> columnFormat;
    for (int c = 0; c < out.size(); ++c) {
        const Field& f = ds.Fields(out[c].field);
        lxw_format* fmt = nullptr;
        if (isNumericType(f.DataType()) && !f.DisplayFormat().isEmpty()) {
            // The grid's notation is the workbook's: the figure reads the same in both.
            fmt = numberFormats.value(f.DisplayFormat());
            if (!fmt) {
                fmt = workbook_add_format(book);
                format_set_num_format(fmt, f.DisplayFormat().toUtf8().constData());
                numberFormats.insert(f.DisplayFormat(), fmt);
            }
        }
        columnFormat << fmt;
        // Pixels to the workbook's character widths (about 7 pixels a character).
        const double chars = out[c].width > 0 ? out[c].width / 7.0 : 12.0;
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), chars, nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(c), out[c].title.toUtf8().constData(), titleFormat);
    }
    for (int r = 0; r < ds.RecordCount(); ++r) {
        // The +1 skips the title row in row 0.
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < out.size(); ++c) {
            const Field& f = ds.Fields(out[c].field);
            const QVariant v = normalizedValue(f.DataType(), ds.valueAt(r, out[c].field));
            // A null value leaves the cell empty.
            if (v.isNull()) continue;
            const lxw_col_t col = lxw_col_t(c);
            // A format without digits is a mask ("******"): the figure itself must not reach the file.
            const bool masked = isNumericType(f.DataType()) && !f.DisplayFormat().isEmpty() &&
                                !f.DisplayFormat().contains(QLatin1Char('0')) &&
                                !f.DisplayFormat().contains(QLatin1Char('#'));
            // "******" has neither 0 nor # and counts as a mask, while "#,##0.00" is written as a
            // real number.
            if (masked) {
                worksheet_write_string(sheet, row, col, f.DisplayFormat().toUtf8().constData(), nullptr);
                continue;
            }
            switch (f.DataType()) {
            case FieldType::Integer:
            case FieldType::Float:
                // Both integer and float fields are written as doubles; columnFormat[c] is nullptr
                // when the field has no display format.
                worksheet_write_number(sheet, row, col, v.toDouble(), columnFormat[c]);
                break;
            case FieldType::Boolean:
                worksheet_write_boolean(sheet, row, col, v.toBool(), nullptr);
                break;
            case FieldType::Date: {
                // A date is written at midnight and shown with the date-only format.
                lxw_datetime d = toLxw(QDateTime(v.toDate(), QTime(0, 0)));
                worksheet_write_datetime(sheet, row, col, &d, dateFormat);
                break;
            }
            case FieldType::DateTime: {
                lxw_datetime d = toLxw(v.toDateTime());
                worksheet_write_datetime(sheet, row, col, &d, timeFormat);
                break;
            }
            default:
                // All other types take the grid's display text, not the raw value.
                worksheet_write_string(sheet, row, col,
                                       ds.displayTextAt(r, out[c].field).toUtf8().constData(), nullptr);
                break;
            }
        }
    }
    // The file is only written here, so a bad path or a full disk shows up as this error.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) return fail(error, QString::fromUtf8(lxw_strerror(result)));
    return true;
}

} // namespace jxc
