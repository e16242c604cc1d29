#pragma once

#include "cli/AdminMessages.h"
#include "cli/BillPosting.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace jxc::test {

// Enters bills of the purchase side through the bill engine, given in jxc-admin's JSON form; the
// numbers saved.
inline QStringList postBills(Connection& conn, const QJsonArray& bills) {
    QString errors;
    QTextStream err(&errors);
    QStringList numbers;
    cli::AdminMessages messages(err);
    messages.setConfirmed(true);
    cli::BillPoster poster(conn, messages);
    for (const QJsonValue& bill : bills) {
        const QString no = poster.post(bill.toObject());
        if (no.isEmpty()) {
            messages.flush(err);
            ADD_FAILURE() << "posting failed: " << errors.toStdString();
            break;
        }
        numbers << no;
    }
    return numbers;
}

} // namespace jxc::test
