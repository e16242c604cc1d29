#pragma once

#include <QString>

namespace jxc {

// The computer's network name for the system log; "Unkown" (the log's own spelling) when the system
// gives none.
QString GetComputerNameText();
// The rule alone, for a name already read.
QString computerNameOrUnknown(const QString& hostName);

} // namespace jxc
