/*
 * Drives the stock counting procedure on top of the shared check bill form. m_countIdle is
 * refreshed from CountInProgress and records whether any count is open. SetBillState uses it,
 * together with showsCountInProgress, to enable new, edit, delete, abort and finish. A head
 * observer keeps the store editor read-only. Starting calls StartCount and opens the new bill for
 * editing. Finishing saves pending edits before calling FinishCount, and aborting calls
 * AbortCount. A hook after each line post merges goods counted twice. m_quiet silences that hook
 * during the form's own saves and finishes.
 */
#include "uCheckStock.h"

#include "StockCountDialogs.h"

#include "bills/forms/BillGrid.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "framework/Rights.h"
#include "framework/SystemLog.h"
#include "stock/StockCount.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace jxc {

TfrmCheckStock::TfrmCheckStock(QWidget* parent)
    : TfrmCheckBill(stockCountKind(), false, QStringLiteral("RealQty"), parent) {
    setObjectName(QStringLiteral("TfrmCheckStock"));
    action(QStringLiteral("acNew"))->setText(QStringLiteral("开始盘点"));
    // Cancel is hidden; the abort button cancels pending edits itself before it drops the count.
    action(QStringLiteral("acCancel"))->setVisible(false);
    setSpareButton(tbAA(), QStringLiteral("终止盘点"));
    setSpareButton(tbBB(), QStringLiteral("结束盘点"));
    connect(tbAA(), &QToolButton::clicked, this, &TfrmCheckStock::tbAAClick);
    connect(tbBB(), &QToolButton::clicked, this, &TfrmCheckStock::tbBBClick);
    ppmBill()->addSeparator();
    m_n4 = ppmBill()->addAction(QStringLiteral("显示未盘点货品"), this, &TfrmCheckStock::N4Click);
    m_n4->setObjectName(QStringLiteral("N4"));
    m_n15 = ppmBill()->addAction(QStringLiteral("显示有盈亏货品"), this, &TfrmCheckStock::N15Click);
    m_n15->setObjectName(QStringLiteral("N15"));
    m_status = new QLabel(QStringLiteral("盘点进行中......"), pnlHead());
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // The status label stays hidden until SetBillState finds the open count on screen.
    m_status->hide();
    headLayout()->addWidget(m_status, 0, 4, 1, 2);
}

TfrmCheckStock::~TfrmCheckStock() {
    if (BillDocument* doc = document()) {
        // Both hooks capture this and are removed here, while the document still exists.
        doc->lines().AfterPost.detach(m_afterPost);
        doc->head().removeObserver(m_headObserver);
    }
}

void TfrmCheckStock::InitForm() {
    TfrmCheckBill::InitForm();
    BillDocument* doc = document();
    // A second call returns once m_afterPost has been set from attach, so no hook is attached
    // twice.
    if (!doc || m_afterPost >= 0) return;
    m_afterPost = doc->lines().AfterPost.attach([this](DataSet&) { dtsDetailAfterPost(); });
    // After the base's: every head change makes the editors follow the state; the store stays fixed.
    m_headObserver = doc->head().addObserver([this](const DataSetChange&) { lockStore(); });
    // The form opens on the count in progress, if any.
    refreshCountState();
    // When a count is open, the form jumps to its bill. CountInProgress is asked again here for
    // the number, since refreshCountState keeps only whether a count is open.
    if (!m_countIdle) showBill(CountInProgress(doc->connection()).value_or(QString()));
}

void TfrmCheckStock::refreshCountState() {
    BillDocument* doc = document();
    const std::optional<QString> current = doc ? CountInProgress(doc->connection()) : std::nullopt;
    // Returns idle when the query gives no value or an empty bill number. Without a document it is
    // idle too.
    m_countIdle = !current || current->isEmpty();
}

void TfrmCheckStock::lockStore() {
    m_store->setReadOnly(true);
}

void TfrmCheckStock::SetBillState(BillState state) {
    TfrmCheckBill::SetBillState(state);
    const bool browse = state == BillState::Browse;
    const bool shownInProgress = showsCountInProgress();
    auto limit = [this](const char* name, bool allowed) {
        QAction* a = action(QLatin1String(name));
        // limit can only narrow what the base allows. An action the base disabled stays disabled,
        // even when its condition here is true.
        a->setEnabled(a->isEnabled() && allowed);
    };
    limit("acNew", m_countIdle);
    limit("acDel", m_countIdle);
    // Editing needs an open count and that very count on screen. A finished count shown while
    // another count is open stays read-only.
    limit("acEdit", !m_countIdle && shownInProgress);
    tbAA()->setEnabled(!m_countIdle);
    // Finishing also needs browse state and the open count on screen. Aborting needs only an open
    // count, whichever bill is shown.
    tbBB()->setEnabled(browse && !m_countIdle && shownInProgress);
    m_status->setVisible(shownInProgress);
    // Called after the base, so the store editor stays read-only whatever the base set.
    lockStore();
}

void TfrmCheckStock::acNewExecute() {
    BillDocument* doc = document();
    // Works only from browse state. The dialog picks the store and type code, and a dialog closed
    // without a pick changes nothing.
    if (!doc || billState() != BillState::Browse) return;
    Connection& conn = doc->connection();
    TfrmSelectCheck select(conn, this);
    select.exec();
    if (!select.picked()) return;
    const CountStart started = StartCount(conn, select.storeId(), select.typeCode());
    // An empty bill number means the start failed. The error is shown, the count state is read
    // again, and any count now open is shown instead.
    if (started.billNo.isEmpty()) {
        ShowMsg(started.errorText);
        refreshCountState();
        if (!m_countIdle) showBill(CountInProgress(conn).value_or(QString()));
        return;
    }
    WriteSystemLog(conn, QStringLiteral("新增单据(%1) (%2)").arg(GetModuleName(conn, moduleCode()), started.billNo));
    // m_countIdle is set directly because the start just succeeded. The new bill then opens
    // straight in edit state, with focus on the lines grid.
    m_countIdle = false;
    showBill(started.billNo);
    acEditExecute();
    gdDetail()->setFocus();
}

void TfrmCheckStock::acEditExecute() {
    // Edits are allowed only on the open count, even when this is called directly rather than
    // through the enabled action.
    if (m_countIdle || !showsCountInProgress()) return;
    TfrmCheckBill::acEditExecute();
}

void TfrmCheckStock::acSaveExecute() {
    // With m_quiet set, dtsDetailAfterPost returns at once for any line posts the save causes.
    m_quiet = true;
    TfrmCheckBill::acSaveExecute();
    m_quiet = false;
}

void TfrmCheckStock::acDelExecute() {
    BillDocument* doc = document();
    if (!doc || !doc->hasBill() || billState() != BillState::Browse) return;
    refreshCountState();
    // The database is checked again instead of trusting m_countIdle, and a bill is deleted only
    // when no count is open. The view is refreshed in either case.
    if (m_countIdle) DeleteFinishedCount(*doc);
    CurrentKey = doc->currentKey();
    dtsMasterAfterOpen();
    SetBillState(doc->state());
}

void TfrmCheckStock::tbAAClick() {
    BillDocument* doc = document();
    if (!doc || m_countIdle) return;
    if (!Ask(QStringLiteral("您真的要取消本次盘点吗？"))) return;
    // Pending edits are cancelled before the count is dropped.
    if (doc->isEditing()) doc->cancel();
    Connection& conn = doc->connection();
    QString billNo;
    // AbortCount returns the aborted bill's number through billNo, which is used for the log entry
    // and to decide which bill to show.
    const TransactionOutcome out = AbortCount(conn, &billNo);
    if (out.ok)
        WriteSystemLog(conn, QStringLiteral("删除单据(%1) (%2)").arg(GetModuleName(conn, moduleCode()), billNo));
    else
        ShowMsg(out.errorText, MsgKind::Error);
    refreshCountState();
    // If the shown bill was a different one, it is reloaded. If it was the aborted count, or the
    // abort failed, the form moves on with acNextExecute.
    if (out.ok && CurrentKey != billNo) {
        // Another bill was shown: it stays.
        showBill(CurrentKey);
        return;
    }
    acNextExecute();
}

void TfrmCheckStock::tbBBClick() {
    BillDocument* doc = document();
    if (!doc || m_countIdle || !showsCountInProgress()) return;
    // Unsaved edits are saved first. If the form is not back in browse state after that, finishing
    // stops here.
    if (action(QStringLiteral("acSave"))->isEnabled()) {
        acSaveExecute();
        if (billState() != BillState::Browse) return;
    }
    TfrmOptionsB_Chk options(this);
    options.exec();
    // A negative choice means the options dialog gave no answer. Choice 1 finishes fully, and any
    // other choice finishes partially.
    if (options.choice() < 0) return;
    Connection& conn = doc->connection();
    // The bill number is kept before finishing so the same bill can be shown again afterwards.
    const QString billNo = doc->billNo();
    m_quiet = true;
    const SaveResult r = FinishCount(*doc, options.choice() == 1 ? CountFinish::Full : CountFinish::Partial);
    m_quiet = false;
    if (r.status == SaveResult::Failed) {
        ShowMsg(QStringLiteral("结束盘点错误！"), MsgKind::Error);
        WriteSystemLog(conn, QStringLiteral("结束盘点错误！(%1) (%2) (错误原因:%3)")
                                 .arg(GetModuleName(conn, moduleCode()), billNo, r.errorText));
    }
    refreshCountState();
    showBill(billNo);
}

void TfrmCheckStock::dtsDetailAfterPost() {
    BillDocument* doc = document();
    // The merge runs only for posts the user makes in edit state on an editable grid.
    if (!doc || m_quiet || billState() != BillState::Edit || gdDetail()->isReadOnly()) return;
    // m_quiet is set around the merge, so the posts it makes itself do not come back into this
    // handler.
    m_quiet = true;
    // The lambda lets MergeCountedTwice ask the user through the options dialog and turns the
    // answer into a CountedTwice value.
    const bool kept = MergeCountedTwice(*doc, [this] {
        TfrmOptionsA_Chk options(this);
        options.exec();
        return CountedTwice(options.choice());
    });
    // A false result leads to padBlankLines. The footer is set up again in either case.
    if (!kept) doc->padBlankLines();
    m_quiet = false;
    SetupFooter();
}

void TfrmCheckStock::N4Click() {
    BillDocument* doc = document();
    if (!doc || !doc->hasBill()) return;
    DataSet rows;
    // The uncounted goods are loaded into a separate data set, so the bill's own lines are not
    // touched.
    if (!OpenUncountedGoods(doc->connection(), doc->billNo(), rows)) {
        ShowMsg(doc->connection().lastError().description, MsgKind::Error);
        return;
    }
    TfrmStockList list(QStringLiteral("未盘点的货品列表"), rows, this);
    list.exec();
}

void TfrmCheckStock::N15Click() {
    BillDocument* doc = document();
    if (!doc || !doc->hasBill()) return;
    // The grid editor and pending edits are committed first, so the filter sees the latest
    // quantities.
    commitGridEditor();
    doc->postEdits();
    DataSet& lines = doc->lines();
    lines.setFilterFunction([](DataSet& ds) {
        // Keeps only goods lines with a non-zero Quantity. For example, a line with Quantity -2 is
        // listed and one with 0 is not.
        return BillDocument::isGoodsLine(ds) && ds.FieldByName(QStringLiteral("Quantity")).AsFloat() != 0;
    });
    lines.setFiltered(true);
    {
        TfrmStockList list(QStringLiteral("有盈亏的货品列表"), lines, this);
        list.exec();
    }
    // The filter and its function are both cleared, so the bill's lines are no longer filtered.
    lines.setFiltered(false);
    lines.setFilterFunction({});
}

} // namespace jxc
