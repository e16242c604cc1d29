#pragma once

#include <QString>

#include <functional>

namespace jxc {

// Progress of a long account-set operation, for the dialog's bar or the upgrade's message form:
// a percentage (0 to 100) and, where the step has one, a text.
using ProgressFn = std::function<void(int percent, const QString& text)>;

inline void reportProgress(const ProgressFn& progress, int percent, const QString& text = QString()) {
    if (progress) progress(percent, text);
}

} // namespace jxc
