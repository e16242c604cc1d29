/*
 * Maps the paper kind and orientation to the sheet's printed size in millimetres.
 */
#include "ReportTemplate.h"

namespace jxc::printing {

QSizeF PageSettings::sizeMm() const {
    QSizeF s;
    switch (paper) {
    case PaperKind::A4:
        s = {210, 297};
        break;
    case PaperKind::A5:
        s = {148, 210};
        break;
    case PaperKind::Custom:
        s = {width, height};
        break;
    // Returns before the landscape swap, so continuous paper keeps its width across and a height
    // of 0.
    case PaperKind::Continuous:
        return {width, 0};
    }
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

} // namespace jxc::printing
