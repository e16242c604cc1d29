/*
 * Lists the registered sets from msdb.AccountSet in a read-only data set shown through a
 * DataSetModel, and keeps the grid's selection and the data set's current row in step in both
 * directions. Opening, creating, deleting and hiding a set all act on the row that currentSet
 * reads, then read the registry again, staying on a given set id where one is known. Sets whose
 * Preview is not 1 are filtered out unless the hidden-set keys lift the filter. The set handlers
 * return at once when there is no connection.
 */
#include "uAccount.h"

#include "frmAdminLogin.h"
#include "uConnectToServer.h"
#include "uCreateAccount.h"

#include "db/Connection.h"
#include "db/DataSetModel.h"
#include "db/DeleteAccountSet.h"
#include "db/Messages.h"
#include "db/ServerOps.h"
#include "db/Startup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The shown columns first, in their order; the rest is read for the buttons.
const QString kAccountSql =
    QStringLiteral("SELECT AccSetName, DBName, IsPos, AccSetID, SQLPath, Status, Preview "
                   "FROM msdb.AccountSet ORDER BY AccSetID");
// Hides every set whose Preview flag is not 1.
const QString kVisibleOnly = QStringLiteral("Preview=1");

} // namespace

TfrmAccount::TfrmAccount(QWidget* parent) : TfrmCommonBase(parent) {
    setWindowTitle(QStringLiteral("选择帐套"));
    auto* layout = new QVBoxLayout(this);

    lblWelcome = new QLabel(QStringLiteral("欢迎使用我公司软件!"), this);
    QFont heading = lblWelcome->font();
    heading.setPointSize(16);
    heading.setBold(true);
    lblWelcome->setFont(heading);
    lblWelcome->setAlignment(Qt::AlignCenter);
    lblWelcome->setMinimumHeight(56);
    layout->addWidget(lblWelcome);

    // Read-only: the grid only selects, and every change goes through a registry call followed by
    // a requery.
    m_dts.setLockType(ltReadOnly);
    m_model = new DataSetModel(&m_dts, this);
    grdAccount = new QTableView(this);
    grdAccount->setObjectName(QStringLiteral("grdAccount"));
    grdAccount->setModel(m_model);
    grdAccount->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAccount->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAccount->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAccount->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdAccount->verticalHeader()->setVisible(false);
    grdAccount->setMinimumSize(460, 220);
    layout->addWidget(grdAccount, 1);

    auto* buttons = new QHBoxLayout;
    btbOK = new QPushButton(QStringLiteral("选择帐套"), this);
    btbOK->setDefault(true);
    btbAdd = new QPushButton(QStringLiteral("新建帐套"), this);
    btbDel = new QPushButton(QStringLiteral("删除帐套"), this);
    btnChangeLink = new QPushButton(QStringLiteral("更改连接"), this);
    btbExit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {btbOK, btbAdd, btbDel, btnChangeLink, btbExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(btbOK, &QPushButton::clicked, this, &TfrmAccount::btbOKClick);
    connect(grdAccount, &QTableView::doubleClicked, this, &TfrmAccount::btbOKClick);
    connect(btbAdd, &QPushButton::clicked, this, &TfrmAccount::btbAddClick);
    connect(btbDel, &QPushButton::clicked, this, &TfrmAccount::btbDelClick);
    connect(btnChangeLink, &QPushButton::clicked, this, &TfrmAccount::btnChangeLinkClick);
    connect(btbExit, &QPushButton::clicked, this, &TfrmAccount::btbExitClick);
    // Grid to data set: moving the grid selection makes that row the data set's current row; an
    // invalid index, meaning no selection, is ignored.
    connect(grdAccount->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) m_model->setCurrentRow(current.row());
            });
    // Data set to grid: a new current row, for example after Locate or a filter change, is
    // reselected in the grid. followDataSetRow skips this when the grid is already on that row,
    // which stops the two connections from triggering each other again.
    connect(m_model, &DataSetModel::currentRowChanged, this, &TfrmAccount::followDataSetRow);
}

// m_dts is a member and is destroyed before the QWidget base deletes the child model and view. The
// view is therefore detached here, so it no longer reads through the model after that.
TfrmAccount::~TfrmAccount() {
    grdAccount->setModel(nullptr);
}

void TfrmAccount::InitForm() {
    TfrmCommonBase::InitForm();
    Connection* conn = connection();
    if (!conn) return;
    // The registry lives in msdb, so that database is made current before the query.
    UseDatabase(*conn, QStringLiteral("msdb"));
    if (!m_dts.open(*conn, kAccountSql)) {
        ShowMsg(QStringLiteral("读取帐套失败！原因：") + m_dts.errorText());
        return;
    }
    const QStringList titles = {QStringLiteral("帐套名称"), QStringLiteral("数据库名称"),
                                QStringLiteral("POS帐套")};
    // The fields map to the query's column order: the first three get titles, and AccSetID,
    // SQLPath, Status and Preview are hidden but still read by currentSet.
    for (int i = 0; i < m_dts.FieldCount(); ++i) {
        Field& f = m_dts.Fields(i);
        if (i < titles.size())
            f.setDisplayLabel(titles.at(i));
        else
            f.setVisible(false);
    }
    // The flag reads 是 or 否 (a format of three sections: positive, negative, zero).
    if (Field* pos = m_dts.FindField(QStringLiteral("IsPos"))) pos->setDisplayFormat(QStringLiteral("是;是;否"));
    // The filter is applied before the current row is followed, so the first selected row is a
    // visible set.
    m_dts.setFilter(kVisibleOnly);
    m_dts.setFiltered(true);
    followDataSetRow(m_dts.currentRow());
    grdAccount->setFocus();
}

std::optional<AccountSetRow> TfrmAccount::currentSet() const {
    // Returns nullopt when the data set is closed, is empty or has no current row.
    if (!m_dts.Active() || m_dts.IsEmpty() || m_dts.currentRow() < 0) return std::nullopt;
    AccountSetRow row;
    row.accSetId = m_dts.FieldValues(QStringLiteral("AccSetID")).toInt();
    row.accSetName = m_dts.FieldValues(QStringLiteral("AccSetName")).toString();
    row.dbName = m_dts.FieldValues(QStringLiteral("DBName")).toString();
    row.sqlPath = m_dts.FieldValues(QStringLiteral("SQLPath")).toString();
    row.status = m_dts.FieldValues(QStringLiteral("Status")).toInt();
    // The flags are stored as integers; any nonzero value counts as true.
    row.isPos = m_dts.FieldValues(QStringLiteral("IsPos")).toInt() != 0;
    row.preview = m_dts.FieldValues(QStringLiteral("Preview")).toInt() != 0;
    return row;
}

void TfrmAccount::followDataSetRow(int row) {
    // A negative row, meaning there is no current row, leaves the grid's selection as it is.
    if (row < 0) return;
    if (grdAccount->currentIndex().row() != row) grdAccount->selectRow(row);
}

void TfrmAccount::requery(int stayOn) {
    if (!m_dts.Requery()) {
        ShowMsg(QStringLiteral("读取帐套失败！原因：") + m_dts.errorText());
        return;
    }
    // A value of 0 means there is no set to return to, so the row left after Requery is kept. For
    // example, after set 7 is created, requery(7) moves onto that set.
    if (stayOn) m_dts.Locate(QStringLiteral("AccSetID"), stayOn);
    followDataSetRow(m_dts.currentRow());
}

void TfrmAccount::btbOKClick() {
    Connection* conn = connection();
    const auto set = currentSet();
    if (!conn || !set) return;
    // The dialog is accepted only when the chosen set was opened; otherwise it stays open for
    // another choice.
    if (OpenChosenAccountSet(*conn, *set)) accept();
}

void TfrmAccount::btbAddClick() {
    Connection* conn = connection();
    if (!conn) return;
    TfrmCreateAccount dialog(this);
    dialog.AssignConnection(conn);
    const bool created = dialog.exec() == QDialog::Accepted;
    // The list is read again even when creation was cancelled; only a created set's id is located.
    requery(created ? dialog.created().accSetId : 0);
}

void TfrmAccount::btbDelClick() {
    Connection* conn = connection();
    const auto set = currentSet();
    if (!conn || !set) return;
    // BeginDeleteAccountSet decides the path. RowRemoved needs only a requery. Failed reports the
    // connection's last error and keeps the list as it is. NeedsAdminLogin asks for a system
    // manager of the set's own database before FinishDeleteAccountSet runs.
    switch (BeginDeleteAccountSet(*conn, *set)) {
    case DeleteStart::RowRemoved:
        break;
    case DeleteStart::Failed:
        ShowMsg(QStringLiteral("删除帐套失败! 失败原因：") + conn->lastError().description);
        return;
    case DeleteStart::NeedsAdminLogin: {
        TfrmAdminLogin login(set->dbName, this);
        login.AssignConnection(conn);
        const bool admitted = login.exec() == QDialog::Accepted;
        // The login worked against the set's database, so msdb is made current again in either
        // outcome, before the registry is read again.
        UseDatabase(*conn, QStringLiteral("msdb"));
        if (!admitted) return;
        // The wait cursor covers only the deletion; each setOverrideCursor needs its matching
        // restoreOverrideCursor, or the wait cursor stays.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FinishDeleteAccountSet(*conn, *set);
        QApplication::restoreOverrideCursor();
        break;
    }
    }
    requery();
}

void TfrmAccount::btnChangeLinkClick() {
    hide();
    TfrmConnectToServer dialog;
    const bool saved = dialog.exec() == QDialog::Accepted;
    show();
    if (!saved) return;
    // A saved connection ends this dialog with reject, so the caller sees that no set was chosen.
    ShowMsg(QStringLiteral("更改服务器连接后需退出系统，然后请重新进入。"));
    btbExitClick();
}

void TfrmAccount::btbExitClick() {
    reject();
}

void TfrmAccount::setPreview(bool visible) {
    Connection* conn = connection();
    const auto set = currentSet();
    if (!conn || !set) return;
    const QString question = visible ? QStringLiteral("您真的要设置帐套〖%1〗为可见状态吗？")
                                     : QStringLiteral("您真的要设置〖%1〗为隐藏状态吗？");
    // Nothing changes unless the user confirms the question that names the set.
    if (!Ask(question.arg(set->accSetName))) return;
    if (!AccountRegistry(*conn).setPreview(set->accSetId, visible)) {
        ShowMsg(QStringLiteral("保存数据失败！ ") + conn->lastError().description);
        return;
    }
    requery(set->accSetId);
    // Hiding applies the filter again, so the hidden set leaves the list even after P lifted the
    // filter; showing leaves the filter as it was.
    if (!visible) m_dts.setFiltered(true);
}

void TfrmAccount::keyPressEvent(QKeyEvent* event) {
    // Only these three bits are compared, so all three must be held and a further modifier does
    // not matter. Ctrl+Shift+H alone falls through to the base class.
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    if ((event->modifiers() & all) == all) {
        switch (event->key()) {
        case Qt::Key_H:
            setPreview(false);
            return;
        case Qt::Key_G:
            setPreview(true);
            return;
        case Qt::Key_P:
            m_dts.setFiltered(false);
            followDataSetRow(m_dts.currentRow());
            return;
        case Qt::Key_O:
            m_dts.setFiltered(true);
            followDataSetRow(m_dts.currentRow());
            return;
        // Other keys, and these keys without all three modifiers, go to the base class.
        default:
            break;
        }
    }
    TfrmCommonBase::keyPressEvent(event);
}

} // namespace jxc
