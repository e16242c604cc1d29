#pragma once

#include "TradeHistory.h"

#include <QStringList>
#include <QTextStream>

namespace jxc {
class Connection;
}

namespace jxc::cli {

class AdminMessages;

// jxc-admin generate DBNAME --seed S --goods N --clients N --days N --sale-lines N [--end YYYY-MM-DD]
// [--engine]
struct GenerateRequest {
    QString dbName;
    HistoryOptions options;
    bool throughEngine = false;
};

// The command's words after "generate". False with the reason in *error. `today` is the default last day.
bool parseGenerateArgs(const QStringList& args, const QDate& today, GenerateRequest& request, QString* error);

// Makes the history in the open set as the working state's operator: through the bulk path in one
// transaction, or with throughEngine bill by bill through the bill engine as `post` enters them. Prints
// one line per kind of bill (kind, bills, lines) on `out` and progress on `progress`.
bool runGenerate(Connection& conn, const GenerateRequest& request, AdminMessages& messages, QTextStream& out,
                 QTextStream& progress, QString* error);

} // namespace jxc::cli
