#include "BillSaver.h"

#include "BillDocument.h"
#include "BillKind.h"
#include "BillStore.h"
#include "EffectContext.h"
#include "GoodsQueries.h"
#include "LineIteration.h"
#include "MoneyRounding.h"

#include "db/BasicQueries.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/ValueLimits.h"
#include "db/WorkingState.h"
#include "framework/BillNumbering.h"
#include "framework/Rights.h"
#include "framework/SqlHelpers.h"
#include "framework/SystemLog.h"

#include <QHash>

#include <algorithm>

namespace jxc {

namespace {

// Keeps the lines filtered to the bill's lines (blank ones left out) while a save runs, whatever its
// outcome.
class BillLinesOnly {
public:
    explicit BillLinesOnly(BillDocument& doc) : m_lines(doc.lines()) {
        m_lines.setFilterFunction([&doc](DataSet& ds) { return doc.isBillLine(ds); });
        m_lines.setFiltered(true);
    }
    ~BillLinesOnly() {
        m_lines.setFiltered(false);
        m_lines.setFilterFunction({});
    }

private:
    DataSet& m_lines;
};

QList<int> lineGoods(const BillKind& kind, DataSet& lines) {
    QList<int> ids;
    if (!kind.goodsLines) return ids;
    forEachLine(lines, [&](DataSet& ds) {
        ids << int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
        return true;
    });
    return ids;
}

// BuildInsertSql reads the table's columns from the catalogue, which costs PostgreSQL tens of
// milliseconds a table, more than the rest of a save. A set's tables do not change while a program of
// one version works on it, so the statement is kept per set, table and field list (per thread, as
// saves may run in several).
QString insertSql(Connection& conn, const QString& table, const DataSet& ds) {
    thread_local QHash<QString, QString> statements;
    QStringList key{conn.driverText(), conn.currentDatabase(), table};
    for (int i = 0; i < ds.FieldCount(); ++i)
        key << ds.Fields(i).FieldName() + (ds.Fields(i).isCalculated() ? QStringLiteral("*") : QString());
    const QString k = key.join(QLatin1Char('|'));
    const auto it = statements.constFind(k);
    if (it != statements.constEnd()) return *it;
    const QString sql = BuildInsertSql(conn, table, ds);
    if (!sql.isEmpty()) statements.insert(k, sql);
    return sql;
}

// Two desktops modifying or deleting the same bill take turns; a payment or receipt settling it waits
// for them too (it locks the bill's head as well), so the bills pointing at it are read as they stand.
// SQLite's immediate transaction already holds the database.
bool lockStoredHead(Connection& conn, const BillKind& kind, const QString& billNo) {
    if (conn.driver() != Driver::PostgreSQL) return true;
    auto q = conn.query(QStringLiteral("select %1 from %2 where %1=:Key for update").arg(kind.keyField, kind.headTable),
                        {{QStringLiteral("Key"), billNo}});
    if (!q) return false;
    while (q->next()) {
    }
    return true;
}

// The line numbers of the bill's lines.
QList<int> lineItems(DataSet& lines) {
    QList<int> items;
    forEachLine(lines, [&](DataSet& ds) {
        items << int(ds.FieldByName(QStringLiteral("ItemNo")).AsInteger());
        return true;
    });
    return items;
}

bool isEmptyValue(const DataSet& head, const QString& field) {
    const Field* f = head.FindField(field);
    return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
}

} // namespace

bool BillSaver::validate() {
    const BillKind& kind = m_doc.kind();
    DataSet& head = m_doc.head();
    for (const RequiredField& r : kind.required) {
        if (r.when && !r.when(head)) continue;
        if (isEmptyValue(head, r.field)) {
            ShowMsg(r.message);
            return false;
        }
    }
    if (!kind.noLinesMessage.isEmpty() && m_doc.lines().IsEmpty()) {
        ShowMsg(kind.noLinesMessage);
        return false;
    }
    return !kind.validate || kind.validate(m_doc);
}

void BillSaver::refreshTallies(DataSet& storedHead, DataSet& storedLines) {
    const BillKind& kind = m_doc.kind();
    DataSet& head = m_doc.head();
    if (!kind.tallyHeadColumns.isEmpty() && head.Edit()) {
        for (const QString& c : kind.tallyHeadColumns)
            if (Field* f = head.FindField(c)) f->setValue(storedHead.FieldValues(c));
        head.Post();
    }
    if (kind.tallyLineColumns.isEmpty()) return;
    forEachLine(m_doc.lines(), [&](DataSet& ds) {
        const QVariant item = ds.FieldByName(QStringLiteral("ItemNo")).Value();
        const bool stored = !item.isNull() && storedLines.Locate(QStringLiteral("ItemNo"), item);
        if (!ds.Edit()) return false;
        for (const QString& c : kind.tallyLineColumns)
            if (Field* f = ds.FindField(c)) f->setValue(stored ? storedLines.FieldValues(c) : QVariant());
        return ds.Post();
    });
}

SaveResult BillSaver::saveBill() {
    SaveResult result;
    result.wasNewBill = m_doc.isNewBill();
    if (!m_doc.isEditing()) return result;
    const BillKind& kind = m_doc.kind();
    Connection& conn = m_doc.connection();
    DataSet& head = m_doc.head();
    DataSet& lines = m_doc.lines();
    LineRules::Mute mute(m_doc.rules());
    if (!m_doc.postEdits()) {
        result.status = SaveResult::Failed;
        result.errorText = head.errorText().isEmpty() ? lines.errorText() : head.errorText();
        return result;
    }
    BillLinesOnly billLines(m_doc);

    double total = 0;
    if (kind.amountFromLines) {
        const bool linesHaveAmount = lines.FindField(QStringLiteral("Amount")) != nullptr;
        // A line's amount is stored in cents whatever gave it (typed, picked up from a source bill, a
        // bill stored before amounts were rounded), so the head is the sum of what the lines show.
        const bool centsKept = forEachLine(lines, [&](DataSet& ds) {
            if (!linesHaveAmount) return true;
            Field& amount = ds.FieldByName(QStringLiteral("Amount"));
            const double cents = roundMoney(amount.AsFloat());
            if (!amount.IsNull() && cents != amount.AsFloat() &&
                !(ds.Edit() && amount.setValue(cents) && ds.Post()))
                return false;
            total += cents;
            return true;
        });
        if (!centsKept) {
            result.status = SaveResult::Failed;
            result.errorText = lines.errorText();
            return result;
        }
        // Each line keeps the limits; their total must too, or the head would keep a stale one.
        if (!isFigureInRange(ReadBack(total, 4))) {
            ShowMsg(QStringLiteral("单据的合计金额%1超出了允许的范围（绝对值不超过%2），单据不能保存。")
                        .arg(QString::number(total, 'g', 15), QString::number(kMaxFigure, 'f', 0)));
            return result;
        }
    }
    head.Edit();
    if (kind.amountFromLines) head.FieldByName(QStringLiteral("Amount")).setValue(roundMoney(total));
    // A new bill (a red reversal too) is the current operator's; a modified one keeps its operator.
    if (m_doc.isNewBill()) head.FieldByName(QStringLiteral("Operator")).setValue(workingState().operatorName);
    if (kind.prepareSave) kind.prepareSave(m_doc);
    head.Post();

    if (kind.confirmSave && !kind.confirmSave(m_doc)) return result;
    if (!validate()) return result;

    const QString headInsert = insertSql(conn, kind.headTable, head);
    const bool hasLines = !kind.lineTable.isEmpty();
    const QString lineInsert = hasLines ? insertSql(conn, kind.lineTable, lines) : QString();
    // Delete-then-insert stores only what the data sets carry: a tally missing from them would be zeroed.
    const auto carries = [](const DataSet& ds, const QStringList& columns) {
        return std::all_of(columns.begin(), columns.end(),
                           [&](const QString& c) { return ds.FindField(c) != nullptr; });
    };
    if (headInsert.isEmpty() || (hasLines && lineInsert.isEmpty()) || !carries(head, kind.tallyHeadColumns) ||
        !carries(lines, kind.tallyLineColumns)) {
        ShowMsg(QStringLiteral("数据字典设置错误! 其字段名与表的实际字段名不符。 "));
        return result;
    }
    if (kind.beforeStore && !kind.beforeStore(m_doc)) return result;

    const bool isNew = m_doc.isNewBill();
    // A stored bill keeps its number: the stored version is found by the number it was opened with.
    QString billNo = isNew ? head.FieldByName(kind.keyField).AsString().trimmed() : m_doc.currentKey();
    if (!isNew && head.FieldByName(kind.keyField).AsString() != billNo) {
        head.Edit();
        head.FieldByName(kind.keyField).setValue(billNo);
        head.Post();
    }
    if (isNew && billNo.isEmpty()) {
        // Taken before the transaction: the counter has its own, and a rollback must not hand it out again.
        billNo = NewBillNo(conn, kind.numberKind);
        if (billNo.isEmpty()) {
            ShowMsg(QStringLiteral("取单号失败! 请确认网络连接是否正常。 "));
            return result;
        }
        head.Edit();
        head.FieldByName(kind.keyField).setValue(billNo);
        head.Post();
    }
    result.billNo = billNo;
    StampBillNo(lines, billNo);

    bool stoppedByCheck = false;
    QString refusal;
    const TransactionOutcome out = runBillTransaction(conn, [&](EffectContext& ctx) {
        ctx.isNewBill = isNew;
        QList<int> goods = lineGoods(kind, lines);
        if (!isNew) {
            if (!lockStoredHead(conn, kind, billNo) || !StoredBillGoods(conn, kind, billNo, goods)) return false;
        }
        if (!LockGoodsRows(conn, goods)) return false;
        if (!isNew && kind.referenceRefusal) {
            // A line another bill points at (a return of it) must stay.
            const QList<int> kept = lineItems(lines);
            bool failed = false;
            refusal = kind.referenceRefusal(conn, billNo, &kept, failed);
            if (failed) return false;
            if (!refusal.isEmpty()) return ctx.fail(refusal);
        }
        if (!isNew) {
            DataSet storedHead;
            DataSet storedLines;
            if (!ReverseStoredBill(ctx, kind, billNo, storedHead, storedLines)) return false;
            refreshTallies(storedHead, storedLines);
            if (kind.prepareSave && head.Edit()) {
                kind.prepareSave(m_doc);
                head.Post();
            }
        }
        if (kind.chooseInTransaction) {
            if (!kind.chooseInTransaction(ctx, m_doc)) return false;
            StampBillNo(lines, billNo);
        }
        // The checks saw the tallies read when the bill was opened, and the lines before the kind chose
        // again; what other bills changed since (a payment, say) must pass them too.
        if ((!isNew || kind.chooseInTransaction) && kind.validate && !kind.validate(m_doc)) {
            stoppedByCheck = true;
            return ctx.fail(QStringLiteral("check"));
        }
        if (!ExecuteForEachRow(conn, headInsert, head) ||
            (hasLines && !ExecuteForEachRow(conn, lineInsert, lines)))
            return false;
        return !kind.effects || kind.effects(ctx, head, lines, +1);
    });
    result.attempts = out.attempts;
    if (!out.ok && stoppedByCheck) return result; // rolled back; the check showed its message
    if (!out.ok && !refusal.isEmpty()) {
        ShowMsg(refusal); // shown once the transaction let go of what it held
        return result;
    }
    if (!out.ok) {
        result.status = SaveResult::Failed;
        result.errorText = out.errorText;
        result.dbError = out.dbError;
        return result;
    }
    result.status = SaveResult::Saved;
    m_doc.savedAs(billNo);
    return result;
}

SaveResult BillSaver::save() {
    if (!m_doc.isEditing()) return {};
    m_doc.postEdits();
    const QDate date = m_doc.head().FieldByName(QStringLiteral("BillDate")).asDate();
    Connection& conn = m_doc.connection();
    if (date.isValid() && !ConfirmBillDate(conn, date)) return {};
    const bool isNew = m_doc.isNewBill();
    SaveResult r = saveBill();
    if (r.status == SaveResult::Stopped) return r; // nothing was saved: no entry claims it was
    const QString module = GetModuleName(conn, m_doc.kind().moduleCode);
    const QString number =
        r.billNo.isEmpty() ? m_doc.head().FieldByName(QStringLiteral("BillNo")).AsString() : r.billNo;
    if (r.status == SaveResult::Saved) {
        WriteSystemLog(
            conn, QStringLiteral("%1(%2) (%3)")
                      .arg(isNew ? QStringLiteral("新增单据") : QStringLiteral("修改单据"), module, number));
    } else {
        WriteSystemLog(
            conn, QStringLiteral("%1(%2) (%3) (错误原因:%4)")
                      .arg(isNew ? QStringLiteral("新增单据发生错误") : QStringLiteral("修改单据发生错误"),
                           module, number, r.errorText));
        ShowSaveError(r);
    }
    return r;
}

QString BillSaver::saveErrorMessage(const SaveResult& result) {
    if (result.dbError.kind == ErrorKind::DuplicateKey)
        return QStringLiteral("单据保存失败！失败原因：单号不允许重复，而您输入的单号已经存在。");
    return QStringLiteral("单据保存失败！失败原因：") + result.errorText;
}

void BillSaver::ShowSaveError(const SaveResult& result) {
    ShowMsg(saveErrorMessage(result));
}

bool BillSaver::ConfirmBillDate(Connection& conn, const QDate& billDate) {
    QDateTime now = GetServerDateTime(conn);
    if (!now.isValid()) now = QDateTime::currentDateTime();
    const double days = double(now.secsTo(QDateTime(billDate, QTime(0, 0)))) / 86400.0;
    if (days <= 7) return true;
    return Ask(QStringLiteral("这张单据的日期超过当前日期七天以上,是否继续保存？"));
}

TransactionOutcome DeleteStoredBill(Connection& conn, const BillKind& kind, const QString& billNo,
                                    QString* refusal) {
    return runBillTransaction(conn, [&](EffectContext& ctx) {
        QList<int> goods;
        if (!lockStoredHead(conn, kind, billNo) || !StoredBillGoods(conn, kind, billNo, goods) ||
            !LockGoodsRows(conn, goods))
            return false;
        if (kind.referenceRefusal) {
            // Checked again here: another desktop may have settled or returned the bill since it was shown.
            bool failed = false;
            const QString refused = kind.referenceRefusal(conn, billNo, nullptr, failed);
            if (failed) return false;
            if (refusal) *refusal = refused;
            if (!refused.isEmpty()) return ctx.fail(refused);
        }
        DataSet head;
        DataSet lines;
        return ReverseStoredBill(ctx, kind, billNo, head, lines);
    });
}

bool BillSaver::deleteShown(bool askFirst) {
    if (m_doc.state() != BillState::Browse || !m_doc.hasBill()) return false;
    const BillKind& kind = m_doc.kind();
    if (kind.deleteRefusal) {
        const QString refusal = kind.deleteRefusal(m_doc);
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            return false;
        }
    }
    Connection& conn = m_doc.connection();
    const QString billNo = m_doc.billNo();
    if (kind.referenceRefusal) {
        bool failed = false;
        const QString refusal = kind.referenceRefusal(conn, billNo, nullptr, failed);
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            return false;
        }
    }
    if (askFirst && !Ask(QStringLiteral("单据被删除将不能恢复，您真的要删除该单吗？"))) return false;
    QString refusal;
    const TransactionOutcome out = DeleteStoredBill(conn, kind, billNo, &refusal);
    if (!out.ok && !refusal.isEmpty()) {
        ShowMsg(refusal); // the bill stays shown
        return false;
    }
    // A refusal of the engine's own (a card that would go below zero) says why; a database error does not.
    if (!out.ok)
        ShowMsg(out.dbError.kind == ErrorKind::None && !out.errorText.isEmpty()
                    ? QStringLiteral("删除单据失败！失败原因：") + out.errorText
                    : QStringLiteral("删除单据失败！"),
                MsgKind::Error);
    // The following bill is shown (none: the deleted number shows an empty bill).
    const QVariant next =
        conn.scalar(QStringLiteral("select min(%1) from %2 where %1>:Key").arg(kind.keyField, kind.headTable),
                    {{QStringLiteral("Key"), billNo}});
    m_doc.open(next.isNull() || !next.isValid() ? billNo : next.toString());
    return out.ok;
}

} // namespace jxc
