#pragma once

#include "printing/LayoutPage.h"
#include "printing/ReportInput.h"
#include "printing/ReportTemplate.h"

#include <QString>

namespace jxc::printing::test {

// A case folder: template.json, data.json ({"now": ..., "variables": {...}, "company": {...},
// "sources": {"Name": [rows]}}) and expected.txt, the primitive dump of the layout.
struct GoldenCase {
    QString dir;
    ReportTemplate tpl;
    ReportInput input;

    static GoldenCase load(const QString& dir);
    // Compares the dump with expected.txt; with JXC_UPDATE_GOLDEN=1 in the environment writes it instead.
    // Returns an empty string when they match, else a description of the first difference.
    QString check(const QString& dump) const;
};

} // namespace jxc::printing::test
