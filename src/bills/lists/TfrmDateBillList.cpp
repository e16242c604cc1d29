/*
 * Puts a from/to date row and a 查询 button on top of the source-bill list. The partner and both
 * dates are bound to the statement the subclass hands in. The rows open once from the constructor
 * and again on each 查询.
 */
#include "TfrmDateBillList.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// These field names must match what the subclass statements select: BillDate, BillNo, Operator,
// StoreName and Amount. BillNo is also the field that choosing reads.
ViewColumns dateListColumns() {
    return {{QStringLiteral("BillDate"), QStringLiteral("开单日期"), 90, true},
            {QStringLiteral("BillNo"), QStringLiteral("单号"), 120, true},
            {QStringLiteral("Operator"), QStringLiteral("操作员"), 70, true},
            {QStringLiteral("StoreName"), QStringLiteral("仓库"), 100, true},
            {QStringLiteral("Amount"), QStringLiteral("总金额"), 90, true}};
}

QDateEdit* dateEdit(const QString& name, const QDate& date) {
    auto* edit = new QDateEdit(date);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

} // namespace

TfrmDateBillList::TfrmDateBillList(Connection& conn, const QString& caption, const QString& sql,
                                   int partnerId, QWidget* parent)
    : TfrmSourceBillList(conn, caption, dateListColumns(), parent), m_sql(sql), m_partnerId(partnerId),
      m_start(dateEdit(QStringLiteral("dbdtStartDate"), QDate::currentDate().addDays(-60))),
      m_end(dateEdit(QStringLiteral("dbdtEndDate"), QDate::currentDate())) {
    auto* query = new QPushButton(QStringLiteral("查询"));
    query->setObjectName(QStringLiteral("btnQuery"));
    query->setAutoDefault(false);
    connect(query, &QPushButton::clicked, this, &TfrmDateBillList::btnQueryClick);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("开单时间：从")));
    row->addWidget(m_start);
    row->addWidget(new QLabel(QStringLiteral("至")));
    row->addWidget(m_end);
    row->addWidget(query);
    row->addStretch(1);
    topLayout()->addLayout(row);
    // Querying in the constructor means the rows are ready before the dialog shows, and any error
    // message appears during construction.
    btnQueryClick();
}

bool TfrmDateBillList::btnQueryClick() {
    // The dates are bound as QDate values rather than text. Both end days are included because the
    // statements compare with >= and <=, and a start date after the end date gives no rows.
    return openRows(m_sql, {{QStringLiteral("PartnerId"), m_partnerId},
                            {QStringLiteral("StartDate"), m_start->date()},
                            {QStringLiteral("EndDate"), m_end->date()}});
}

} // namespace jxc
