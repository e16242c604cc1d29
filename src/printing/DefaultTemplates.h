#pragma once

#include "ReportTemplate.h"

#include <QStringList>

namespace jxc::printing {

// One column of a printed table, or one field of a bill's head, as a form's grid describes it.
struct TemplateColumn {
    TemplateColumn() = default;
    TemplateColumn(QString field, QString title, double width = 25, QString displayFormat = {},
                   bool summed = false)
        : field(std::move(field)), title(std::move(title)), width(width),
          displayFormat(std::move(displayFormat)), summed(summed) {}

    QString field;
    QString title;
    double width = 25;     // millimetres; a table is scaled to the page's width
    QString displayFormat; // "#,##0.00", "yyyy-mm-dd"
    bool summed = false;   // totalled in the table's total row
};

struct ListTemplateSpec {
    QString title;
    QList<TemplateColumn> columns;
};

struct BillTemplateSpec {
    QString title;
    QList<TemplateColumn> headFields; // printed "title：value", three to a row; width is ignored
    QList<TemplateColumn> lines;
    // The lines field whose total is written in capital numerals; empty: the last summed column.
    QString amountField;
    bool amountInWords = true;                          // off for a bill of quantities only
    QString operatorField = QStringLiteral("Operator"); // of the head
};

// The "标准样式" every printing module starts with, made from its grid's columns. Lists and reports:
// title, the condition, the table, totals, page numbers. Bills: the company block, title, head fields,
// the lines as a table, totals, the amount in words, operator and date, page numbers.
class DefaultTemplates {
public:
    static inline const QString kStandardName = QStringLiteral("标准样式");
    // The form's main data set (a list's rows, a bill's head) and a bill's lines.
    static inline const QString kMasterSource = QStringLiteral("Master");
    static inline const QString kDetailSource = QStringLiteral("Detail");
    static inline const QString kConditionVariable = QStringLiteral("查询条件");
    static inline const QString kOperatorVariable = QStringLiteral("操作员");

    // The company block's fields, printed as [Company.<field>].
    static QStringList companyFields();

    static ReportTemplate list(const ListTemplateSpec& spec);
    static ReportTemplate bill(const BillTemplateSpec& spec);

    // "[Field]" as an expression, bracketed again when the name is not a plain identifier.
    static QString fieldExpression(const QString& source, const QString& field);
};

} // namespace jxc::printing
