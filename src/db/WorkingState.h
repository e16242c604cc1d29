#pragma once

#include <QDateTime>
#include <QString>

namespace jxc {

// The process-wide values every part of the program reads: who is logged in, on which account set,
// with which account parameters, and the business date. Written only by start-up, the set chooser,
// login and the switches.
struct WorkingState {
    QString operatorCode; // empty before login
    QString operatorName;
    int accSetId = 0;
    QString accSetName;
    QString dbName;
    QString sqlPath;
    bool isPos = false;
    int accStatus = 0; // non-zero: the set is in use
    bool preview = false;
    int getPrice = 0;
    bool negStock = false;
    bool seleStore = false;
    QDateTime workDate; // new bills take its date as their bill date
};

WorkingState& workingState();

// Keeps a copy of the working state and puts it back when the scope ends, unless keep() was called:
// a switch of set or operator that is cancelled half way leaves the previous state in force.
class WorkingStateGuard {
public:
    WorkingStateGuard() : m_saved(workingState()) {}
    ~WorkingStateGuard() {
        if (!m_kept) workingState() = m_saved;
    }
    WorkingStateGuard(const WorkingStateGuard&) = delete;
    WorkingStateGuard& operator=(const WorkingStateGuard&) = delete;

    void keep() { m_kept = true; }
    const WorkingState& saved() const { return m_saved; }

private:
    WorkingState m_saved;
    bool m_kept = false;
};

} // namespace jxc
