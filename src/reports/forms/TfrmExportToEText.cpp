/*
 * Opens a dialog that lists the goods matching the goods list's Condition, lets the operator drop
 * rows, and writes the rest as a file for the electronic scale model chosen in the combo. InitForm
 * opens m_list through ScaleExport::listSql and binds it to a read-only grid. btnDelClick removes
 * rows from m_list only. btnOKClick asks for a target file using the chosen model's filter and
 * extension, then exportTo hands m_list to ScaleExport::write and reports the outcome. Both
 * buttons do nothing useful until InitForm has opened the list, and each checks that the list is
 * active and not empty.
 */
#include "TfrmExportToEText.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/forms/ButtonRow.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/ExportFileDialog.h"
#include "masterdata/GoodsRules.h"
#include "reports/NumberFormat.h"
#include "reports/ScaleExport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Caption used for every informational and result message this dialog shows.
const QString kHint = QStringLiteral("提示");

} // namespace

// The grid and combo are created without a parent and become children of the dialog once the
// layout below adds them.
TfrmExportToEText::TfrmExportToEText(QWidget* parent)
    : TfrmDialogBase(parent), m_grid(new DBGrid), m_model(new QComboBox) {
    setObjectName(QStringLiteral("TfrmExportToEText"));
    setWindowTitle(QStringLiteral("导出电子秤文件格式"));
    // Rows deleted from the list are pending deletions that are never sent.
    m_list.setLockType(ltBatchOptimistic);

    auto* note = new QLabel(QStringLiteral(
        "说明：请先在货品资料中查找出电子秤货品，再进入该模块。不用导出的货品请删除。另外，货品编码为5位的货品才能"
        "导出到电子秤；电子秤货品的代码只能用数字编码。"));
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setMinimumSize(600, 300);
    // The grid is bound to m_list before the list is opened, so it fills in when InitForm opens
    // it; the destructor undoes this binding.
    m_grid->setDataSet(&m_list);
    m_model->setObjectName(QStringLiteral("cmbModel"));
    m_model->addItems(ScaleExport::modelNames());
    // The first model name is the default until the operator picks another.
    m_model->setCurrentIndex(0);

    QPushButton* del = dialogButton(QStringLiteral("删除行"), QStringLiteral("btnDel"));
    QPushButton* ok = dialogButton(QStringLiteral("导出"), QStringLiteral("btnOK"));
    QPushButton* cancel = dialogButton(QStringLiteral("退出"), QStringLiteral("btnCancel"));
    connect(del, &QPushButton::clicked, this, &TfrmExportToEText::btnDelClick);
    connect(ok, &QPushButton::clicked, this, &TfrmExportToEText::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(new QLabel(QStringLiteral("电子秤型号：")));
    modelRow->addWidget(m_model);
    modelRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_grid, 1);
    layout->addLayout(modelRow);
    layout->addLayout(buttonRow({ok, cancel}, {del}));
}

TfrmExportToEText::~TfrmExportToEText() {
    // m_list is a member and is destroyed right after this body, while the grid is a child widget
    // destroyed later by the base class. Unbinding here keeps the grid from holding a destroyed
    // data set.
    m_grid->setDataSet(nullptr);
}

void TfrmExportToEText::InitForm() {
    TfrmDialogBase::InitForm();
    // Without the right or a connection, the list stays closed, so btnOKClick only reports that
    // there is nothing to export.
    if (noRight() || !connection()) return;
    // A Condition assigned directly wins; the dynamic property set by the opener is read only when
    // the field is still empty.
    if (Condition.isEmpty()) Condition = property("Condition").toString();
    // On failure the error text is shown and the grid stays empty.
    if (!m_list.open(*connection(), ScaleExport::listSql(Condition))) {
        ShowMsg(m_list.errorText(), MsgKind::Error);
        return;
    }
    // The cost price is masked as in the goods list for an operator without the cost right.
    if (Field* cost = m_list.FindField(QStringLiteral("CPrice")))
        cost->setDisplayFormat(reports::costFormatFor(QStringLiteral("CPrice"), CanSeeCostPrice(*connection())));
    ViewColumns columns = {{QStringLiteral("Code"), QStringLiteral("货品代码"), 80, true},
                           {QStringLiteral("BarCode"), QStringLiteral("条形码"), 110, true},
                           {QStringLiteral("Name"), QStringLiteral("货品名称"), 160, true},
                           {QStringLiteral("Unit1"), QStringLiteral("单位"), 50, true},
                           {QStringLiteral("SPrice1"), QStringLiteral("销售价"), 70, true},
                           {QStringLiteral("CPrice"), QStringLiteral("成本价"), 70, true}};
    // Index 1 is the BarCode column; it is kept in the column set but hidden.
    columns[1].visible = false;
    m_grid->setColumns(columns);
}

void TfrmExportToEText::btnDelClick() {
    if (!m_list.Active() || m_list.IsEmpty()) return;
    // A negative row means the grid has no current data row; Delete then removes the data set's
    // own current row.
    const int row = m_grid->currentDataRow();
    if (row >= 0) m_list.setCurrentRow(row);
    m_list.Delete();
}

void TfrmExportToEText::btnOKClick() {
    if (!m_list.Active() || m_list.IsEmpty()) {
        ShowMsgCaption(QStringLiteral("没有可以导出的数据！"), kHint, MsgKind::Info);
        return;
    }
    // Toledo is only the starting value; modelByName is given it to set from the combo's text.
    ScaleModel model = ScaleModel::Toledo;
    ScaleExport::modelByName(m_model->currentText(), model);
    const ScaleModelInfo& info = ScaleExport::info(model);
    QFileDialog dialog(this, QStringLiteral("保存导出文件"), lastExportFolder(), info.filter);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(info.extension);
    // A cancelled dialog, or one that returns no file, ends here without remembering the folder.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is remembered before writing, so it is kept even if the write then fails.
    rememberExportFolder(path);
    // The result is ignored here because exportTo has already shown the message.
    exportTo(path);
}

// The model is read again from the combo, so exportTo also works when called directly with a path.
bool TfrmExportToEText::exportTo(const QString& path) {
    ScaleModel model = ScaleModel::Toledo;
    ScaleExport::modelByName(m_model->currentText(), model);
    QString why;
    const ScaleExportResult result = ScaleExport::write(model, m_list, path, &why);
    // Only WriteFailed is shown as an error; every other result is shown as information, and only
    // Written returns true.
    ShowMsgCaption(ScaleExport::resultMessage(result, why), kHint,
                   result == ScaleExportResult::WriteFailed ? MsgKind::Error : MsgKind::Info);
    return result == ScaleExportResult::Written;
}

} // namespace jxc
