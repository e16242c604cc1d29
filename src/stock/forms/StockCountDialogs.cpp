/*
 * Dialogs used around a stock count. TfrmSelectCheck picks the store and an optional goods type,
 * and refuses OK until a store is chosen. TfrmOptionsChk asks for one choice among radio buttons;
 * its two subclasses fix the wording and options. TfrmStockList shows count rows read-only.
 * addButtons wires only Cancel, so each dialog connects OK to its own check, which accepts only
 * when that check passes.
 */
#include "StockCountDialogs.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "framework/forms/DBGrid.h"
#include "masterdata/forms/TypeTreeForms.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>
#include <QVBoxLayout>

namespace jxc {

namespace {

// OK and Cancel at the bottom right of a dialog. Cancel has no letter of its own: Alt+C is the forms'
// column settings, and Esc cancels.
QPushButton* addButtons(QDialog* dialog, QVBoxLayout* box, const QString& cancelCaption = QStringLiteral("取消")) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK also takes Enter in the dialog, which goes through the same check.
    ok->setDefault(true);
    auto* cancel = new QPushButton(cancelCaption, dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Only Cancel is wired here; the caller connects the returned OK to its own handler.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    box->addLayout(row);
    return ok;
}

} // namespace

TfrmSelectCheck::TfrmSelectCheck(Connection& conn, QWidget* parent) : TfrmDialogBase(parent), m_conn(conn) {
    setObjectName(QStringLiteral("TfrmSelectCheck"));
    setWindowTitle(QStringLiteral("选择盘点仓库和商品"));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_store = new QComboBox(this);
    m_store->setObjectName(QStringLiteral("lkcmbStore"));
    // The blank first item has null data, so storeId() reads 0 until a store is picked.
    m_store->addItem(QString(), QVariant());
    // Stores are listed in Code order, each showing Name and carrying StoreId as its item data.
    conn.readQuery(QStringLiteral("select StoreId,Name from B_Store order by Code"), {}, [&](QSqlQuery& q) {
        while (q.next())
            m_store->addItem(q.value(1).toString(), q.value(0));
        return true;
    });
    form->addRow(QStringLiteral("盘点仓库："), m_store);
    m_typeName = new QLineEdit(this);
    m_typeName->setObjectName(QStringLiteral("edtGoodsTypeName"));
    // The name is read-only so a type comes only through the picker or setGoodsType; empty text
    // means no type.
    m_typeName->setReadOnly(true);
    QAction* pick = m_typeName->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                          QLineEdit::TrailingPosition);
    pick->setText(QStringLiteral("…"));
    connect(pick, &QAction::triggered, this, &TfrmSelectCheck::pickGoodsType);
    form->addRow(QStringLiteral("货品类别："), m_typeName);
    box->addLayout(form);
    auto* note = new QLabel(QStringLiteral("说明：如果没有选择货品类别，则盘点该仓库的所有货品"), this);
    note->setWordWrap(true);
    box->addWidget(note);
    m_ok = addButtons(this, box);
    connect(m_ok, &QPushButton::clicked, this, &TfrmSelectCheck::btnOKClick);
}

void TfrmSelectCheck::pickGoodsType() {
    QString code;
    QString name;
    // When the picker returns false, the earlier choice is kept.
    if (PickTypeCode(this, m_conn, TypeTreeKind::Goods, code, name)) setGoodsType(code, name);
}

void TfrmSelectCheck::setGoodsType(const QString& code, const QString& name) {
    m_typeCode = code;
    m_typeName->setText(name);
}

void TfrmSelectCheck::btnOKClick() {
    // A store id of 0, as the blank item gives, is refused with a message and the dialog stays
    // open.
    if (storeId() == 0) {
        ShowMsg(QStringLiteral("请选择要盘点的仓库！"));
        return;
    }
    // m_picked is set only on this path, so Cancel or Esc leaves it false.
    m_picked = true;
    accept();
}

int TfrmSelectCheck::storeId() const {
    return m_store->currentData().toInt();
}

QString TfrmSelectCheck::storeName() const {
    return m_store->currentText();
}

QString TfrmSelectCheck::typeCode() const {
    // The stored code counts only while a name shows: setGoodsType("01", "") makes typeCode()
    // empty.
    return m_typeName->text().isEmpty() ? QString() : m_typeCode;
}

TfrmOptionsChk::TfrmOptionsChk(const QString& text, const QString& groupTitle, const QStringList& options,
                               QWidget* parent)
    : TfrmDialogBase(parent) {
    setWindowTitle(QStringLiteral("选择操作方式"));
    auto* box = new QVBoxLayout(this);
    // The leading label is added only when text is given.
    if (!text.isEmpty()) box->addWidget(new QLabel(text, this));
    auto* group = new QGroupBox(groupTitle, this);
    group->setObjectName(QStringLiteral("rgrpCheckOptions"));
    auto* groupBox = new QVBoxLayout(group);
    m_group = new QButtonGroup(this);
    for (int i = 0; i < options.size(); ++i) {
        auto* radio = new QRadioButton(options.at(i), group);
        // Each button's id is its index, so checkedId() gives the option's position, or -1 while
        // none is ticked.
        m_group->addButton(radio, i);
        groupBox->addWidget(radio);
    }
    box->addWidget(group);
    QPushButton* ok = addButtons(this, box);
    connect(ok, &QPushButton::clicked, this, &TfrmOptionsChk::btnOKClick);
}

void TfrmOptionsChk::choose(int index) {
    // An index with no button finds null and changes nothing.
    if (QAbstractButton* b = m_group->button(index)) b->setChecked(true);
}

void TfrmOptionsChk::btnOKClick() {
    // OK with nothing ticked would look like a choice made and do nothing: ask for one instead.
    if (m_group->checkedId() < 0) {
        ShowMsg(QStringLiteral("请选择操作方式！"));
        return;
    }
    // m_result is written only here, so it stays -1 when the dialog is cancelled.
    m_result = m_group->checkedId();
    accept();
}

TfrmOptionsA_Chk::TfrmOptionsA_Chk(QWidget* parent)
    : TfrmOptionsChk(QStringLiteral("该货品已有盘点记录，请选择操作方式："), QString(),
                     {QStringLiteral("累加原来的盘点数量"), QStringLiteral("覆盖原来的盘点数量")}, parent) {
    setObjectName(QStringLiteral("TfrmOptionsA_Chk"));
}

TfrmOptionsB_Chk::TfrmOptionsB_Chk(QWidget* parent)
    : TfrmOptionsChk(QString(), QStringLiteral("盘点方式选择"),
                     {QStringLiteral("商品部分盘点（没有盘到的商品库存保持不变）"),
                      QStringLiteral("商品全部盘点（没有盘到的商品库存清零）")},
                     parent) {
    setObjectName(QStringLiteral("TfrmOptionsB_Chk"));
}

TfrmStockList::TfrmStockList(const QString& caption, DataSet& rows, QWidget* parent) : TfrmDialogBase(parent) {
    setObjectName(QStringLiteral("TfrmStockList"));
    setWindowTitle(caption);
    auto* box = new QVBoxLayout(this);
    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("grdStock"));
    m_grid->setDataSet(&rows);
    ViewColumns columns;
    const struct {
        const char* field;
        const char* title;
        int width;
        bool visible;
    } layout[] = {{"Code", "货品代码", 80, true},       {"BarCode", "条形码", 100, true},
                  {"Name", "货品名称", 140, true},      {"Model", "型号规格", 80, false},
                  {"Unit1", "单位", 40, true},          {"AccountQty", "库存数量", 70, true},
                  {"RealQty", "盘点数量", 70, true},    {"Quantity", "盈亏数量", 70, true},
                  {"CPrice", "成本价", 70, true},       {"Amount", "金额", 80, true}};
    for (const auto& c : layout) {
        // A column is made only for fields the rows have, so e.g. rows without RealQty get no
        // count column; Model is added but hidden.
        if (!rows.FindField(QLatin1String(c.field))) continue;
        ViewColumn column;
        column.fieldName = QLatin1String(c.field);
        column.title = QString::fromUtf8(c.title);
        column.width = c.width;
        column.readOnly = true;
        column.visible = c.visible;
        columns << column;
    }
    // Unlike the cost bills, these formats show cost and amount figures without masking.
    if (Field* f = rows.FindField(QStringLiteral("CPrice"))) f->setDisplayFormat(QStringLiteral("0.#####"));
    if (Field* f = rows.FindField(QStringLiteral("Amount"))) f->setDisplayFormat(QStringLiteral("0.##"));
    m_grid->setColumns(columns);
    m_grid->setReadOnly(true);
    box->addWidget(m_grid);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("btnExit"));
    // Exit closes the dialog by accepting it; nothing is saved from the list.
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(quit);
    box->addLayout(row);
    resize(760, 420);
}

} // namespace jxc
