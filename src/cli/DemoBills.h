#pragma once

#include <QJsonArray>
#include <QString>

namespace jxc {
class Connection;
}

namespace jxc::cli {

// Enters the demo set's bills (the program's data/demo/bills/*.json in file-name order, each an array in
// the form `jxc-admin post` reads)
// through the bill engine, each saved as its form saves it, as the set's first system manager. The set
// must be in use; the working state and the message handler are left as they were. False at the first
// refusal, its messages in *error.
bool PostDemoBills(Connection& conn, QString* error = nullptr);

// The demo bills of every file, in the order they are posted.
QJsonArray DemoBillsInOrder(QString* error = nullptr);

// Makes PostDemoBills the loader that fills a newly made demo set.
void registerDemoBills();

} // namespace jxc::cli
