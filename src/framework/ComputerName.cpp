/*
 * Returns the machine's host name with surrounding blanks trimmed, or the log's fixed placeholder
 * text when nothing remains.
 */
#include "ComputerName.h"

#include <QSysInfo>

namespace jxc {

QString computerNameOrUnknown(const QString& hostName) {
    const QString name = hostName.trimmed();
    return name.isEmpty() ? QStringLiteral("Unkown") : name;
}

QString GetComputerNameText() {
    return computerNameOrUnknown(QSysInfo::machineHostName());
}

} // namespace jxc
