#pragma once

#include "LayoutPage.h"

class QIODevice;

namespace jxc::printing {

// Laid-out pages as a PDF, each page at its own size, fonts embedded.
class PdfExporter {
public:
    static bool write(const LayoutResult& result, QIODevice* device, const QString& title = {});
    static bool write(const LayoutResult& result, const QString& fileName, const QString& title = {});
};

} // namespace jxc::printing
