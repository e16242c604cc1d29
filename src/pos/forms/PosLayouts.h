#pragma once

#include "masterdata/forms/DetailLayout.h"

namespace jxc {

// The editors of the POS and VIP members' dialogs.
const DetailLayout& posLayout(MasterKind kind);
// The dialog's class name (TfrmPosMachineDetail, ...).
QString posLayoutClass(MasterKind kind);

} // namespace jxc
