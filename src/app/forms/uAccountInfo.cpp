/*
 * Edits the open set's parameters on two tabs. Each edit and check box is bound to a field of
 * m_params through a FieldLink, while the price rule's radio group and the POS box are handled by
 * hand. InitForm opens the parameters for the working set id together with the POS flag.
 * btnOKClick commits every link, saves the parameters and the POS flag together, and closes. The
 * price rule is stored in the GetPrice field as the radio button's id, from 1 to 3.
 */
#include "uAccountInfo.h"

#include "db/AccountParams.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "db/forms/FieldLink.h"
#include "framework/forms/ButtonRow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {
const QString kGetPrice = QStringLiteral("GetPrice");
}

TfrmAccountInfo::TfrmAccountInfo(QWidget* parent) : TfrmDialogBase(parent) {
    setWindowTitle(QStringLiteral("帐套参数"));
    setModuleCode(QStringLiteral("frmAccountInfo"));
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    pages->addTab(buildCompanyPage(), QStringLiteral("公司信息"));
    pages->addTab(buildParamsPage(), QStringLiteral("帐套参数"));
    layout->addWidget(pages);

    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    layout->addLayout(buttonRow({btnOK, btnCancel}));

    connect(btnOK, &QPushButton::clicked, this, &TfrmAccountInfo::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAccountInfo::btnCancelClick);
    connect(chkIsPos, &QCheckBox::toggled, this, &TfrmAccountInfo::chkIsPosClick);
    connect(DBRadioGroup1, &QButtonGroup::idClicked, this, &TfrmAccountInfo::getPriceChosen);
}

TfrmAccountInfo::~TfrmAccountInfo() = default;

QWidget* TfrmAccountInfo::buildCompanyPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // The link is not kept in a member; btnOKClick reaches it again through findChildren.
    auto edit = [&](QLineEdit*& e, const char* name, const QString& label, const QString& field) {
        e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(280);
        new FieldLink(&m_params, field, e);
        form->addRow(label, e);
    };
    edit(edtCorpName, "edtCorpName", QStringLiteral("公司名称："), QStringLiteral("CorpName"));
    edit(Address, "Address", QStringLiteral("公司地址："), QStringLiteral("Address"));
    edit(LawMan, "LawMan", QStringLiteral("法人代表："), QStringLiteral("LawPerson"));
    edit(BankName, "BankName", QStringLiteral("开户银行："), QStringLiteral("Bank"));
    edit(BankNo, "BankNo", QStringLiteral("银行帐号："), QStringLiteral("BankID"));
    edit(Tel, "Tel", QStringLiteral("电话："), QStringLiteral("Tel"));
    edit(TaxNo, "TaxNo", QStringLiteral("税号："), QStringLiteral("TaxNo"));
    dbeTaxRate = new QLineEdit(page);
    dbeTaxRate->setObjectName(QStringLiteral("dbeTaxRate"));
    // The rate accepts 0 to 100 with up to four decimals, and the "%" label beside it marks it as
    // a percentage.
    dbeTaxRate->setValidator(new QDoubleValidator(0, 100, 4, dbeTaxRate));
    new FieldLink(&m_params, QStringLiteral("TaxRate"), dbeTaxRate);
    auto* taxRow = new QHBoxLayout;
    taxRow->addWidget(dbeTaxRate, 1);
    taxRow->addWidget(new QLabel(QStringLiteral("%"), page));
    form->addRow(QStringLiteral("税率："), taxRow);
    return page;
}

QWidget* TfrmAccountInfo::buildParamsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto check = [&](QCheckBox*& c, const char* name, const QString& text, const QString& field) {
        c = new QCheckBox(text, page);
        c->setObjectName(QString::fromLatin1(name));
        // An empty field name gives an unbound check box; chkIsPos uses this because its value is
        // not a field of m_params.
        if (!field.isEmpty()) new FieldLink(&m_params, field, c);
    };
    check(dbchkPreview, "dbchkPreview", QStringLiteral("打印前预览"), QStringLiteral("PreView"));
    layout->addWidget(dbchkPreview);

    auto* group = new QGroupBox(QStringLiteral("销售价的取价规则"), page);
    auto* rules = new QVBoxLayout(group);
    DBRadioGroup1 = new QButtonGroup(group);
    const QStringList items = {QStringLiteral("客户的最近销售价"), QStringLiteral("按客户的售价级别"),
                               QStringLiteral("成本价乘以系数A")};
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items.at(i), group);
        // Ids start at 1 so that they equal the stored rule: the first item is 1 and the third is
        // 3, and a stored 0 matches no button.
        DBRadioGroup1->addButton(radio, i + 1);
        // Only the last item gets its own row with the coefficient edit after it: with three
        // items, ids 1 and 2 are added directly and id 3 gets the row.
        if (i + 1 < items.size()) {
            rules->addWidget(radio);
            continue;
        }
        auto* row = new QHBoxLayout;
        row->addWidget(radio);
        row->addWidget(new QLabel(QStringLiteral("A="), group));
        CRate = new QLineEdit(group);
        CRate->setObjectName(QStringLiteral("CRate"));
        CRate->setMaximumWidth(80);
        // The coefficient accepts 0 to 1e6 with up to four decimals.
        CRate->setValidator(new QDoubleValidator(0, 1e6, 4, CRate));
        new FieldLink(&m_params, QStringLiteral("CPriceRate"), CRate);
        row->addWidget(CRate);
        row->addStretch();
        rules->addLayout(row);
    }
    layout->addWidget(group);

    check(dbchkNegStock, "dbchkNegStock", QStringLiteral("允许负库存"), QStringLiteral("NegStock"));
    check(dbchkBuyDispCPrice, "dbchkBuyDispCPrice", QStringLiteral("开进货单时显示成本价"),
          QStringLiteral("BuyDispCPrice"));
    check(dbchkSeleStore, "dbchkSeleStore", QStringLiteral("POS机可以选择仓库"), QStringLiteral("SeleStore"));
    check(chkIsPos, "chkIsPos", QStringLiteral("该帐套为POS帐套"), QString());
    for (QWidget* w : {dbchkNegStock, dbchkBuyDispCPrice, dbchkSeleStore, chkIsPos})
        layout->addWidget(w);
    layout->addStretch();
    return page;
}

void TfrmAccountInfo::InitForm() {
    TfrmDialogBase::InitForm();
    Connection* conn = connection();
    // Without a right or a connection the form stays unfilled, and OK then rejects because
    // m_params is not active.
    if (noRight() || !conn) return;
    bool isPos = false;
    if (!OpenAccountParams(*conn, workingState().accSetId, m_params, &isPos)) {
        ShowMsg(QStringLiteral("读取帐套参数失败！原因：") +
                (m_params.errorText().isEmpty() ? conn->lastError().description : m_params.errorText()));
        return;
    }
    {
        // Showing the stored value is not the user ticking the box: the POS rule is not run.
        const QSignalBlocker block(chkIsPos);
        chkIsPos->setChecked(isPos);
    }
    // The radio group has no FieldLink, so it is set from GetPrice by hand once the parameters are
    // open.
    showGetPrice();
}

void TfrmAccountInfo::showGetPrice() {
    const int rule = m_params.FieldValues(kGetPrice).toInt();
    if (QAbstractButton* b = DBRadioGroup1->button(rule)) {
        b->setChecked(true);
        return;
    }
    // No rule stored: no item is chosen.
    DBRadioGroup1->setExclusive(false);
    for (QAbstractButton* b : DBRadioGroup1->buttons())
        b->setChecked(false);
    DBRadioGroup1->setExclusive(true);
}

void TfrmAccountInfo::getPriceChosen(int rule) {
    // Clicks are ignored before the parameters are open, or when they have no row.
    if (!m_params.Active() || m_params.IsEmpty()) return;
    // Edit is called only from browse, so a record that is already being edited keeps its pending
    // changes.
    if (m_params.State() == DataSetState::Browse) m_params.Edit();
    // If the field refuses the value, the buttons are reset to the stored rule so that the display
    // matches m_params.
    if (!m_params.setFieldValues(kGetPrice, rule)) showGetPrice();
}

void TfrmAccountInfo::chkIsPosClick(bool ticked) {
    Connection* conn = connection();
    if (!conn) return;
    if (!ticked) {
        // Unticking needs no check; only the warning is shown.
        WarnPosSetCleared();
        return;
    }
    // The tick stays only when MayBecomePosSet allows the working set to become a POS set.
    if (MayBecomePosSet(*conn, workingState().accSetId)) return;
    // Unticked without running the rule again (and without the warning of unticking).
    const QSignalBlocker block(chkIsPos);
    chkIsPos->setChecked(false);
}

void TfrmAccountInfo::btnOKClick() {
    Connection* conn = connection();
    // Without a connection or open parameters there is nothing to save, so the dialog is rejected.
    if (!conn || !m_params.Active()) {
        reject();
        return;
    }
    // Input still in an edit is written first; a value the field refuses has been told and is corrected here.
    for (FieldLink* link : findChildren<FieldLink*>())
        if (!link->commit()) return;
    // The POS flag is passed separately because it is not a field of m_params.
    const bool saved = SaveAccountParams(*conn, workingState().accSetId, m_params, chkIsPos->isChecked());
    // Closed in every case; a failure has been told.
    done(saved ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmAccountInfo::btnCancelClick() {
    reject();
}

} // namespace jxc
