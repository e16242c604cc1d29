/*
 * Fills a tree with everything a template can print and hands out an entry's text by drag or
 * double-click. setInput and setMasterSource each store their state and call rebuild. rebuild
 * clears the tree and regroups it: one bold, expanded group per data source, then variables,
 * company fields, system names and functions. Each leaf keeps its text under kTextRole and textOf
 * reads it back, so group nodes yield an empty string. A double-click emits insertRequested with
 * that text, and mimeData packs the same text for a drag.
 */
#include "FieldListWidget.h"

#include "DesignCanvas.h"
#include "printing/DefaultTemplates.h"

#include <QMimeData>

namespace jxc::printing {

namespace {

// Custom data role for the text an entry inserts, kept apart from the caption the tree displays.
constexpr int kTextRole = Qt::UserRole + 1;

// Group nodes get only ItemIsEnabled, so they cannot be selected or dragged, and they carry no
// kTextRole data.
QTreeWidgetItem* group(QTreeWidget* tree, const QString& caption) {
    auto* item = new QTreeWidgetItem(tree, {caption});
    item->setFlags(Qt::ItemIsEnabled);
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    item->setExpanded(true);
    return item;
}

// The tooltip is the text alone, or the tip and the text on two lines when a tip is given, e.g.
// the SUM entry shows its hint above "[SUM([字段])]".
void entry(QTreeWidgetItem* parent, const QString& caption, const QString& text, const QString& tip = {}) {
    auto* item = new QTreeWidgetItem(parent, {caption});
    item->setData(0, kTextRole, text);
    item->setToolTip(0, tip.isEmpty() ? text : tip + u'\n' + text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
}

} // namespace

FieldListWidget::FieldListWidget(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-clicking a group finds an empty text and emits nothing.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (const QString text = textOf(item); !text.isEmpty()) Q_EMIT insertRequested(text);
    });
}

QString FieldListWidget::textOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kTextRole).toString() : QString();
}

void FieldListWidget::setInput(const ReportInput& input) {
    m_input = input;
    rebuild();
}

// An empty name falls back to the first source, if there is one. The compare ignores case, so
// setting "Items" while "items" is the master skips the rebuild.
void FieldListWidget::setMasterSource(const QString& name) {
    const QString master =
        name.isEmpty() && !m_input.sourceNames().isEmpty() ? m_input.sourceNames().first() : name;
    if (master.compare(m_master, Qt::CaseInsensitive) == 0) return;
    m_master = master;
    rebuild();
}

void FieldListWidget::rebuild() {
    clear();
    for (const QString& name : m_input.sourceNames()) {
        // The master match ignores case, as in setMasterSource; the master's fields get an
        // expression without the source name, others keep it.
        const bool master = name.compare(m_master, Qt::CaseInsensitive) == 0;
        QTreeWidgetItem* g = group(
            this, QStringLiteral("数据源 %1%2").arg(name, master ? QStringLiteral("（主数据）") : QString()));
        for (const QString& field : m_input.source(name)->fieldNames())
            entry(g, field, DefaultTemplates::fieldExpression(master ? QString() : name, field));
    }
    QTreeWidgetItem* vars = group(this, QStringLiteral("变量"));
    // The condition and operator variables always come first. Others follow in input order,
    // skipping names starting with "Company." (listed in the company group) and repeats of these
    // two.
    QStringList names = {DefaultTemplates::kConditionVariable, DefaultTemplates::kOperatorVariable};
    for (const QString& v : m_input.variableNames())
        if (!v.startsWith(QLatin1String("Company."), Qt::CaseInsensitive) && !names.contains(v)) names << v;
    for (const QString& v : names)
        entry(vars, v, DefaultTemplates::fieldExpression({}, v));
    QTreeWidgetItem* company = group(this, QStringLiteral("公司信息"));
    // Company fields are always qualified with "Company", whatever the master source is.
    for (const QString& f : DefaultTemplates::companyFields())
        entry(company, f, DefaultTemplates::fieldExpression(QStringLiteral("Company"), f));
    QTreeWidgetItem* system = group(this, QStringLiteral("系统变量"));
    entry(system, QStringLiteral("页码"), QStringLiteral("[PAGE#]"));
    entry(system, QStringLiteral("总页数"), QStringLiteral("[TOTALPAGES]"));
    entry(system, QStringLiteral("行号"), QStringLiteral("[LINE#]"));
    entry(system, QStringLiteral("日期"), QStringLiteral("[DATE]"));
    entry(system, QStringLiteral("时间"), QStringLiteral("[TIME]"));
    QTreeWidgetItem* functions = group(this, QStringLiteral("函数"));
    entry(functions, QStringLiteral("SUM 合计"), QStringLiteral("[SUM([字段])]"),
          QStringLiteral("把 字段 换成要合计的字段"));
    entry(functions, QStringLiteral("COUNT 行数"), QStringLiteral("[COUNT()]"));
    entry(functions, QStringLiteral("AVG 平均"), QStringLiteral("[AVG([字段])]"));
    entry(functions, QStringLiteral("MIN 最小"), QStringLiteral("[MIN([字段])]"));
    entry(functions, QStringLiteral("MAX 最大"), QStringLiteral("[MAX([字段])]"));
    entry(functions, QStringLiteral("IIF 条件"), QStringLiteral("[IIF([字段] > 0, '是', '否')]"));
    entry(functions, QStringLiteral("DToCC 金额大写"), QStringLiteral("[DToCC([字段])]"),
          QStringLiteral("DToCC(<float>)/将金额转换成人民币大写"));
    entry(functions, QStringLiteral("FormatFloat 数字格式"),
          QStringLiteral("[FormatFloat('#,##0.00', [字段])]"));
}

// Offers only the canvas MIME type, matching what mimeData writes.
QStringList FieldListWidget::mimeTypes() const {
    return {DesignCanvas::kMimeType};
}

QMimeData* FieldListWidget::mimeData(const QList<QTreeWidgetItem*>& items) const {
    // Only the first item counts, since selection is single; an empty text, as on a group, returns
    // null and gives no drag data.
    if (items.isEmpty() || textOf(items.first()).isEmpty()) return nullptr;
    auto* data = new QMimeData;
    data->setData(DesignCanvas::kMimeType, textOf(items.first()).toUtf8());
    // The text is also set as plain text, so targets outside the canvas can take it.
    data->setText(textOf(items.first()));
    return data;
}

} // namespace jxc::printing
