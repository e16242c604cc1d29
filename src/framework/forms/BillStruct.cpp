/*
 * Edits the data dictionary's views of one type, with S_VTable rows in a master data set and the
 * chosen row's column definitions in an in-memory detail data set. The master caches edits in a
 * batch until "保存". Before the master scrolls away from a row, storeDetail writes the detail rows
 * back into that row's Fields as bytes. After it scrolls or opens, loadDetail rebuilds the detail
 * from the new row. Leaving the SQL editor after changing it offers to regenerate the definitions
 * from the statement's result columns.
 */
#include "BillStruct.h"

#include "DBGrid.h"

#include "db/BasicQueries.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "db/forms/FieldLink.h"
#include "framework/ViewColumns.h"
#include "db/forms/ScreenFit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The type filter above the list and the record's type field offer the same values, so the
// filter's current text is the Type value that requery selects and addView stamps on new rows.
const QStringList kTypes = {QStringLiteral("单据"), QStringLiteral("基础数据"), QStringLiteral("报表")};

QPushButton* makeButton(const QString& text, const char* name) {
    // autoDefault is off so that Enter, which the grids use, never presses a button.
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A result column's name as the statement spells it (PostgreSQL answers unquoted names in lower case).
QString spelledAsInStatement(const QString& sql, const QString& name) {
    // The name may not touch a word character or a double quote on either side, so "itemno"
    // matches ItemNo in "select ItemNo from T" but not inside "OldItemNo". A quoted name is never
    // matched, so it keeps the spelling the data set reported.
    const QRegularExpression word(
        QStringLiteral("(?<![\\w\"])(%1)(?![\\w\"])").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    QString found = name;
    // The last spelling wins: an alias comes after the expression it names.
    for (auto it = word.globalMatch(sql); it.hasNext();)
        found = it.next().captured(1);
    return found;
}

} // namespace

// The master's scroll hooks and the detail's initial structure are set before the grids bind, so
// the columns grid always has the S_ViewDlt fields to show, even before any view is read.
TSysView::TSysView(Connection& conn, QWidget* parent)
    : TfrmBase(parent), m_conn(conn), m_type(new QComboBox), m_viewId(new QLineEdit),
      m_sql(new QPlainTextEdit), m_viewsGrid(new DBGrid), m_columnsGrid(new DBGrid) {
    setWindowTitle(QStringLiteral("数据字典"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_type->setObjectName(QStringLiteral("cmbType"));
    m_type->addItems(kTypes);
    m_viewId->setObjectName(QStringLiteral("txtViewID"));
    m_sql->setObjectName(QStringLiteral("txtSql"));
    m_viewsGrid->setObjectName(QStringLiteral("DBGrid2"));
    m_columnsGrid->setObjectName(QStringLiteral("DBGrid1"));

    // Batch-optimistic locking keeps edits of several rows in the data set until UpdateBatch sends
    // them in saveViews.
    m_master.setLockType(ltBatchOptimistic);
    m_master.setUpdateTable(QStringLiteral("S_VTable"));
    m_master.setKeyFields({QStringLiteral("VTableID")});
    // The hook order matters: BeforeScroll stores the definitions into the row being left, and
    // AfterScroll then loads the row arrived at. Without the store, edits to the definitions would
    // be lost on every move.
    m_master.BeforeScroll.attach([this](DataSet&) { storeDetail(); });
    m_master.AfterScroll.attach([this](DataSet&) { loadDetail(); });
    m_master.AfterOpen.attach([this](DataSet&) { loadDetail(); });
    // An empty id and no columns give an empty detail with the right field structure.
    viewColumnsToDataSet(QString(), {}, m_detail);

    m_viewsGrid->setReadOnly(true);
    m_viewsGrid->setDataSet(&m_master);
    m_viewsGrid->setColumns({{QStringLiteral("Name"), QStringLiteral("名称"), 180}});
    m_columnsGrid->setDataSet(&m_detail);
    m_columnsGrid->setColumns({{QStringLiteral("ItemNo"), QStringLiteral("序号"), 40},
                               {QStringLiteral("FieldName"), QStringLiteral("字段名"), 120},
                               {QStringLiteral("CFieldName"), QStringLiteral("中文名"), 120},
                               {QStringLiteral("FWidth"), QStringLiteral("宽度"), 50},
                               {QStringLiteral("IsReadOnly"), QStringLiteral("只读"), 45},
                               {QStringLiteral("IsVisible"), QStringLiteral("可见"), 45},
                               {QStringLiteral("IsFix"), QStringLiteral("固定"), 45},
                               {QStringLiteral("IsKey"), QStringLiteral("主键"), 45}});

    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("txtName"));
    auto* viewType = new QComboBox;
    viewType->setObjectName(QStringLiteral("DBComboBox1"));
    viewType->addItems(kTypes);
    // These links keep the edits on the master's current row, so typing into them edits that row.
    new FieldLink(&m_master, QStringLiteral("VTableID"), m_viewId);
    new FieldLink(&m_master, QStringLiteral("Name"), name);
    new FieldLink(&m_master, QStringLiteral("Type"), viewType);
    new FieldLink(&m_master, QStringLiteral("VTSql"), m_sql);
    // The filter and the change flag together notice when an SQL edit is finished, which is when
    // generateColumns is offered.
    m_sql->installEventFilter(this);
    connect(m_sql, &QPlainTextEdit::textChanged, this, [this] { m_sqlChanged = true; });

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("类别")));
    typeRow->addWidget(m_type, 1);
    leftLayout->addLayout(typeRow);
    leftLayout->addWidget(m_viewsGrid);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("标识"), m_viewId);
    fields->addRow(QStringLiteral("名称"), name);
    fields->addRow(QStringLiteral("类别"), viewType);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(fields);
    rightLayout->addWidget(new QLabel(QStringLiteral("SQL语句")));
    rightLayout->addWidget(m_sql, 2);
    rightLayout->addWidget(m_columnsGrid, 3);

    auto* split = new QSplitter;
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 620});

    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> names[] = {{"新增", "btnAdd"},       {"保存", "btnSave"},
                                                         {"删除", "btnDel"},       {"取消", "btnCancel"},
                                                         {"删除行", "btnDelLine"}, {"退出", "btnExit"}};
    QList<QPushButton*> b;
    for (const auto& [text, objectName] : names) {
        b << makeButton(QString::fromUtf8(text), objectName);
        buttons->addWidget(b.last());
    }
    // Index 5 is just before the sixth button, so "退出" sits alone at the right edge.
    buttons->insertStretch(5);
    connect(b[0], &QPushButton::clicked, this, &TSysView::addView);
    connect(b[1], &QPushButton::clicked, this, &TSysView::saveViews);
    connect(b[2], &QPushButton::clicked, this, &TSysView::deleteView);
    connect(b[3], &QPushButton::clicked, this, &TSysView::cancelChanges);
    connect(b[4], &QPushButton::clicked, this, &TSysView::deleteLine);
    connect(b[5], &QPushButton::clicked, this, &QDialog::accept);
    // Changing the type filter re-reads the list at once. Unposted batch edits are dropped with
    // the closed data set.
    connect(m_type, &QComboBox::currentIndexChanged, this, &TSysView::requery);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    fitToScreen(this, {900, 600});
}

bool TSysView::mayOpen(Connection& conn) {
    // Static, so a caller can check the right before building the dialog at all.
    if (IsSystemManager(conn, workingState().operatorCode)) return true;
    ShowMsg(QStringLiteral("只有系统管理员才能使用该功能！ "));
    return false;
}

void TSysView::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, are skipped, and m_checked makes the
    // right check and first query run only once.
    if (event->spontaneous() || m_checked) return;
    m_checked = true;
    if (!mayOpen(m_conn)) {
        m_refused = true;
        // Rejecting is queued until after the show finishes. refused() lets the caller tell this
        // close from a normal one.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    requery();
}

bool TSysView::requery() {
    // Reopening fires AfterOpen, which reloads the detail for the first row.
    m_master.Close();
    if (!m_master.open(m_conn, QStringLiteral("select * from S_VTable where Type=:t order by VTableID"),
                       {{QStringLiteral("t"), m_type->currentText().trimmed()}})) {
        ShowMsgCaption(QStringLiteral("存取数据库时失败！ "), QStringLiteral("错误"), MsgKind::Warning);
        return false;
    }
    return true;
}

void TSysView::loadDetail() {
    ViewColumns columns;
    // With the master closed or on no row, the id is empty and the detail is cleared.
    const QString id =
        m_master.Active() ? m_master.FieldByName(QStringLiteral("VTableID")).AsString() : QString();
    if (!id.isEmpty() && !m_master.IsEmpty() &&
        !viewColumnsFromBytes(m_master.FieldByName(QStringLiteral("Fields")).asBytes(), columns))
        ShowMsgCaption(QStringLiteral("存取数据库时失败！ "), QStringLiteral("错误"), MsgKind::Warning);
    // The detail is replaced even after a read failure, so the previous view's definitions never
    // stay on screen under another view.
    viewColumnsToDataSet(id, columns, m_detail);
}

// The definitions go into the view's row when leaving it, so edits of several views wait together
// for "保存" (or "取消").
void TSysView::storeDetail() {
    if (!m_master.Active() || m_master.IsEmpty()) return;
    // A row still being edited in the columns grid is posted first, or its change would be missing
    // from the bytes.
    if (m_detail.State() == DataSetState::Edit || m_detail.State() == DataSetState::Insert) m_detail.Post();
    Field& fields = m_master.FieldByName(QStringLiteral("Fields"));
    const QByteArray bytes = viewColumnsToBytes(viewColumnsFromDataSet(m_detail));
    ViewColumns stored;
    viewColumnsFromBytes(fields.asBytes(), stored);
    // The stored bytes are parsed and re-serialised so that only real changes count. An unchanged
    // row is left unmodified in the batch. A null Fields is always written, so a new row gets a
    // value even with no columns.
    if (viewColumnsToBytes(stored) == bytes && !fields.IsNull()) return;
    // A row already in Edit or Insert (for example just appended) only takes the value; its Post
    // is left to saveViews or the next move.
    const bool editing = m_master.State() != DataSetState::Browse;
    if (!editing && !m_master.Edit()) return;
    fields.setAsBytes(bytes);
    if (!editing) m_master.Post();
}

void TSysView::addView() {
    // The open view's definitions are stored before Append moves off its row.
    storeDetail();
    if (!m_master.Append()) return;
    // The new row gets the filter's type so it stays in the list after requery.
    m_master.FieldByName(QStringLiteral("Type")).setValue(m_type->currentText());
    viewColumnsToDataSet(QString(), {}, m_detail);
    m_viewId->setFocus();
}

bool TSysView::saveViews() {
    storeDetail();
    // A row still in Edit or Insert must be posted before UpdateBatch can send it. A failed Post
    // (for example a missing key) stops here.
    if (m_master.State() != DataSetState::Browse && !m_master.Post()) {
        ShowMsg(m_master.errorText(), MsgKind::Warning);
        return false;
    }
    // The id is read before requery, so the same view is current again afterwards.
    const QString current = m_master.FieldByName(QStringLiteral("VTableID")).AsString();
    if (!m_master.UpdateBatch()) {
        ShowMsg(QStringLiteral("保存失败！") + m_master.errorText(), MsgKind::Error);
        return false;
    }
    requery();
    if (!current.isEmpty()) m_master.Locate(QStringLiteral("VTableID"), current);
    return true;
}

bool TSysView::deleteView() {
    if (!m_master.Active() || m_master.IsEmpty()) return false;
    const QString id = m_master.FieldByName(QStringLiteral("VTableID")).AsString();
    // The row is deleted in the database at once, outside the batch. requery then shows the list
    // without it.
    if (!m_conn.exec(QStringLiteral("delete from S_VTable where VTableID=:id"),
                     {{QStringLiteral("id"), id}})) {
        ShowMsg(m_conn.lastError().description, MsgKind::Error);
        return false;
    }
    return requery();
}

void TSysView::cancelChanges() {
    // Cancel drops the current row's open edit, then CancelUpdates reverts the cached batch. The
    // detail is reloaded from the restored Fields.
    m_master.Cancel();
    m_master.CancelUpdates();
    loadDetail();
}

void TSysView::deleteLine() {
    if (m_detail.Active() && !m_detail.IsEmpty()) m_detail.Delete();
}

bool TSysView::generateColumns(const QString& sql) {
    DataSet scratch;
    scratch.setLockType(ltReadOnly);
    // The appended condition makes the statement return no rows, so only its result structure is
    // read.
    if (!scratch.open(m_conn, sql + QStringLiteral(" where 1<>1"))) {
        ShowMsgCaption(QStringLiteral("SQL语句有语法错!"), QStringLiteral("提示"), MsgKind::Info);
        return false;
    }
    ViewColumns columns;
    for (int i = 0; i < scratch.FieldCount(); ++i) {
        const QString name = spelledAsInStatement(sql, scratch.Fields(i).FieldName());
        // Each column takes its name as its title, with the default width (0) and visible, and is
        // neither read-only, fixed nor key.
        columns << ViewColumn{name, name, 0, false, true, false, false};
    }
    const QString id =
        m_master.Active() ? m_master.FieldByName(QStringLiteral("VTableID")).AsString() : QString();
    return viewColumnsToDataSet(id, columns, m_detail);
}

bool TSysView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sql) {
        // Text loaded from the data set while another view is shown also raises textChanged.
        // Clearing the flag on focus-in means only typing during this visit leads to the question.
        if (event->type() == QEvent::FocusIn) m_sqlChanged = false;
        if (event->type() == QEvent::FocusOut && m_sqlChanged) {
            m_sqlChanged = false;
            if (Ask(QStringLiteral("是否自动生成明细？"))) generateColumns(m_sql->toPlainText());
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

} // namespace jxc
