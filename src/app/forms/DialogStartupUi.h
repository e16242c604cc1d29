#pragma once

#include "db/Startup.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace jxc {

class TfrmMessageForm;

// The start-up sequence and the switches of set and operator with the application's dialogs: each is
// created, given the connection, shown modally and released. The main window sets the handler that
// follows the working state (status line, menus) and, once it exists, itself as the dialogs' parent.
class DialogStartupUi : public StartupUi {
public:
    explicit DialogStartupUi(QWidget* parent = nullptr);
    ~DialogStartupUi() override;

    void setParent(QWidget* parent) { m_parent = parent; }
    void setWorkingStateChanged(std::function<void()> handler) { m_stateChanged = std::move(handler); }

    bool askServerConnection() override;
    bool chooseAccountSet(Connection& conn) override;
    bool loginOperator(Connection& conn) override;
    void upgradeProgress(int percent, const QString& text) override;
    void workingStateChanged() override;

private:
    // The upgrade's form goes once the sequence has moved on.
    void endUpgradeProgress();

    QPointer<QWidget> m_parent;
    std::function<void()> m_stateChanged;
    std::unique_ptr<TfrmMessageForm> m_upgrade;
};

} // namespace jxc
