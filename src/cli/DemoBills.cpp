#include "DemoBills.h"

#include "AdminMessages.h"
#include "BillPosting.h"

#include "db/Connection.h"
#include "db/DemoAccountSet.h"
#include "db/OperatorLogin.h"
#include "db/WorkingState.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace jxc::cli {

namespace {

const QString kBillsFolder = QStringLiteral(":/jxc/data/demo/bills");

bool failWith(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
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
