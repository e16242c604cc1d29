#pragma once

#include "db/DbTypes.h"

#include <QString>

namespace jxc {

class Connection;

// What a selection dialog lists: a base query returning at least the code and name columns (program
// SQL, may carry bound parameters of its own), and for goods the barcode match.
struct SelectionSpec {
    QString baseSql;
    QString codeField = QStringLiteral("Code");
    QString nameField = QStringLiteral("Name");
    bool goods = false; // SelectKind "Goods": the code filter also matches main and extra barcodes
    Params baseParams;
};

enum class FilterField { Code, Name }; // the combo: "按代码过滤" / "按名称过滤"

// The statement the dialog opens and what it shows beside it.
struct SelectionQuery {
    QString sql;
    Params params;
    FilterField filterField = FilterField::Name;
    QString filterText;
    bool hintVisible = false; // "只显示了前200条记录,如要得到更多记录请用查找"
};

inline constexpr int kSelectionRowLimit = 200;
inline const QString kSelectionHint = QStringLiteral("只显示了前200条记录,如要得到更多记录请用查找");

// The dialog's first list. Both filters: code or name (or, for goods, a barcode) containing them; one
// filter: that column; none: the first 200 rows by code, with the hint. Typed texts are bound; "%" and
// "_" in them match themselves.
SelectionQuery InitialSelectionQuery(Connection& conn, const SelectionSpec& spec, const QString& codeFilter,
                                     const QString& nameFilter);
// A search in the dialog: the chosen column containing the text (no barcode match).
SelectionQuery SearchSelectionQuery(Connection& conn, const SelectionSpec& spec, FilterField field,
                                    const QString& text);

} // namespace jxc
