/*
 * Runs partner and bank ledger reports and fills in their running balances. The searches set the
 * report engine's window and condition and run it, then read opening totals from a stored
 * procedure called with ledgerArguments. RunningBalance and BankRunningBalance walk the result
 * rows of each partner or account from its opening balance, write each row's balance, and add
 * opening, closing or separator rows. filterLedgerSeparators hides the blank separator rows by
 * their empty code.
 */
#include "Ledger.h"

#include "ReportEngine.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/FieldCompare.h"

#include <algorithm>
#include <numeric>

namespace jxc::reports {

namespace {

// The day text used both in procedure arguments and in captions.
QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

double amount(DataSet& ds, int row, int field) {
    // A missing column (index -1) counts as 0, so a result lacking one of the amount columns still
    // balances.
    return field < 0 ? 0 : ds.valueAt(row, field).toDouble();
}

bool setValues(DataSet& ds, const QList<QPair<QString, QVariant>>& values) {
    // Fields the result lacks are skipped. The row is then posted, and false comes only from Post.
    for (const auto& [name, value] : values)
        if (Field* f = ds.FindField(name)) f->setValue(value);
    return ds.Post();
}

} // namespace

QString ledgerArguments(const QDate& start, const QDate& end, const QString& condition) {
    // An empty condition becomes 1=1 so the procedure always gets a predicate. Quotes are doubled
    // for the quoted literal, so Name='A' is passed as 'Name=''A''' after the two quoted days.
    QString c = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition.trimmed();
    c.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("'%1','%2','%3'").arg(dayText(start), dayText(end), c);
}

bool searchLedgerSummary(ReportEngine& engine, QList<QueryCondition>& conditions, const QString& caption,
                         DataSet& result, QString* error) {
    // The BillDate condition supplies the window and is erased from the caller's list, so only the
    // rest is built into the condition.
    const auto date = std::find_if(conditions.begin(), conditions.end(), [](const QueryCondition& c) {
        return c.eName.compare(QLatin1String("BillDate"), Qt::CaseInsensitive) == 0;
    });
    if (date == conditions.end()) {
        if (error) *error = QStringLiteral("请选择起始日期进行查询！ ");
        return false;
    }
    // Only the first ten characters are parsed, so any time part is dropped. Text that does not
    // parse gives an invalid date.
    const QDate start = QDate::fromString(date->value1.left(10), QStringLiteral("yyyy-MM-dd"));
    const QDate end = QDate::fromString(date->value2.left(10), QStringLiteral("yyyy-MM-dd"));
    conditions.erase(date);
    ConditionText rest;
    if (!BuildConditionSql(engine.connection(), conditions, rest, error)) return false;
    // The engine's settings are saved so a failed run restores its window, condition and caption.
    // A successful run keeps the new ones.
    const QString previousCondition = engine.condition();
    const QString previousCaption = engine.caption();
    const QDate previousStart = engine.windowStart();
    const QDate previousEnd = engine.windowEnd();
    engine.setWindow(start, end);
    // Here the condition is the procedure's argument list rather than a where text.
    engine.setCondition(ledgerArguments(start, end, rest.condition()), caption);
    if (engine.run(result, error)) return true;
    engine.setWindow(previousStart, previousEnd);
    engine.setCondition(previousCondition, previousCaption);
    return false;
}

bool runLedgerDetail(ReportEngine& engine, DataSet& result, const QDate& start, const QDate& end, int partnerId,
                     QString* error) {
    const ReportSettings& s = engine.settings();
    Connection& conn = engine.connection();
    // A partnerId of 0 means every partner. Otherwise the key is the partner name followed by Id,
    // compared to the id.
    const QString key = partnerId ? QStringLiteral("%1Id=%2").arg(s.partner).arg(partnerId) : QStringLiteral("1=1");
    engine.setCondition(dateWindowCondition(conn, s.dateColumn, start, end) + QStringLiteral("and ") + key + QLatin1Char(' '),
                        s.captionPattern.arg(dayText(start), dayText(end)));
    if (!engine.run(result, error)) return false;
    DataSet totals;
    totals.setLockType(ltReadOnly);
    // The opening totals are read-only, with one row per partner and its Amount_Start. An error is
    // taken from the connection.
    if (!totals.open(conn, QStringLiteral("Exec %1 %2").arg(s.ledgerProcedure, ledgerArguments(start, end, key)))) {
        if (error) *error = conn.lastError().description;
        return false;
    }
    // Controls are held off while many rows are rewritten, and let go whatever the outcome.
    result.DisableControls();
    const bool ok = RunningBalance(result, totals, s.partner);
    result.EnableControls();
    if (!ok && error) *error = result.errorText();
    return ok;
}

bool RunningBalance(DataSet& result, DataSet& totals, const QString& partner) {
    const QString keyName = partner + QStringLiteral("Id");
    const QString codeName = partner + QStringLiteral("Code");
    const QString nameName = partner + QStringLiteral("Name");
    // The filter and sort are cleared so that row indexes follow the stored order and no row is
    // hidden from the walk.
    result.setFiltered(false);
    result.setSort(QString());
    const int keyField = result.fieldIndex(keyName);
    const int dateField = result.fieldIndex(QStringLiteral("BillDate"));
    const int noField = result.fieldIndex(QStringLiteral("BillNo"));
    const int sField = result.fieldIndex(QStringLiteral("SAmount"));
    const int rField = result.fieldIndex(QStringLiteral("RAmount"));
    const int cField = result.fieldIndex(QStringLiteral("CAmount"));
    // Without a key, a date, EndAmount or GoodsName, the balance rows cannot be written or
    // labelled, so the result is false.
    if (keyField < 0 || dateField < 0 || !result.FindField(QStringLiteral("EndAmount")) ||
        !result.FindField(QStringLiteral("GoodsName")))
        return false;
    const int endAmount = result.fieldIndex(QStringLiteral("EndAmount"));

    // The movements of each partner, in date order.
    QHash<qint64, QList<int>> rowsOf;
    // Row indexes are grouped by partner key. Rows of a partner with no totals row get no balance.
    for (int row = 0; row < result.RecordCount(); ++row)
        rowsOf[result.valueAt(row, keyField).toLongLong()].append(row);
    struct Opening {
        QVariant id, code, name;
        double balance;
    };
    QList<Opening> openings;
    for (int t = 0; t < totals.RecordCount(); ++t) {
        totals.setCurrentRow(t);
        const QVariant id = totals.FieldByName(keyName).Value();
        // Each partner starts from its own opening. For example, Amount_Start 100 and a row with S
        // 50, R 20 and C 10 gives 120, and the next row carries on from 120.
        double balance = totals.FieldByName(QStringLiteral("Amount_Start")).AsFloat();
        openings.append({id, totals.FieldByName(codeName).Value(), totals.FieldByName(nameName).Value(), balance});
        QList<int> rows = rowsOf.value(id.toLongLong());
        // Rows are sorted by date, then by BillNo. Without a BillNo column, rows of the same date
        // keep their stored order because the sort is stable.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            const int byDate = compareValues(result.valueAt(a, dateField), result.valueAt(b, dateField));
            if (byDate != 0) return byDate < 0;
            return noField >= 0 && compareValues(result.valueAt(a, noField), result.valueAt(b, noField)) < 0;
        });
        for (int row : rows) {
            balance += amount(result, row, sField) - amount(result, row, rField) - amount(result, row, cField);
            if (!result.setValueAt(row, endAmount, balance)) return false;
        }
    }
    // Rows are appended only after every balance is written, so new rows never enter the index
    // lists grouped above.
    for (int i = 0; i < openings.size(); ++i) {
        const Opening& o = openings.at(i);
        // The opening row carries the partner's key, code and name, the caption 上期结存 in GoodsName,
        // and the opening balance.
        if (!result.Append() || !setValues(result, {{keyName, o.id},
                                                    {codeName, o.code},
                                                    {nameName, o.name},
                                                    {QStringLiteral("GoodsName"), QStringLiteral("上期结存")},
                                                    {QStringLiteral("EndAmount"), o.balance}}))
            return false;
        // A blank line between one partner and the next: the key alone sorts it first in its group.
        if (i > 0 && (!result.Append() || !setValues(result, {{keyName, o.id}}))) return false;
    }
    return result.setSort(QStringLiteral("%1,%2,BillDate,BillNo").arg(keyName, nameName)) && result.First();
}

bool runBankDetail(ReportEngine& engine, DataSet& result, const QDate& start, const QDate& end, int bankId,
                   QString* error) {
    const ReportSettings& s = engine.settings();
    Connection& conn = engine.connection();
    // A bankId of 0 means every account. The detail rows are keyed on BankId, while the
    // procedure's key is a.BankId.
    const QString key = bankId ? QStringLiteral("BankId=%1").arg(bankId) : QStringLiteral("1=1");
    // Unlike the partner detail, this also sets the engine's window.
    engine.setWindow(start, end);
    engine.setCondition(dateWindowCondition(conn, s.dateColumn, start, end) + QStringLiteral("and ") + key + QLatin1Char(' '),
                        s.captionPattern.arg(dayText(start), dayText(end)));
    if (!engine.run(result, error)) return false;
    DataSet totals;
    totals.setLockType(ltReadOnly);
    const QString procedureKey = bankId ? QStringLiteral("a.BankId=%1").arg(bankId) : QStringLiteral("1=1");
    if (!totals.open(conn, QStringLiteral("Exec BankInOut %1").arg(ledgerArguments(start, end, procedureKey)))) {
        if (error) *error = conn.lastError().description;
        return false;
    }
    result.DisableControls();
    const bool ok = BankRunningBalance(result, totals);
    result.EnableControls();
    if (!ok && error) *error = result.errorText();
    return ok;
}

bool BankRunningBalance(DataSet& result, DataSet& totals) {
    result.setFiltered(false);
    result.setSort(QString());
    const int keyField = result.fieldIndex(QStringLiteral("BankId"));
    const int addField = result.fieldIndex(QStringLiteral("AddAmount"));
    const int decField = result.fieldIndex(QStringLiteral("DecAmount"));
    if (keyField < 0 || !result.FindField(QStringLiteral("EndAmount")) || !result.FindField(QStringLiteral("RecNo")) ||
        !result.FindField(QStringLiteral("BillType")))
        return false;
    const int endAmount = result.fieldIndex(QStringLiteral("EndAmount"));
    const int recNoField = result.fieldIndex(QStringLiteral("RecNo"));
    // The statement returns an account's movements by date and number already: comparing dates here
    // would cost more than the whole query.
    auto account = [&](int t) {
        totals.setCurrentRow(t);
        return QList<QPair<QString, QVariant>>{{QStringLiteral("BankId"), totals.FieldByName(QStringLiteral("BankId")).Value()},
                                               {QStringLiteral("BankCode"), totals.FieldByName(QStringLiteral("BankCode")).Value()},
                                               {QStringLiteral("BankName"), totals.FieldByName(QStringLiteral("BankName")).Value()}};
    };
    auto addRow = [&](bool onTop, QList<QPair<QString, QVariant>> values, const QString& type, int recNo,
                      double balance) {
        values << qMakePair(QStringLiteral("RecNo"), QVariant(recNo)) << qMakePair(QStringLiteral("BillType"), QVariant(type))
               << qMakePair(QStringLiteral("EndAmount"), QVariant(balance));
        return (onTop ? result.First() && result.Insert() : result.Append()) && setValues(result, values);
    };
    auto runOver = [&](const QList<int>& rows, int& recNo, double& balance) {
        for (int row : rows) {
            balance += amount(result, row, addField) - amount(result, row, decField);
            if (!result.setValueAt(row, recNoField, ++recNo) || !result.setValueAt(row, endAmount, balance))
                return false;
        }
        return true;
    };
    const QString opening = QStringLiteral("期初结存");
    const QString closing = QStringLiteral("期未结存");
    // One account applies only when totals has exactly one row and every result row has its
    // BankId. An empty result with one totals row also counts.
    bool oneAccount = totals.RecordCount() == 1;
    if (oneAccount) {
        totals.setCurrentRow(0);
        const qint64 id = totals.FieldByName(QStringLiteral("BankId")).AsInteger();
        for (int row = 0; row < result.RecordCount() && oneAccount; ++row)
            oneAccount = result.valueAt(row, keyField).toLongLong() == id;
    }
    if (oneAccount) {
        // One account, the usual case: its rows stay where they are, the opening row goes on top.
        const auto key = account(0);
        double balance = totals.FieldByName(QStringLiteral("Amount_Start")).AsFloat();
        const double start = balance;
        int recNo = 1;
        // The row indexes 0 to count-1, in the statement's order.
        QList<int> rows(result.RecordCount());
        std::iota(rows.begin(), rows.end(), 0);
        if (!runOver(rows, recNo, balance) || !addRow(true, key, opening, 1, start) ||
            !addRow(false, key, closing, ++recNo, balance))
            return false;
        return result.First();
    }
    // With several accounts, each one gets an opening row followed by its movements, all numbered
    // in one sequence, and the result is sorted by RecNo.
    QHash<qint64, QList<int>> rowsOf;
    for (int row = 0; row < result.RecordCount(); ++row)
        rowsOf[result.valueAt(row, keyField).toLongLong()].append(row);
    int recNo = 0;
    double balance = 0;
    QList<QPair<QString, QVariant>> key;
    for (int t = 0; t < totals.RecordCount(); ++t) {
        key = account(t);
        balance = totals.FieldByName(QStringLiteral("Amount_Start")).AsFloat();
        if (!addRow(false, key, opening, ++recNo, balance) ||
            !runOver(rowsOf.value(key.first().second.toLongLong()), recNo, balance))
            return false;
    }
    // Only one closing row is added, after the last account, with that account's key and its final
    // balance.
    if (totals.RecordCount() > 0 && !addRow(false, key, closing, ++recNo, balance)) return false;
    // Sorting by RecNo puts each opening row before its account's movements.
    return result.setSort(QStringLiteral("RecNo")) && result.First();
}

void filterLedgerSeparators(DataSet& result, const QString& partner, bool on) {
    if (!on) {
        result.setFiltered(false);
        return;
    }
    const QString code = partner + QStringLiteral("Code");
    // Rows with an empty code are hidden, and those are the blank separators that carry only the
    // key.
    result.setFilterFunction([code](DataSet& ds) { return !ds.FieldByName(code).AsString().isEmpty(); });
    result.setFiltered(true);
}

} // namespace jxc::reports
