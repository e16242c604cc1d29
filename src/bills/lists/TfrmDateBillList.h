#pragma once

#include "TfrmSourceBillList.h"

#include <QDate>

class QDateEdit;

namespace jxc {

// The bills of one partner made within a date range ("开单时间：从 ... 至 ..."), initially the last 60
// days to today; "查询" re-runs the statement with the dates as entered (both days included). The
// statement binds :PartnerId, :StartDate and :EndDate.
class TfrmDateBillList : public TfrmSourceBillList {
    Q_OBJECT
public:
    TfrmDateBillList(Connection& conn, const QString& caption, const QString& sql, int partnerId,
                     QWidget* parent = nullptr);

    bool btnQueryClick();
    QDateEdit* dbdtStartDate() const { return m_start; }
    QDateEdit* dbdtEndDate() const { return m_end; }

private:
    QString m_sql;
    int m_partnerId;
    QDateEdit* m_start;
    QDateEdit* m_end;
};

} // namespace jxc
