#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace jxc {

// The libraries the database layer runs on with the versions loaded at run time (name, version), for
// the about box.
QList<QPair<QString, QString>> LibraryVersions();

} // namespace jxc
