#pragma once

#include <QStringList>
#include <QTextStream>

namespace jxc::cli {

// The admin tool: jxc-admin [--config FILE | --data-dir DIR] [--operator CODE] COMMAND ...
// (see usageText()). Output to `out`, errors in the system's words to `err`; returns the exit status,
// 0 on success and 1 on failure.
int runAdmin(const QStringList& args, QTextStream& out, QTextStream& err);
// The same with standard input given (set-password reads the new password from it).
int runAdmin(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);

QString usageText();

} // namespace jxc::cli
