/*
 * Drives a stock count from the command line through the counting form's rules, one public command
 * per step, while post chains a whole count. Each step checks the operator's module right through
 * allowed and finds the count in progress anew through inProgress. It then works on that count
 * through a BillDocument of the stock-count kind. Refusals go into the shared AdminMessages and
 * the count's number goes to m_out, so the steps keep no state beyond the connection, the messages
 * and the stream.
 */
#include "StockCountCommands.h"

#include "AdminMessages.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/BillSaver.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/Rights.h"
#include "framework/SystemLog.h"
#include "stock/StockCount.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace jxc::cli {

// Keeps the text and answers false, so bool methods refuse in one return; QString methods call it
// and return empty themselves.
bool StockCountCommands::refuse(const QString& text) {
    m_messages.add(text);
    return false;
}

// A failed rights lookup reports the connection's last error, while a missing module right or a
// missing action gives the no-authorisation message.
bool StockCountCommands::allowed(const QString& action) {
    const ModuleRights rights =
        resolveModuleRights(m_conn, workingState().operatorCode, stockCountKind().moduleCode);
    if (rights.failed) return refuse(m_conn.lastError().description);
    if (rights.noRight || !rights.grants(action)) return refuse(QStringLiteral("您没有授权使用该功能！"));
    return true;
}

// CountInProgress answers nullopt when the read fails and an empty number when no count is open;
// both cases are refused, and the caller gets empty text either way.
QString StockCountCommands::inProgress() {
    const std::optional<QString> no = CountInProgress(m_conn);
    if (!no) refuse(m_conn.lastError().description);
    else if (no->isEmpty()) refuse(kNoCountInProgress);
    return no.value_or(QString());
}

// Checks the store code and any type code before StartCount, so an unknown code is refused with a
// message naming it; an empty typeCode skips its check.
QString StockCountCommands::startCount(const QString& storeCode, const QString& typeCode, const QDate& date,
                                       const QString& billNo) {
    if (!allowed(QStringLiteral("acNew"))) return {};
    const QVariant store =
        m_conn.scalar(QStringLiteral("select StoreId from B_Store where Code=:C"), {{QStringLiteral("C"), storeCode}});
    if (!store.isValid()) {
        refuse(QStringLiteral("没有编号为“%1”的仓库。").arg(storeCode));
        return {};
    }
    if (!typeCode.isEmpty() &&
        !m_conn.scalar(QStringLiteral("select Code from B_GoodsType where Code=:C"), {{QStringLiteral("C"), typeCode}})
             .isValid()) {
        refuse(QStringLiteral("没有编号为“%1”的货品类别。").arg(typeCode));
        return {};
    }
    const CountStart s = StartCount(m_conn, store.toInt(), typeCode, date, billNo);
    // An empty number from StartCount means the start was refused, with the reason in its
    // errorText.
    if (s.billNo.isEmpty()) {
        refuse(s.errorText);
        return {};
    }
    WriteSystemLog(m_conn, QStringLiteral("新增单据(%1) (%2)")
                               .arg(GetModuleName(m_conn, stockCountKind().moduleCode), s.billNo));
    return s.billNo;
}

bool StockCountCommands::start(const QString& storeCode, const QString& typeCode) {
    // Passes a default-constructed (null) QDate, leaving the date to StartCount.
    const QString billNo = startCount(storeCode, typeCode, {});
    if (billNo.isEmpty()) return false;
    m_out << billNo << '\n';
    return true;
}

bool StockCountCommands::save(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("不能读取文件“%1”。").arg(path));
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    // Any top-level value other than an array is refused, with the parser's error text appended.
    if (!json.isArray())
        return refuse(QStringLiteral("文件“%1”不是盘点数量的 JSON 数组：%2").arg(path, error.errorString()));
    if (!saveCounts(json.array())) return false;
    // Prints the number of the count that was just saved.
    m_out << CountInProgress(m_conn).value_or(QString()) << '\n';
    return true;
}

bool StockCountCommands::saveCounts(const QJsonArray& items, const QJsonValue& memo) {
    if (!allowed(QStringLiteral("acEdit"))) return false;
    const QString billNo = inProgress();
    if (billNo.isEmpty()) return false;
    BillDocument doc(m_conn, stockCountKind());
    if (!doc.open(billNo) || !doc.edit()) return refuse(m_conn.lastError().description);
    if (memo.isString()) doc.head().FieldByName(QStringLiteral("Memo")).setValue(memo.toString());
    DataSet& lines = doc.lines();
    // Items are numbered from 1 in messages, so the third array element is reported as 第3项.
    for (int n = 1; n <= items.size(); ++n) {
        // A non-object element becomes an empty object and is refused below for lacking Goods.
        const QJsonObject item = items.at(n - 1).toObject();
        for (auto it = item.begin(); it != item.end(); ++it)
            if (it.key() != QLatin1String("Goods") && it.key() != QLatin1String("RealQty") &&
                it.key() != QLatin1String("mode"))
                return refuse(QStringLiteral("第%1项不能给出成员“%2”。").arg(n).arg(it.key()));
        const QString code = item.value(QStringLiteral("Goods")).toString();
        const QJsonValue counted = item.value(QStringLiteral("RealQty"));
        const QString mode = item.value(QStringLiteral("mode")).toString();
        if (code.isEmpty()) return refuse(QStringLiteral("第%1项缺少货品编号（Goods）。").arg(n));
        if (!counted.isDouble()) return refuse(QStringLiteral("第%1项：RealQty 必须是数字。").arg(n));
        if (item.contains(QStringLiteral("mode")) && mode != QLatin1String("add") && mode != QLatin1String("replace"))
            return refuse(QStringLiteral("第%1项：mode 只能是 add 或 replace。").arg(n));
        // Each item appends a new line; a goods item that already has a line is merged by
        // MergeCountedTwice after the Post.
        if (!doc.appendLine()) return refuse(lines.errorText());
        const int before = m_messages.count();
        // Setting Code drives the line's goods lookup. A zero GoodsId, or a Code the lookup
        // changed away from the given one, means there is no usable goods item with that code.
        lines.FieldByName(QStringLiteral("Code")).setValue(code);
        if (lines.FieldByName(QStringLiteral("GoodsId")).AsInteger() == 0 ||
            lines.FieldByName(QStringLiteral("Code")).AsString() != code)
            return refuse(QStringLiteral("没有编号为“%1”的可用货品（第%2项）。").arg(code).arg(n));
        // Messages raised while the code was set are followed by a note naming the item and its
        // code, so they can be traced to it.
        if (m_messages.count() > before) m_messages.add(QStringLiteral("（第%1项，货品“%2”）").arg(n).arg(code));
        lines.FieldByName(QStringLiteral("RealQty")).setValue(counted.toDouble());
        if (!lines.Post()) return refuse(lines.errorText());
        bool unresolved = false;
        // The callback's answer decides how a goods item counted twice is merged. Without a mode
        // it answers Cancel and flags the item, and the whole save is refused.
        MergeCountedTwice(doc, [&] {
            if (mode == QLatin1String("add")) return CountedTwice::Add;
            if (mode == QLatin1String("replace")) return CountedTwice::Replace;
            unresolved = true;
            return CountedTwice::Cancel;
        });
        if (unresolved)
            return refuse(QStringLiteral("第%1项：货品“%2”已有盘点记录，请给出 mode（add 累加或 replace 覆盖）。")
                              .arg(n)
                              .arg(code));
    }
    // Every refusal above returns before this point, so a batch with any refused item reaches no
    // save.
    const SaveResult r = BillSaver(doc).save();
    // Relies on refuse answering false, so a failed save records "未保存。" and returns false.
    return r.status == SaveResult::Saved || refuse(QStringLiteral("未保存。"));
}

bool StockCountCommands::finishCount(bool full) {
    if (!allowed(QStringLiteral("acEdit"))) return false;
    const QString billNo = inProgress();
    if (billNo.isEmpty()) return false;
    BillDocument doc(m_conn, stockCountKind());
    if (!doc.open(billNo)) return refuse(m_conn.lastError().description);
    // The engine's own error text, when given, is kept ahead of the generic message.
    const SaveResult r = FinishCount(doc, full ? CountFinish::Full : CountFinish::Partial);
    if (r.status != SaveResult::Saved) {
        if (!r.errorText.isEmpty()) m_messages.add(r.errorText);
        return refuse(QStringLiteral("结束盘点错误！"));
    }
    return true;
}

bool StockCountCommands::finish(bool full) {
    // The number is read before finishing so that the line printed names the count that was
    // finished.
    const QString billNo = CountInProgress(m_conn).value_or(QString());
    if (!finishCount(full)) return false;
    m_out << billNo << '\n';
    return true;
}

bool StockCountCommands::abort(bool confirmed) {
    if (!allowed(QStringLiteral("acDel"))) return false;
    const QString billNo = inProgress();
    if (billNo.isEmpty()) return false;
    // Ask shows the question in every case; the count is aborted only when the answer allows it
    // and confirmed is set.
    if (!Ask(QStringLiteral("您真的要取消本次盘点吗？")) || !confirmed) return false;
    const TransactionOutcome out = AbortCount(m_conn);
    if (!out.ok) return refuse(out.errorText);
    // The deletion is logged with the number found before the abort.
    WriteSystemLog(m_conn, QStringLiteral("删除单据(%1) (%2)")
                               .arg(GetModuleName(m_conn, stockCountKind().moduleCode), billNo));
    return true;
}


// Refuses any member outside the listed names, both in the entry and in its head; "finish" must be
// full or partial.
QString StockCountCommands::post(const QJsonObject& count) {
    for (auto it = count.begin(); it != count.end(); ++it)
        if (!QStringList{"bill", "head", "lines", "finish"}.contains(it.key())) {
            refuse(QStringLiteral("未知的成员“%1”。").arg(it.key()));
            return {};
        }
    const QJsonObject head = count.value(QStringLiteral("head")).toObject();
    for (auto it = head.begin(); it != head.end(); ++it)
        if (!QStringList{"BillNo", "Store", "TypeCode", "BillDate", "Memo"}.contains(it.key())) {
            refuse(QStringLiteral("表头不能给出成员“%1”。").arg(it.key()));
            return {};
        }
    const QString finish = count.value(QStringLiteral("finish")).toString();
    if (finish != QLatin1String("full") && finish != QLatin1String("partial")) {
        refuse(QStringLiteral("盘点的 finish 只能是 full 或 partial。"));
        return {};
    }
    const QString dateText = head.value(QStringLiteral("BillDate")).toString();
    const QDate date = QDate::fromString(dateText, Qt::ISODate);
    // An absent BillDate passes a null date on, while a given one must be in YYYY-MM-DD form.
    if (!dateText.isEmpty() && !date.isValid()) {
        refuse(QStringLiteral("日期“%1”无效，应为 YYYY-MM-DD。").arg(dateText));
        return {};
    }
    const QString billNo = startCount(head.value(QStringLiteral("Store")).toString(),
                                      head.value(QStringLiteral("TypeCode")).toString(), date,
                                      head.value(QStringLiteral("BillNo")).toString());
    if (billNo.isEmpty()) return {};
    // A count refused half way is aborted: it would keep every later count from starting.
    if (!saveCounts(count.value(QStringLiteral("lines")).toArray(), head.value(QStringLiteral("Memo"))) ||
        !finishCount(finish == QLatin1String("full"))) {
        // The failed step has already kept its messages, and post answers empty.
        AbortCount(m_conn);
        return {};
    }
    return billNo;
}

} // namespace jxc::cli
