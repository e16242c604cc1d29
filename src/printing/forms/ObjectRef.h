#pragma once

#include <QList>

namespace jxc::printing {

// An object of a template by position: its band's index and its index in the band. Undo commands
// restore positions exactly, so a reference stays right across undo and redo.
struct ObjectRef {
    int band = -1;
    int object = -1;
    friend auto operator<=>(const ObjectRef&, const ObjectRef&) = default;
};

using ObjectRefs = QList<ObjectRef>;

} // namespace jxc::printing
