#pragma once

#include "ReportTemplate.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace jxc::printing {

// Templates as versioned JSON (UTF-8 bytes). One field list drives both directions, so what is saved is
// exactly what is loaded: save, load, save gives identical bytes.
class TemplateSerializer {
public:
    static QByteArray save(const ReportTemplate& tpl);
    // Missing fields keep their defaults. Malformed JSON, a wrong value type, an unknown enum name or a
    // newer format version give nullopt and a message in errors.
    static std::optional<ReportTemplate> load(const QByteArray& bytes, QStringList* errors = nullptr);
};

} // namespace jxc::printing
