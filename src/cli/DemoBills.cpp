#include "DemoBills.h"

#include "AdminMessages.h"
#include "BillPosting.h"
#include "PosImport.h"

#include "db/Connection.h"
#include "db/DemoAccountSet.h"
#include "db/OperatorLogin.h"
#include "db/WorkingState.h"
#include "pos/PosCloseOff.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace jxc::cli {

namespace {

const QString kBillsFolder = QStringLiteral(":/jxc/data/demo/bills");

bool failWith(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// The front desk's part of the demo: a till sale ({"bill": "PosBill", "pos": {members as pos-import
// reads them}}) written as the front desk writes it, or a close-off ({"bill": "CloseOff", "cutOff":
// "YYYY-MM-DD HH:MM:SS"}) of the bills before that moment, its cash sales dated that day. Empty when
// the entry is neither; otherwise whether it succeeded (the reason in `why`).
std::optional<bool> postFrontDesk(Connection& conn, const QJsonObject& bill, QString& why) {
    const QString kind = bill.value(QStringLiteral("bill")).toString();
    if (kind == QLatin1String("PosBill")) {
        QStringList numbers;
        return ImportPosBills(conn, QJsonArray{bill.value(QStringLiteral("pos"))}, numbers, &why);
    }
    if (kind != QLatin1String("CloseOff")) return std::nullopt;
    const QDateTime cut = QDateTime::fromString(bill.value(QStringLiteral("cutOff")).toString(),
                                                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!cut.isValid()) {
        why = QStringLiteral("POS日结的 cutOff 必须是“YYYY-MM-DD HH:MM:SS”。");
        return false;
    }
    const CloseOffResult r = RunPosCloseOff(conn, cut, cut.date());
    if (r.status != CloseOffResult::Done) why = closeOffFailedMessage() + r.error;
    return r.status == CloseOffResult::Done;
}

} // namespace

QJsonArray DemoBillsInOrder(QString* error) {
    QJsonArray all;
    const QStringList names = QDir(kBillsFolder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = kBillsFolder + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            failWith(error, QStringLiteral("不能读取 %1。").arg(path));
            return {};
        }
        QJsonParseError parseError;
        const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (!json.isArray()) {
            failWith(error, path + QStringLiteral("：") + parseError.errorString());
            return {};
        }
        for (const QJsonValue& bill : json.array()) all.append(bill);
    }
    if (all.isEmpty()) failWith(error, QStringLiteral("%1 中没有单据。").arg(kBillsFolder));
    return all;
}

bool PostDemoBills(Connection& conn, QString* error) {
    const QJsonArray bills = DemoBillsInOrder(error);
    if (bills.isEmpty()) return false;

    const auto managers = ListOperators(conn, true);
    if (!managers || managers->isEmpty()) return failWith(error, conn.lastError().description);
    WorkingStateGuard state;
    WorkingState& ws = workingState();
    ws.operatorCode = managers->first().code;
    ws.operatorName = managers->first().name;
    ws.dbName = conn.currentDatabase();
    ws.negStock = false; // the demo bills never take a store below zero

    MessageHandler* previous = &messageHandler();
    QString text;
    QTextStream stream(&text);
    bool ok = true;
    {
        AdminMessages messages(stream);
        messages.setConfirmed(true); // dates ahead of the clock are the demo's own
        BillPoster poster(conn, messages);
        for (const QJsonValue& bill : bills) {
            QString why;
            if (const auto frontDesk = postFrontDesk(conn, bill.toObject(), why)) {
                if (*frontDesk) continue;
                messages.add(why);
                ok = false;
                break;
            }
            if (poster.post(bill.toObject()).isEmpty()) {
                ok = false;
                break;
            }
        }
        messages.flush(stream);
    }
    setMessageHandler(previous);
    return ok || failWith(error, text.trimmed());
}

void registerDemoBills() {
    setDemoBillsLoader([](Connection& conn, QString* error) { return PostDemoBills(conn, error); });
}

} // namespace jxc::cli
