#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace jxc {

class Connection;

// One front-desk option: PosOptions.OptionName, its control and caption. An edit option keeps its
// text; a flag option stores "是" ticked and "否" unticked. numeric edits take digits only.
struct PosOption {
    QString name;
    QString control;
    QString caption;
    bool flag = false;
    bool numeric = false;
};

// The sixteen options in the order they are written.
const QList<PosOption>& posOptions();

// The stored value of every option present (missing ones are absent). False on a database error.
bool LoadPosOptions(Connection& conn, QHash<QString, QString>& values);
// A flag option's text for a box.
QString posFlagText(bool ticked);
// Whether a flag option's stored text ticks its box.
bool posFlagTicked(const QString& value);
// Rewrites the table with the sixteen options in their order, in one transaction (a failure leaves the
// options as they were). An option missing from values is written empty (a flag "否").
bool SavePosOptions(Connection& conn, const QHash<QString, QString>& values);

} // namespace jxc
