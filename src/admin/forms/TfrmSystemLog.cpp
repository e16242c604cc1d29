/*
 * Log viewer window with tool actions for filter, clear and exit, a label naming the current
 * filter, and a read-only grid bound to m_log. InitForm opens the log with the current condition
 * through OpenSystemLog and then sets the columns. The filter dialog builds a condition, and
 * applyCondition reopens the log only when that condition changed. Clearing deletes every entry
 * and reopens the log with the same condition.
 */
#include "TfrmSystemLog.h"

#include "admin/SystemLogView.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/frmCondition.h"
#include "db/forms/ScreenFit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace jxc {

TfrmSystemLog::TfrmSystemLog(QWidget* parent)
    : TfrmStyleBase(parent), m_grid(new DBGrid(this)), m_condition(new QLabel(QStringLiteral("全部"), this)) {
    setObjectName(QStringLiteral("TfrmSystemLog"));
    setModuleCode(kSystemLogModule);
    // Each row of the tool table pairs an object name and a caption with the member function the
    // lambda calls through its captured member pointer.
    struct Tool {
        const char* name;
        const char* caption;
        void (TfrmSystemLog::*run)();
    };
    for (const Tool& t : {Tool{"tbSearch", "过滤", &TfrmSystemLog::tbSearchClick},
                          Tool{"tbClear", "清除日志", &TfrmSystemLog::tbClearClick}}) {
        // The captions are UTF-8 literals, hence fromUtf8.
        QAction* a = tlbFunction()->addAction(QString::fromUtf8(t.caption));
        a->setObjectName(QString::fromLatin1(t.name));
        connect(a, &QAction::triggered, this, [this, run = t.run] { (this->*run)(); });
    }
    QAction* close = tlbFunction()->addAction(QStringLiteral("退出"));
    close->setObjectName(QStringLiteral("tbClose"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    m_condition->setObjectName(QStringLiteral("lblCondition"));
    auto* conditionRow = new QHBoxLayout;
    conditionRow->addWidget(new QLabel(QStringLiteral("过滤条件："), this));
    conditionRow->addWidget(m_condition, 1);
    contentLayout()->addLayout(conditionRow);
    m_grid->setObjectName(QStringLiteral("grdSystemLog"));
    m_grid->setReadOnly(true);
    // The grid reads m_log, a member, which is destroyed only after the destructor body has run.
    m_grid->setDataSet(&m_log);
    contentLayout()->addWidget(m_grid, 1);
    fitToScreen(this, {860, 520});
}

TfrmSystemLog::~TfrmSystemLog() {
    // The grid observes the log: it goes first.
    delete m_grid;
}

void TfrmSystemLog::InitForm() {
    TfrmStyleBase::InitForm();
    // Without the right or a connection, nothing is opened and no columns are set.
    if (noRight() || !connection()) return;
    if (!OpenSystemLog(*connection(), m_log, m_where))
        ShowMsg(connection()->lastError().description, MsgKind::Error);
    // The columns are set after the open. The override ignores its arguments and always fills its
    // own grid.
    LoadGridColumns(m_grid, QString());
}

void TfrmSystemLog::LoadGridColumns(QAbstractItemView*, const QString&) {
    // Each entry gives the field name, its caption and its width.
    const ViewColumns columns = {
        {QStringLiteral("OccurTime"), QStringLiteral("时间"), 150, true},
        {QStringLiteral("ComputerName"), QStringLiteral("计算机名"), 120, true},
        {QStringLiteral("UserName"), QStringLiteral("用户名称"), 100, true},
        {QStringLiteral("ExPlain"), QStringLiteral("说明"), 380, true},
    };
    m_grid->setColumns(columns);
}

void TfrmSystemLog::tbSearchClick() {
    if (!connection()) return;
    ConditionText text;
    // A cancelled dialog leaves the condition and the list as they were.
    if (!ShowConditionDialog(*connection(), kSystemLogModule, m_search, text, this)) return;
    applyCondition(text.condition(), text.summary);
}

bool TfrmSystemLog::applyCondition(const QString& condition, const QString& summary) {
    // An empty condition maps to "1=1", the same text OpenSystemLog uses for all entries. Choosing
    // the same filter again therefore returns false without reopening or relabelling.
    const bool all = condition.trimmed().isEmpty();
    const QString next = all ? QStringLiteral("1=1") : condition;
    if (next == m_where) return false;
    m_where = next;
    m_condition->setText(all ? QStringLiteral("全部") : summary);
    // The connection is dereferenced without a check, so callers must have one, as tbSearchClick
    // does.
    return OpenSystemLog(*connection(), m_log, m_where);
}

void TfrmSystemLog::tbClearClick() {
    if (!connection()) return;
    if (!ClearSystemLog(*connection())) {
        ShowMsg(connection()->lastError().description, MsgKind::Error);
        return;
    }
    // The log is reopened with the same condition so the grid shows the emptied log. The result of
    // the reopen is not checked.
    OpenSystemLog(*connection(), m_log, m_where);
}

} // namespace jxc
