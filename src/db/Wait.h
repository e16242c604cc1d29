#pragma once

#include <QString>

namespace jxc {

// Shown while a long operation blocks the user-interface thread (connect, create, back up, restore,
// upgrade, clear). The application installs the wait form; headless code has none.
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void begin(const QString& text) = 0;
    virtual void progress(const QString& text, int done, int total) = 0;
    virtual void end() = 0;
};

void setWaitIndicator(WaitIndicator* indicator);

// Shows the wait indicator for its lifetime; nested scopes share the outer one.
class WaitScope {
public:
    explicit WaitScope(const QString& text);
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
    void progress(const QString& text, int done, int total);
};

} // namespace jxc
