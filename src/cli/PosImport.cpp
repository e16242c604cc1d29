/*
 * Reads a pos-import JSON array into PosBillData values, then writes them all in one transaction.
 * Reader checks one bill object at a time and stops at the first fault with a message naming the
 * bill and the member. It resolves master codes to keys through a cache kept for the whole file.
 * ReadPosBills drives the Reader over the array and refuses repeated bill numbers. ImportPosBills
 * reads the whole file first and only then runs PosBillWriter inside runBillTransaction, so any
 * failure leaves the file entirely unwritten.
 */
#include "PosImport.h"

#include "bills/engine/BillTransaction.h"
#include "bills/engine/EffectContext.h"

#include "db/Connection.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace jxc::cli {

namespace {

// A master row by its code: the table, its key and its code column.
struct MasterRef {
    // The JSON member that carries the code, and the name a refusal reports for it.
    const char* member;
    const char* table;
    const char* key;
    const char* code;
};

// Reader::bill uses these entries by position: index 0 is Store, the one master a bill must give,
// then ExeMan, PosMachine, ClassNo, Cashier and Card. Reordering the list changes which output
// field each key lands in.
const QList<MasterRef>& headMasters() {
    static const QList<MasterRef> refs{{"Store", "B_Store", "StoreId", "Code"},
                                       {"ExeMan", "B_Employ", "EmployID", "Code"},
                                       {"PosMachine", "PosMachine", "PosMachineId", "MachineCode"},
                                       {"ClassNo", "PosClassNo", "ClassId", "ClassCode"},
                                       {"Cashier", "PosOperator", "OperatorId", "Code"},
                                       {"Card", "B_VIPCards", "CardId", "CardNo"}};
    return refs;
}

const MasterRef kGoods{"Goods", "B_Goods", "GoodsId", "Code"};

// Parallel to the figures array in Reader::bill: the i-th name fills the i-th field, so both lists
// must keep the same order and length.
const QStringList kHeadFigures{QStringLiteral("Amount"),      QStringLiteral("RealAmount"),
                               QStringLiteral("OAmount"),     QStringLiteral("CardAmount1"),
                               QStringLiteral("CardAmount2"), QStringLiteral("CardAmount3"),
                               QStringLiteral("Point")};
const QStringList kLineFigures{QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Discount"),
                               QStringLiteral("Amount")};

// One Reader serves a whole file. Its code-to-key cache carries over from bill to bill, while each
// call to bill() resets the index and number so that refusals name the current bill.
class Reader {
public:
    explicit Reader(Connection& conn) : m_conn(conn) {}

    bool bill(const QJsonObject& json, int index, PosBillData& out);
    QString error() const { return m_error; }

private:
    // Builds the single refusal message and returns false, so a caller can return it directly. For
    // bill 3 numbered P001 and member Memo it reads 第3张POS单（P001）：成员“Memo”… and with no bill
    // number the parenthesis is left out.
    bool refuse(const QString& member, const QString& why) {
        m_error = QStringLiteral("第%1张POS单%2：成员“%3”%4").arg(m_index).arg(m_billNo, member, why);
        return false;
    }
    bool number(const QJsonObject& json, const QString& member, double& value);
    // The key of a master row by its code; an absent or null member leaves `key` null.
    bool master(const QJsonObject& json, const MasterRef& ref, QVariant& key, const QString& prefix = {});

    Connection& m_conn;
    // A code that was not found is cached as an invalid QVariant, so a second use of the same
    // unknown code refuses without another query.
    QHash<QString, QVariant> m_keys; // table|code -> key
    QString m_error;
    int m_index = 0;
    QString m_billNo;
};

// An absent or null member is accepted and leaves value as it was, so the caller's default stays.
// Any other non-number is refused, and so is any magnitude above 1e12.
bool Reader::number(const QJsonObject& json, const QString& member, double& value) {
    const QJsonValue v = json.value(member);
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isDouble()) return refuse(member, QStringLiteral("必须是数值。"));
    value = v.toDouble();
    if (std::abs(value) > 1e12) return refuse(member, QStringLiteral("的绝对值不能超过 1000000000000。"));
    return true;
}

bool Reader::master(const QJsonObject& json, const MasterRef& ref, QVariant& key, const QString& prefix) {
    const QString member = QString::fromLatin1(ref.member);
    const QJsonValue v = json.value(member);
    key = QVariant();
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isString() || v.toString().trimmed().isEmpty())
        return refuse(prefix + member, QStringLiteral("必须是编号（文字）。"));
    const QString code = v.toString().trimmed();
    const QString cacheKey = QString::fromLatin1(ref.table) + QLatin1Char('|') + code;
    auto it = m_keys.constFind(cacheKey);
    if (it == m_keys.constEnd()) {
        const QVariant found = m_conn.scalar(QStringLiteral("select %1 from %2 where %3=:Code")
                                                 .arg(QLatin1String(ref.key), QLatin1String(ref.table),
                                                      QLatin1String(ref.code)),
                                             {{QStringLiteral("Code"), code}});
        if (m_conn.lastError().isError()) return refuse(prefix + member, m_conn.lastError().description);
        // A null result is stored as an invalid QVariant, so the validity check below refuses it
        // as a code that does not exist.
        it = m_keys.insert(cacheKey, found.isNull() ? QVariant() : found);
    }
    if (!it->isValid()) return refuse(prefix + member, QStringLiteral("的编号“%1”不存在。").arg(code));
    key = *it;
    return true;
}

// Checks run in a fixed order and stop at the first fault. The bill number comes first so later
// refusals can name it, then unknown members, date, masters, figures, memo and lines.
bool Reader::bill(const QJsonObject& json, int index, PosBillData& out) {
    m_index = index;
    m_billNo.clear();
    const QJsonValue no = json.value(QStringLiteral("BillNo"));
    if (!no.isUndefined() && !no.isNull()) {
        if (!no.isString()) return refuse(QStringLiteral("BillNo"), QStringLiteral("必须是文字。"));
        out.billNo = no.toString().trimmed();
        if (out.billNo.size() > 30) return refuse(QStringLiteral("BillNo"), QStringLiteral("不能长于30个字符。"));
        if (!out.billNo.isEmpty()) m_billNo = QStringLiteral("（%1）").arg(out.billNo);
    }
    QStringList known{QStringLiteral("BillNo"), QStringLiteral("BillDate"), QStringLiteral("Memo"),
                      QStringLiteral("lines")};
    known << kHeadFigures;
    for (const MasterRef& r : headMasters()) known << QString::fromLatin1(r.member);
    // Any member outside the head columns, the masters, Memo and lines is refused, so a misspelled
    // name is not silently ignored.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!known.contains(it.key())) return refuse(it.key(), QStringLiteral("不是POS单的成员。"));

    const QJsonValue date = json.value(QStringLiteral("BillDate"));
    // The format must match exactly, seconds included; a date-only string gives an invalid
    // QDateTime and is refused.
    out.billDate = QDateTime::fromString(date.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date.isString() || !out.billDate.isValid())
        return refuse(QStringLiteral("BillDate"), QStringLiteral("必须是“YYYY-MM-DD HH:MM:SS”形式的日期时间。"));
    QVariant store;
    if (!master(json, headMasters().at(0), store)) return false;
    // Store is the one master a bill must name. The other five may be absent, and then their keys
    // stay null.
    if (!store.isValid()) return refuse(QStringLiteral("Store"), QStringLiteral("不能为空。"));
    out.storeId = store.toInt();
    if (!master(json, headMasters().at(1), out.exeManId) || !master(json, headMasters().at(2), out.posMachineId) ||
        !master(json, headMasters().at(3), out.classId) || !master(json, headMasters().at(4), out.operatorId) ||
        !master(json, headMasters().at(5), out.cardId))
        return false;
    double* figures[] = {&out.amount,      &out.realAmount,  &out.oAmount, &out.cardAmount1,
                         &out.cardAmount2, &out.cardAmount3, &out.point};
    for (int i = 0; i < kHeadFigures.size(); ++i)
        if (!number(json, kHeadFigures.at(i), *figures[i])) return false;
    const QJsonValue memo = json.value(QStringLiteral("Memo"));
    if (!memo.isUndefined() && !memo.isNull() && !memo.isString())
        return refuse(QStringLiteral("Memo"), QStringLiteral("必须是文字。"));
    // A null or absent Memo becomes an empty string through toString.
    out.memo = memo.toString();
    if (out.memo.size() > 200) return refuse(QStringLiteral("Memo"), QStringLiteral("不能长于200个字符。"));

    const QJsonValue lines = json.value(QStringLiteral("lines"));
    // An absent lines member yields an empty array, so a bill with no lines is accepted.
    if (!lines.isUndefined() && !lines.isArray()) return refuse(QStringLiteral("lines"), QStringLiteral("必须是数组。"));
    int item = 0;
    for (const QJsonValue& lv : lines.toArray()) {
        const QString prefix = QStringLiteral("lines[%1].").arg(item++);
        if (!lv.isObject()) return refuse(QStringLiteral("lines[%1]").arg(item - 1), QStringLiteral("必须是对象。"));
        const QJsonObject line = lv.toObject();
        for (auto it = line.begin(); it != line.end(); ++it)
            if (it.key() != QLatin1String("Goods") && !kLineFigures.contains(it.key()))
                return refuse(prefix + it.key(), QStringLiteral("不是POS单明细的成员。"));
        QVariant goods;
        if (!master(line, kGoods, goods, prefix)) return false;
        if (!goods.isValid()) return refuse(prefix + QStringLiteral("Goods"), QStringLiteral("不能为空。"));
        // Unlike the head figures, Quantity must be present and numeric on every line.
        if (!line.value(QStringLiteral("Quantity")).isDouble())
            return refuse(prefix + QStringLiteral("Quantity"), QStringLiteral("必须是数值。"));
        PosLine l;
        l.goodsId = goods.toInt();
        double* lineFigures[] = {&l.quantity, &l.price, &l.discount, &l.amount};
        for (int i = 0; i < kLineFigures.size(); ++i) {
            const QString m = kLineFigures.at(i);
            const QJsonValue v = line.value(m);
            if (!v.isUndefined() && !v.isNull() && !v.isDouble())
                return refuse(prefix + m, QStringLiteral("必须是数值。"));
            const double value = v.toDouble();
            if (std::abs(value) > 1e12) return refuse(prefix + m, QStringLiteral("的绝对值不能超过 1000000000000。"));
            *lineFigures[i] = value;
        }
        out.lines << l;
    }
    return true;
}

} // namespace

// Bills are counted from 1 in messages. The first fault ends the read, and any bills already
// appended to out stay there.
bool ReadPosBills(Connection& conn, const QJsonArray& bills, QList<PosBillData>& out, QString* error) {
    Reader reader(conn);
    QSet<QString> numbers;
    int index = 0;
    for (const QJsonValue& v : bills) {
        ++index;
        if (!v.isObject()) {
            if (error) *error = QStringLiteral("第%1张POS单必须是 JSON 对象。").arg(index);
            return false;
        }
        PosBillData bill;
        if (!reader.bill(v.toObject(), index, bill)) {
            if (error) *error = reader.error();
            return false;
        }
        // Only non-empty numbers are compared, so several bills without a number pass. An empty
        // number is inserted into the set but is never looked up.
        if (!bill.billNo.isEmpty() && numbers.contains(bill.billNo)) {
            if (error) *error = QStringLiteral("第%1张POS单（%2）：成员“BillNo”与文件中前面的单号重复。").arg(index).arg(bill.billNo);
            return false;
        }
        numbers.insert(bill.billNo);
        out << bill;
    }
    return true;
}

// The whole file is parsed before the transaction starts, so a malformed bill refuses the import
// without touching the database.
bool ImportPosBills(Connection& conn, const QJsonArray& bills, QStringList& numbers, QString* error) {
    QList<PosBillData> parsed;
    if (!ReadPosBills(conn, bills, parsed, error)) return false;
    PosBillWriter writer(conn);
    QString refusal;
    const TransactionOutcome out = runBillTransaction(conn, [&](EffectContext& ctx) {
        // Starts empty each time the body runs, so it holds only that run's numbers.
        numbers.clear();
        for (int i = 0; i < parsed.size(); ++i) {
            const QString billNo = writer.store(ctx, parsed.at(i));
            if (billNo.isEmpty()) {
                // The writer's own reason comes first; when it gives none, the connection's last
                // error explains the failure.
                const QString why = writer.error().isEmpty() ? conn.lastError().description : writer.error();
                refusal = QStringLiteral("第%1张POS单%2：%3")
                              .arg(i + 1)
                              .arg(parsed.at(i).billNo.isEmpty() ? QString()
                                                                 : QStringLiteral("（%1）").arg(parsed.at(i).billNo),
                                   why);
                return false;
            }
            numbers << billNo;
        }
        return true;
    });
    if (out.ok) return true;
    // No number is reported on failure, matching the rollback. refusal is empty when the body
    // finished but the transaction still failed, and then the runner's text is used.
    numbers.clear();
    if (error) *error = (refusal.isEmpty() ? out.errorText : refusal) + QStringLiteral(" 文件中的POS单都没有写入。");
    return false;
}

} // namespace jxc::cli
