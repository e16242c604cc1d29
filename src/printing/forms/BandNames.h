#pragma once

#include "printing/ReportTemplate.h"

namespace jxc::printing {

// The Chinese names of band kinds, in the order offered to users.
QString bandKindName(BandKind kind);
QList<BandKind> allBandKinds();
// A band's caption in the designer: its kind and, where they matter, its data source or group.
QString bandCaption(const Band& band);

} // namespace jxc::printing
