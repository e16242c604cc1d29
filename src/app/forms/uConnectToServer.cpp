/*
 * Builds the server-connection dialog and moves a ConnectionConfig between it and its widgets. The
 * constructor lays out the local-directory choice and the server choice, wires the signals, then
 * loads the stored configuration through setConfig. config() reads the widgets back over a copy of
 * m_config, so fields with no widget carry through unchanged. OK tests the connection first, then
 * writes the file, and stores the result in m_config and accepts only after both succeed.
 */
#include "uConnectToServer.h"

#include "db/Messages.h"
#include "db/ServerOps.h"
#include "framework/forms/ButtonRow.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

TfrmConnectToServer::TfrmConnectToServer(QWidget* parent) : TfrmBase(parent) {
    setWindowTitle(QStringLiteral("设置服务器连接"));
    auto* layout = new QVBoxLayout(this);

    rbLocal = new QRadioButton(QStringLiteral("本机数据目录"), this);
    auto* localRow = new QHBoxLayout;
    edtDataDir = new QLineEdit(this);
    edtDataDir->setObjectName(QStringLiteral("edtDataDir"));
    btnBrowseDir = new QToolButton(this);
    btnBrowseDir->setText(QStringLiteral("..."));
    localRow->addSpacing(20);
    localRow->addWidget(new QLabel(QStringLiteral("数据目录："), this));
    localRow->addWidget(edtDataDir, 1);
    localRow->addWidget(btnBrowseDir);

    rbServer = new QRadioButton(QStringLiteral("PostgreSQL 服务器"), this);
    auto* server = new QFormLayout;
    server->setContentsMargins(20, 0, 0, 0);
    edtServerName = new QLineEdit(this);
    edtServerName->setObjectName(QStringLiteral("edtServerName"));
    edtPort = new QSpinBox(this);
    edtPort->setRange(1, 65535);
    edtLoginName = new QLineEdit(this);
    edtLoginPwd = new QLineEdit(this);
    edtLoginPwd->setEchoMode(QLineEdit::Password);
    edtDatabase = new QLineEdit(this);
    server->addRow(QStringLiteral("服务器名称："), edtServerName);
    server->addRow(QStringLiteral("端口："), edtPort);
    server->addRow(QStringLiteral("管理员名称："), edtLoginName);
    server->addRow(QStringLiteral("管理员口令："), edtLoginPwd);
    server->addRow(QStringLiteral("数据库名称："), edtDatabase);

    // Grouping the two radio buttons makes them exclusive, so at most one kind is checked, and
    // setConfig always checks one.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(rbLocal);
    kinds->addButton(rbServer);

    auto* note =
        new QLabel(QStringLiteral("服务器名称是指 PostgreSQL 服务器名称,也就是安装 PostgreSQL 的计算机名称"
                                  "(也可以是它的地址或套接字所在的目录);管理员名称是指PostgreSQL的"
                                  "登录名称(postgres)"),
                   this);
    note->setWordWrap(true);

    btbOK = new QPushButton(QStringLiteral("确定"), this);
    btbCancel = new QPushButton(QStringLiteral("取消"), this);

    layout->addWidget(rbLocal);
    layout->addLayout(localRow);
    layout->addWidget(rbServer);
    layout->addLayout(server);
    layout->addWidget(note);
    layout->addLayout(buttonRow({btbOK, btbCancel}));
    setMinimumWidth(440);

    // Only rbLocal is connected: in the exclusive group, checking rbServer unchecks rbLocal and
    // emits its toggled too, so followKind runs on every change of kind.
    connect(rbLocal, &QRadioButton::toggled, this, [this] { followKind(); });
    connect(btnBrowseDir, &QToolButton::clicked, this, [this] { browseDataDir(); });
    connect(btbOK, &QPushButton::clicked, this, &TfrmConnectToServer::btbOKClick);
    connect(btbCancel, &QPushButton::clicked, this, &TfrmConnectToServer::btbCancelClick);

    // Runs last because setConfig writes to every widget created above and calls followKind.
    setConfig(ReadConnectionConfig());
}

void TfrmConnectToServer::setConfig(const ConnectionConfig& config) {
    m_config = config;
    // Any driver other than SQLite is shown as the server choice.
    const bool local = config.driver == Driver::SQLite;
    (local ? rbLocal : rbServer)->setChecked(true);
    // An empty stored directory shows DefaultDataDir() instead, so the entry always presents a
    // path.
    edtDataDir->setText(config.dataDir.isEmpty() ? DefaultDataDir() : config.dataDir);
    edtServerName->setText(config.serverName);
    // A port of 0 or less shows 5432; the spin box range of 1 to 65535 could not hold it anyway.
    edtPort->setValue(config.port > 0 ? config.port : 5432);
    edtLoginName->setText(config.loginName);
    edtLoginPwd->setText(config.password);
    edtDatabase->setText(config.database);
    // Called directly because setChecked emits no toggled when the button already has that state,
    // which would leave the enabled states stale.
    followKind();
}

ConnectionConfig TfrmConnectToServer::config() const {
    // Starting from m_config keeps fields without a widget, such as path, which btbOKClick uses in
    // its error message.
    ConnectionConfig c = m_config;
    c.driver = rbLocal->isChecked() ? Driver::SQLite : Driver::PostgreSQL;
    c.dataDir = edtDataDir->text().trimmed();
    c.serverName = edtServerName->text().trimmed();
    c.port = edtPort->value();
    c.loginName = edtLoginName->text().trimmed();
    // The password is trimmed like the other fields, so leading or trailing spaces typed into it
    // are dropped.
    c.password = edtLoginPwd->text().trimmed();
    c.database = edtDatabase->text().trimmed();
    return c;
}

// The entry to correct after a failed test: the data directory for a local set, the server name
// otherwise.
QLineEdit* TfrmConnectToServer::placeEdit() const {
    return rbLocal->isChecked() ? edtDataDir : edtServerName;
}

void TfrmConnectToServer::followKind() {
    const bool local = rbLocal->isChecked();
    edtDataDir->setEnabled(local);
    btnBrowseDir->setEnabled(local);
    // The casts give the initializer list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(edtServerName), static_cast<QWidget*>(edtPort),
                       static_cast<QWidget*>(edtLoginName), static_cast<QWidget*>(edtLoginPwd),
                       static_cast<QWidget*>(edtDatabase)})
        w->setEnabled(!local);
}

void TfrmConnectToServer::browseDataDir() {
    const QString dir =
        QFileDialog::getExistingDirectory(this, QStringLiteral("数据目录"), edtDataDir->text());
    // A cancelled picker returns an empty string, which leaves the current entry unchanged.
    if (!dir.isEmpty()) edtDataDir->setText(dir);
}

void TfrmConnectToServer::btbOKClick() {
    const ConnectionConfig c = config();
    // Tests with the settings derived from c before anything is written, so a configuration that
    // fails the test is not saved.
    if (!TestServerConnection(c.toSettings(), QString())) {
        ShowMsgCaption(QStringLiteral("不能连接到指定的服务器！请确认输入的信息正确。 "),
                       QStringLiteral("提示"), MsgKind::Info);
        placeEdit()->selectAll();
        placeEdit()->setFocus();
        return;
    }
    if (!WriteConnectionConfig(c)) {
        ShowMsg(QStringLiteral("保存服务器连接失败！请确认可以写入文件：") +
                (c.path.isEmpty() ? LocateConnectionConfig() : c.path));
        return;
    }
    // Stored only after a successful write, so config() later starts from what is on disk.
    m_config = c;
    accept();
}

void TfrmConnectToServer::btbCancelClick() {
    reject();
}

} // namespace jxc
