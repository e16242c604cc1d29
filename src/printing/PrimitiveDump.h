#pragma once

#include "LayoutPage.h"

namespace jxc::printing {

// A line-per-primitive text form of laid-out pages, positions rounded to 0.1 mm: for golden files and
// for reading a layout by eye.
class PrimitiveDump {
public:
    static QString dump(const LayoutResult& result);
};

} // namespace jxc::printing
