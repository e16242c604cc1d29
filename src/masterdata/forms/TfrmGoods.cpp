#include "TfrmGoods.h"

#include "TypeTreeForms.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/FormRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

namespace jxc {

namespace {

const QString kScaleExportForm = QStringLiteral("TfrmExportToEText");
// A number format whose every section is the literal: the figure is never shown.
const QString kMaskedFormat = QStringLiteral("\"******\";\"******\";\"******\"");
const QString kCostFormat = QStringLiteral("0.#####");

bool isEditing(const DataSet& ds) {
    return ds.State() == DataSetState::Edit || ds.State() == DataSetState::Insert;
}

} // namespace

TfrmGoods::TfrmGoods(QWidget* parent) : TfrmBaseDataBase(parent) {
    m_gridEditBox = new QCheckBox(QStringLiteral("在表格中录入"), this);
    m_gridEditBox->setObjectName(QStringLiteral("chkGridEdit"));
    tlbFunction()->addSeparator();
    tlbFunction()->addWidget(m_gridEditBox);
    connect(m_gridEditBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on == m_gridEdit) return;
        if (!setGridEdit(on)) {
            const QSignalBlocker block(m_gridEditBox);
            m_gridEditBox->setChecked(m_gridEdit);
        }
    });
    tbAA()->setText(QStringLiteral("电子秤"));
    connect(tbAA(), &QToolButton::clicked, this, &TfrmGoods::openScaleExport);
    gdBaseData()->installEventFilter(this);
    connect(gdBaseData(), &DBGrid::editButtonClicked, this, [this](const QString& field, int row) {
        if (field.compare(typeColumn(), Qt::CaseInsensitive) != 0) return;
        // Moving to another row writes the one being entered; the same row stays as it is.
        if (row >= 0 && row != qryBaseData().currentRow()) qryBaseData().setCurrentRow(row);
        pickType();
    });
}

TfrmGoods::~TfrmGoods() {
    m_entry.reset();
}

void TfrmGoods::InitForm() {
    if (connection()) m_costVisible = CanSeeCostPrice(*connection());
    TfrmBaseDataBase::InitForm();
    if (noRight()) return;
    const QAction* acNew = action(QStringLiteral("acNew"));
    const QAction* acEdit = action(QStringLiteral("acEdit"));
    m_gridEditBox->setEnabled((acNew && acNew->isEnabled()) || (acEdit && acEdit->isEnabled()));
    // The scale export lives in its own module; the button shows only where it is built in.
    spareAction()->setVisible(FormRegistry::instance().contains(kScaleExportForm));
}

void TfrmGoods::afterListOpen() {
    DataSet& q = qryBaseData();
    if (Field* cost = q.FindField(QStringLiteral("CPrice")))
        cost->setDisplayFormat(m_costVisible ? kCostFormat : kMaskedFormat);
}

// The list in code order; the statement's master table is aliased a.
QString TfrmGoods::listOrder() const {
    return QStringLiteral(" order by a.Code");
}

void TfrmGoods::applyColumns() {
    DBGrid* grid = gdBaseData();
    if (!m_gridEdit) {
        grid->setEditButton(typeColumn(), false);
        grid->setColumns(m_listColumns);
        grid->setEnterMovesLikeTab(false);
        grid->setReadOnly(true);
        return;
    }
    ViewColumns columns;
    bool fullName = false;
    for (ViewColumn c : std::as_const(m_listColumns)) {
        fullName = fullName || c.fieldName.compare(QLatin1String("FullName"), Qt::CaseInsensitive) == 0;
        const bool type = c.fieldName.compare(typeColumn(), Qt::CaseInsensitive) == 0;
        const bool key = c.fieldName.compare(KeyField, Qt::CaseInsensitive) == 0;
        const bool cost = c.fieldName.compare(QLatin1String("CPrice"), Qt::CaseInsensitive) == 0;
        c.readOnly = type || key || (cost && !m_costVisible);
        columns.append(c);
        // The full name is entered here only: it joins the grid beside the short name.
        if (!fullName && c.fieldName.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
            columns.append(ViewColumn{QStringLiteral("FullName"), QStringLiteral("货品全称"), 140});
            fullName = true;
        }
    }
    grid->setColumns(columns);
    grid->setEditButton(typeColumn(), true);
    grid->setEnterMovesLikeTab(true);
    grid->setReadOnly(false);
}

bool TfrmGoods::setGridEdit(bool on) {
    if (on == m_gridEdit) return true;
    if (!connection() || ListSql.isEmpty()) return false;
    DataSet& q = qryBaseData();
    if (isEditing(q) && !q.Post()) return false;
    if (on) {
        // The layout as the user has it now (the column dialog may have changed it) comes back after.
        m_listColumns = gdBaseData()->columns();
        q.setUpdateTable(QStringLiteral("B_Goods"));
        q.setKeyFields({KeyField});
        m_entry = std::make_unique<GoodsGridEntry>(*connection());
        m_entry->attach(q);
    } else {
        m_entry.reset();
    }
    setListLock(on ? ltOptimistic : ltReadOnly);
    m_gridEdit = on;
    // While entering, Esc belongs to the grid (it drops a row's changes): leaving the form by Esc would
    // write them. "退出" still closes.
    if (QAction* close = action(QStringLiteral("acClose"))) {
        if (on) m_closeKey = close->shortcut();
        close->setShortcut(on ? QKeySequence() : m_closeKey);
    }
    if (!OpenList()) {
        ShowMsgCaption(QStringLiteral("数据字典中的SQL语句有语法错误！ "), QStringLiteral("错误"),
                       MsgKind::Warning);
    }
    applyColumns();
    if (on) q.Last();
    {
        const QSignalBlocker block(m_gridEditBox);
        m_gridEditBox->setChecked(on);
    }
    return true;
}

bool TfrmGoods::appendRow() {
    DataSet& q = qryBaseData();
    if (!m_gridEdit || !q.Active()) return false;
    if (isEditing(q) && !q.Post()) return false;
    if (!q.Append()) return false;
    DBGrid* grid = gdBaseData();
    const int column = grid->columnOfField(QStringLiteral("Code"));
    if (column >= 0) grid->setCurrentIndex(grid->model()->index(q.currentRow(), column));
    return true;
}

bool TfrmGoods::pickType() {
    DataSet& q = qryBaseData();
    if (!m_gridEdit || !connection() || !q.Active() || q.IsEmpty()) return false;
    const int row = gdBaseData()->currentDataRow();
    if (row >= 0 && !isEditing(q)) q.setCurrentRow(row);
    QString code, name;
    if (!PickTypeCode(this, *connection(), TypeTreeKind::Goods, code, name)) return false;
    if (!isEditing(q) && !q.Edit()) return false;
    q.FieldByName(QStringLiteral("TypeCode")).setValue(code);
    if (Field* shown = q.FindField(typeColumn())) shown->setValue(name);
    return true;
}

bool TfrmGoods::typeColumnIsCurrent() const {
    const DBGrid* grid = gdBaseData();
    return grid->fieldOfColumn(grid->currentIndex().column()).compare(typeColumn(), Qt::CaseInsensitive) == 0;
}

bool TfrmGoods::eventFilter(QObject* watched, QEvent* event) {
    // Keys reach the grid itself when no cell editor has the focus.
    const QWidget* focus = QApplication::focusWidget();
    const bool cellEditing = focus && focus != gdBaseData() && gdBaseData()->isAncestorOf(focus);
    if (watched == gdBaseData() && m_gridEdit && event->type() == QEvent::KeyPress && !cellEditing) {
        const auto* key = static_cast<QKeyEvent*>(event);
        DataSet& q = qryBaseData();
        // Esc drops the changes of the row being entered, as grids do.
        if (key->key() == Qt::Key_Escape && isEditing(q)) {
            q.Cancel();
            return true;
        }
        if (key->key() == Qt::Key_Space && typeColumnIsCurrent()) {
            pickType();
            return true;
        }
        if (key->key() == Qt::Key_Insert ||
            (key->key() == Qt::Key_Down &&
             (q.IsEmpty() || gdBaseData()->currentDataRow() == q.RecordCount() - 1))) {
            appendRow();
            return true;
        }
    }
    return TfrmBaseDataBase::eventFilter(watched, event);
}

void TfrmGoods::gdBaseDataDblClick() {
    if (m_gridEdit && typeColumnIsCurrent()) {
        pickType();
        return;
    }
    TfrmBaseDataBase::gdBaseDataDblClick();
}

void TfrmGoods::acDelExecute() {
    DataSet& q = qryBaseData();
    if (!connection() || !q.Active() || q.IsEmpty()) return;
    // A row of the grid entry not yet written has nothing to delete in the database.
    if (q.State() == DataSetState::Insert) {
        q.Cancel();
        return;
    }
    if (isEditing(q)) q.Cancel();
    const QVariant key = currentKey();
    if (key.isNull()) return;
    const DeleteOutcome outcome = DeleteGoods(*connection(), key, moduleName());
    if (outcome == DeleteOutcome::Declined) return;
    reopenAfterDelete();
}

void TfrmGoods::acSaveColumnSetExecute() {
    if (m_gridEdit) {
        ShowMsg(QStringLiteral("表格录入状态不能保存界面！"));
        return;
    }
    TfrmBaseDataBase::acSaveColumnSetExecute();
}

void TfrmGoods::done(int result) {
    DataSet& q = qryBaseData();
    if (isEditing(q) && !q.Post()) q.Cancel();
    TfrmBaseDataBase::done(result);
}

void TfrmGoods::openScaleExport() {
    if (!connection()) return;
    TfrmCommonBase* form = FormRegistry::instance().create(kScaleExportForm, this);
    if (!form) return;
    // The export lists the goods of the list's condition.
    form->setProperty("Condition", Condition);
    form->AssignConnection(connection());
    form->exec();
    delete form;
}

} // namespace jxc
