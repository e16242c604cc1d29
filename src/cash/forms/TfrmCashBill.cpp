/*
 * Builds the expense and other income forms on a shared base. addCashHeadTail puts the cheque
 * number, employee lookup and memo on one head row; the transfer form uses it too. The base
 * constructor lays out payment method, account and a read-only amount on row 1. It wires the type
 * column so that an edit-button click, a double click or the space key all lead to pickLineType,
 * which opens the type tree and writes the pick through SetLineIEType. The two subclasses only
 * pass their kind, direction, title and list class.
 */
#include "TfrmCashBill.h"

#include "CashTemplates.h"

#include "bills/engine/CashKinds.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "cash/CashBillRules.h"
#include "masterdata/forms/TypeTreeForms.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

namespace jxc {

CashHeadTail addCashHeadTail(TfrmBill& form, int row) {
    CashHeadTail tail;
    tail.checkNo = new QLineEdit(&form);
    tail.checkNo->setObjectName(QStringLiteral("dbeCheckNo"));
    form.addHeadEditor(QStringLiteral("票　　号："), tail.checkNo, QStringLiteral("CheckNo"), row, 0);
    tail.employ = form.addLookupEditor(QStringLiteral("经 手 人："), 9, QStringLiteral("EmployName"), row, 1);
    tail.employ->setObjectName(QStringLiteral("dbeExeManName"));
    // Ctrl+Z triggers the employee lookup's button. With Qt::WidgetShortcut it fires only while
    // that button has focus.
    tail.employ->editButton()->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    tail.employ->editButton()->setShortcutContext(Qt::WidgetShortcut);
    tail.memo = new QLineEdit(&form);
    tail.memo->setObjectName(QStringLiteral("dbeMemo"));
    form.addHeadEditor(QStringLiteral("备　　注："), tail.memo, QStringLiteral("Memo"), row, 2);
    return tail;
}

TfrmCashBill::TfrmCashBill(const BillKind& kind, bool income, const QString& title, const QString& listClass,
                           QWidget* parent)
    : TfrmBill(kind, parent), m_listClass(listClass) {
    Label3()->setText(title);
    const CashHeadCaptions captions = cashHeadCaptions(income);
    // Row 1 holds payment method, account and amount in columns 0 to 2. The captions switch
    // between 收款 and 付款 with income.
    m_payType = addLookupEditor(captions.payType, 5, QStringLiteral("PayTypeName"), 1, 0);
    m_bank = addLookupEditor(captions.bank, 6, QStringLiteral("BankName"), 1, 1);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("dbeAmount"));
    addHeadEditor(captions.amount, m_amount, QStringLiteral("Amount"), 1, 2);
    const CashHeadTail tail = addCashHeadTail(*this, 2);
    m_checkNo = tail.checkNo;
    m_employ = tail.employ;
    m_memo = tail.memo;
    // The amount is left out of the tab order because every SetBillState call disables it.
    setHeadTabOrder({m_payType, m_bank, m_checkNo, m_employ, m_memo});
    action(QStringLiteral("acMakeRed"))->setVisible(false);

    // The goods-code column gets no edit button. The type-name column gets one, whose click opens
    // the type picker for the clicked row.
    gdDetail()->setEditButton(QStringLiteral("Code"), false);
    gdDetail()->setEditButton(QStringLiteral("IETypeName"));
    // The lambda's field check keeps edit buttons of other columns from opening the type picker.
    connect(gdDetail(), &DBGrid::editButtonClicked, this, [this](const QString& field, int row) {
        if (isTypeColumn(field)) pickLineType(row);
    });
}

bool TfrmCashBill::isTypeColumn(const QString& fieldName) {
    // The comparison ignores case, so the grid may report the field as "ietypename" or any other
    // casing.
    return fieldName.compare(QStringLiteral("IETypeName"), Qt::CaseInsensitive) == 0;
}

void TfrmCashBill::acNewExecute() {
    TfrmBill::acNewExecute();
    m_payType->setFocus();
}

void TfrmCashBill::SetBillState(BillState state) {
    TfrmBill::SetBillState(state);
    // The head's amount is the lines' total: never typed.
    m_amount->setEnabled(false);
}

void TfrmCashBill::SetupFooter() {
    gdDetail()->clearFooter();
    gdDetail()->setFooterText(QStringLiteral("IETypeName"), QStringLiteral("合计"));
    gdDetail()->setFooterSum(QStringLiteral("Amount"));
}

bool TfrmCashBill::pickLineType(int row) {
    BillDocument* doc = document();
    // Returns false without a bill, on a read-only grid, for a negative row, or when the row
    // cannot be made current. The row must be current because SetLineIEType writes whichever line
    // is current.
    if (!doc || gdDetail()->isReadOnly() || row < 0 || !doc->lines().setCurrentRow(row)) return false;
    QString code;
    QString name;
    // When the picker returns false, the line is left unchanged and false is returned.
    if (!PickTypeCode(this, doc->connection(), TypeTreeKind::IE, code, name)) return false;
    return SetLineIEType(*doc, code, name);
}

void TfrmCashBill::gdDetailDblClick(int row, const QString& fieldName) {
    if (isTypeColumn(fieldName)) pickLineType(row);
}

bool TfrmCashBill::eventFilter(QObject* watched, QEvent* event) {
    // Space on a type cell of an editable grid opens the picker and is consumed, returning true.
    // Every other event, including Space on other columns or on a read-only grid, goes to the base
    // filter.
    if (watched == gdDetail() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QModelIndex cur = gdDetail()->currentIndex();
        if (cur.isValid() && isTypeColumn(gdDetail()->fieldOfColumn(cur.column())) &&
            !gdDetail()->isReadOnly()) {
            pickLineType(gdDetail()->currentDataRow());
            return true;
        }
    }
    return TfrmBill::eventFilter(watched, event);
}

void TfrmCashBill::acSearchExecute() {
    BillDocument* doc = document();
    if (!doc || billState() != BillState::Browse) return;
    // The search uses the list class given at construction, such as "TfrmExpenseBillList", and
    // keeps m_condition between searches.
    const QString number = SearchBills(this, doc->connection(), m_listClass, m_condition);
    if (!number.isEmpty()) showBill(number);
}

printing::BillTemplateSpec TfrmCashBill::billTemplateSpec() const {
    return cashTemplateSpec(billKind().moduleCode);
}

// Passes income as false, giving the 付款 captions. TfrmIncome below passes true for 收款.
TfrmExpense::TfrmExpense(QWidget* parent)
    : TfrmCashBill(expenseKind(), false, QStringLiteral("费 用 单"), QStringLiteral("TfrmExpenseBillList"),
                   parent) {
    setObjectName(QStringLiteral("TfrmExpense"));
}

TfrmIncome::TfrmIncome(QWidget* parent)
    : TfrmCashBill(incomeKind(), true, QStringLiteral("其它收入"), QStringLiteral("TfrmIncomeBillList"),
                   parent) {
    setObjectName(QStringLiteral("TfrmIncome"));
}

} // namespace jxc
