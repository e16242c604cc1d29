/*
 * Counts nested WaitScope objects in a process-wide depth. Only the outermost scope begins and
 * ends the installed indicator; inner scopes just update its text with an unknown total. Without
 * an indicator, the count is still kept.
 */
#include "Wait.h"

namespace jxc {

namespace {
WaitIndicator* g_indicator = nullptr;
int g_depth = 0;
} // namespace

void setWaitIndicator(WaitIndicator* indicator) { g_indicator = indicator; }

WaitScope::WaitScope(const QString& text) {
    if (g_depth++ == 0 && g_indicator) g_indicator->begin(text);
    else if (g_indicator) g_indicator->progress(text, 0, 0);
}

WaitScope::~WaitScope() {
    if (--g_depth == 0 && g_indicator) g_indicator->end();
}

void WaitScope::progress(const QString& text, int done, int total) {
    if (g_indicator) g_indicator->progress(text, done, total);
}

} // namespace jxc
