#pragma once

#include "db/ConnectionConfig.h"
#include "framework/forms/frmBase.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace jxc {

// "设置服务器连接": the embedded data directory on this computer, or a PostgreSQL server. OK tests the
// connection before Connection.ini is written; a connection that fails keeps the dialog open.
class TfrmConnectToServer : public TfrmBase {
    Q_OBJECT
public:
    // Starts from the configuration in use (ReadConnectionConfig).
    explicit TfrmConnectToServer(QWidget* parent = nullptr);

    // The configuration shown and written back (its path says where).
    void setConfig(const ConnectionConfig& config);
    ConnectionConfig config() const;

    QRadioButton* rbLocal = nullptr;
    QRadioButton* rbServer = nullptr;
    QLineEdit* edtDataDir = nullptr;
    QToolButton* btnBrowseDir = nullptr;
    QLineEdit* edtServerName = nullptr;
    QSpinBox* edtPort = nullptr;
    QLineEdit* edtLoginName = nullptr;
    QLineEdit* edtLoginPwd = nullptr;
    QLineEdit* edtDatabase = nullptr;
    QPushButton* btbOK = nullptr;
    QPushButton* btbCancel = nullptr;

public Q_SLOTS:
    void btbOKClick();
    void btbCancelClick();

private:
    void followKind();
    void browseDataDir();
    QLineEdit* placeEdit() const;

    ConnectionConfig m_config;
};

} // namespace jxc
