/*
 * Shows POS bills read only on the common bill form. The constructor adds seven read-only head
 * edits, each bound to a head column, and hides the entry actions. SetBillState disables those
 * actions again after every state change the base makes. Searching goes through the POS bill list,
 * and printing uses the POS template.
 */
#include "TfrmPosBill.h"

#include "PosTemplates.h"

#include "pos/PosBillKind.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

namespace {

// The actions of a bill being entered: a POS bill is never entered here.
const char* const kEntryActions[] = {"acNew", "acEdit", "acSave", "acCancel", "acDelLine", "acDel"};

} // namespace

TfrmPosBill::TfrmPosBill(QWidget* parent) : TfrmBillBase(posBillKind(), parent) {
    setObjectName(QStringLiteral("TfrmPosBill"));
    setWindowTitle(QStringLiteral("前台POS单"));
    Label3()->setText(QStringLiteral("前 台 P O S 单"));
    DetailViewID = QStringLiteral("frmPosDetail");
    NumberKind = QStringLiteral("PosBill");
    // BillNo keys both the head and the lines.
    MasterKeyField = DetailKeyField = QStringLiteral("BillNo");
    m_store = headEdit("dbeStoreName", QStringLiteral("仓  库："), QStringLiteral("StoreName"), 1, 0);
    m_exeMan = headEdit("dbeExeManName", QStringLiteral("业务员："), QStringLiteral("ExeManName"), 1, 1);
    m_classNo = headEdit("dbeClassNo", QStringLiteral("班次："), QStringLiteral("ClassNoName"), 1, 2);
    m_machine = headEdit("dbePosMachine", QStringLiteral("POS机："), QStringLiteral("PosMachineName"), 2, 0);
    m_amount = headEdit("dbeAmount", QStringLiteral("总 金 额："), QStringLiteral("Amount"), 2, 1);
    m_realAmount = headEdit("dbeRealAmount", QStringLiteral("应收金额："), QStringLiteral("RealAmount"), 2, 2);
    m_oAmount = headEdit("dbeOAmount", QStringLiteral("抹零金额："), QStringLiteral("OAmount"), 3, 0);
    // Five of the seven edits are also disabled; the store and salesman edits stay enabled but
    // read only.
    for (QLineEdit* e : {m_amount, m_classNo, m_machine, m_realAmount, m_oAmount}) e->setEnabled(false);
    for (const char* name : kEntryActions) action(QString::fromLatin1(name))->setVisible(false);
}

// Each edit is parented to the form and placed with its caption at the given row and column of the
// head, bound to the column.
QLineEdit* TfrmPosBill::headEdit(const char* name, const QString& caption, const QString& column, int row,
                                 int col) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    addHeadEditor(caption, edit, column, row, col);
    return edit;
}

void TfrmPosBill::SetBillState(BillState state) {
    // The base runs first, so whatever it enables for the new state is disabled again afterwards.
    TfrmBillBase::SetBillState(state);
    for (const char* name : kEntryActions) action(QString::fromLatin1(name))->setEnabled(false);
}

void TfrmPosBill::acSearchExecute() {
    BillDocument* doc = document();
    if (!doc) return;
    const QString number = SearchBills(this, doc->connection(), QStringLiteral("TfrmPosBillList"), m_condition);
    // An empty number means nothing was chosen, and the bill already shown stays.
    if (!number.isEmpty()) showBill(number);
}

printing::BillTemplateSpec TfrmPosBill::billTemplateSpec() const {
    return posBillTemplateSpec();
}

} // namespace jxc
