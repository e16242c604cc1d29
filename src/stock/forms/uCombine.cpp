/*
 * Builds the assembly and disassembly bill form. The head holds the store, the finished goods and
 * their unit, cost price, quantity and amount, above a grid of component lines. InitForm picks the
 * bill kind from the module code and reads the cost right. It then creates an AssemblyBill that
 * applies the goods and quantity rules. The AssemblyBill calls back into the form to choose a
 * model, to refocus a refused quantity and to refresh after the goods change. Without the cost
 * right, masked copies replace the price and amount editors, and the cost fields get a masking
 * display format.
 */
#include "uCombine.h"

#include "AssemblyDialogs.h"
#include "ProductionTemplates.h"

#include "bills/engine/ProductionKinds.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/WorkingState.h"
#include "framework/Rights.h"
#include "stock/AssemblyBill.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace jxc {

namespace {

// This format is used for every cost field and for the amount's footer sum whenever costs are
// hidden.
const QString kMasked = QStringLiteral("\"******\";\"******\";\"******\"");

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

TfrmCombine::TfrmCombine(QWidget* parent)
    : TfrmProductionBill(assemblyKind(), QStringLiteral("组装单"), QStringLiteral("TfrmCombineBillList"),
                         true, parent) {
    setObjectName(QStringLiteral("TfrmCombine"));
    m_store = addLookupEditor(QStringLiteral("仓　　库："), 3, QStringLiteral("StoreName"), 0, 2);
    // Its edit button is connected below to dbeGoodsNameEditButtons0Click, which passes the typed
    // text to the rules.
    m_goods = new LookupEdit(0, pnlHead());
    m_goods->setObjectName(QStringLiteral("dbeGoodsName"));
    m_lblGoods = addHeadEditor(QStringLiteral("组装货品"), m_goods, QStringLiteral("Name"), 1, 0);
    m_lblGoods->setObjectName(QStringLiteral("lblGoods"));
    connect(m_goods, &LookupEdit::editButtonClicked, this, &TfrmCombine::dbeGoodsNameEditButtons0Click);
    m_unit = lineEdit(pnlHead(), "dbeUnit");
    addHeadEditor(QStringLiteral("单　　位："), m_unit, QStringLiteral("Unit1"), 1, 1);
    m_price = lineEdit(pnlHead(), "dbeCPrice");
    addHeadEditor(QStringLiteral("成本单价："), m_price, QStringLiteral("Price"), 1, 2);
    m_quantity = lineEdit(pnlHead(), "dbeQuantity");
    m_lblQuantity = addHeadEditor(QStringLiteral("组装数量"), m_quantity, QStringLiteral("Quantity"), 2, 0);
    m_lblQuantity->setObjectName(QStringLiteral("lblQuantity"));
    m_amount = lineEdit(pnlHead(), "dbeAmount");
    addHeadEditor(QStringLiteral("合计金额："), m_amount, QStringLiteral("Amount"), 2, 1);
    placeEmploy(QStringLiteral("经 手 人："), 2, 2);
    placeMemo(3, 0, 3);
    m_isCombine = new QCheckBox(QStringLiteral("组装货品"), pnlHead());
    m_isCombine->setObjectName(QStringLiteral("dbchIsCombine"));
    addHeadEditor(QString(), m_isCombine, QStringLiteral("IsCombine"), 3, 3);
    // The check box and its label stay hidden. The box only carries the bound IsCombine value, and
    // clicking it sets the captions again.
    m_isCombine->hide();
    if (QLabel* l = headLabel(m_isCombine)) l->hide();
    connect(m_isCombine, &QCheckBox::clicked, this, &TfrmCombine::dbchIsCombineClick);
    // The masks are placed at the price's head position (1, 2) and the amount's (2, 1).
    // applyCostFormats shows either the editor or the mask.
    m_priceMask = masked(m_price, 1, 2);
    m_amountMask = masked(m_amount, 2, 1);

    ppmBill()->addSeparator();
    m_adjust = ppmBill()->addAction(QStringLiteral("调整成品数量"), this, &TfrmCombine::N4Click);
    m_adjust->setObjectName(QStringLiteral("N4"));
    m_adjust->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
    // The action is also added to the form, so Alt+A works without opening the menu.
    addAction(m_adjust);
    setHeadTabOrder({m_store, m_goods, m_price, m_quantity, m_employ, m_memo});
}

TfrmCombine::~TfrmCombine() = default;

QLineEdit* TfrmCombine::masked(QLineEdit* editor, int row, int col) {
    auto* mask = new QLineEdit(QStringLiteral("******"), pnlHead());
    mask->setObjectName(editor->objectName() + QStringLiteral("Mask"));
    mask->setReadOnly(true);
    mask->hide();
    // col * 2 + 1 maps a head column to a grid column; for example, col 2 becomes grid column 5.
    headLayout()->addWidget(mask, row, col * 2 + 1);
    return mask;
}

void TfrmCombine::InitForm() {
    // Only the frmCombine module assembles; any other module gets the disassembly kind.
    const bool assembly = moduleCode() == QLatin1String("frmCombine");
    setBillKind(assembly ? assemblyKind() : disassemblyKind());
    // Both modules show the one table through the assembly's views.
    setViewId(QStringLiteral("frmCombine"));
    DetailViewID = QStringLiteral("frmCombineDetail");
    setCaptions(assembly);
    // The right is read before the base InitForm runs. Without a connection, m_costVisible keeps
    // its default of true.
    if (connection())
        m_costVisible = HasModuleRight(*connection(), workingState().operatorCode, QStringLiteral("Price"));
    TfrmProductionBill::InitForm();
    BillDocument* doc = document();
    if (!doc) return;
    // The form owns the rules through m_rules. They are created only after the base has set up the
    // document, and their callbacks capture this.
    m_rules = std::make_unique<AssemblyBill>(*doc);
    m_rules->setModelChooser(
        [this](DataSet& models) { return TfrmSelectCombineModel::choose(this, models); });
    m_rules->setQuantityRefused([this] { m_quantity->setFocus(); });
    m_rules->setGoodsChanged([this] {
        linesChanged();
        // SetBillState is applied again with the current state, so the component lock and the
        // delete-line action follow the new goods.
        SetBillState(billState());
    });
    // Both steps run once here for the head that is already open; dtsMasterAfterOpen repeats them
    // for each later open.
    m_rules->headOpened();
    applyCostFormats();
}

void TfrmCombine::setCaptions(bool assembly) {
    const QString title = assembly ? QStringLiteral("组装单") : QStringLiteral("拆卸单");
    setWindowTitle(title);
    Label3()->setText(title);
    m_lblGoods->setText(assembly ? QStringLiteral("组装货品") : QStringLiteral("拆卸货品"));
    m_lblQuantity->setText(assembly ? QStringLiteral("组装数量") : QStringLiteral("拆卸数量"));
}

void TfrmCombine::dbchIsCombineClick() {
    setCaptions(m_isCombine->isChecked());
}

void TfrmCombine::applyCostFormats() {
    m_price->setVisible(m_costVisible);
    m_amount->setVisible(m_costVisible);
    m_priceMask->setVisible(!m_costVisible);
    m_amountMask->setVisible(!m_costVisible);
    BillDocument* doc = document();
    if (!doc) return;
    // Head and line fields get their own precision. A field missing from its data set is skipped.
    const struct {
        DataSet* ds;
        const char* field;
        const char* format;
    } formats[] = {{&doc->head(), "Price", "0.######"},
                   {&doc->head(), "Amount", "0.00"},
                   {&doc->lines(), "Price", "0.#####"},
                   {&doc->lines(), "Amount", "0.##"}};
    for (const auto& f : formats)
        if (Field* field = f.ds->FindField(QLatin1String(f.field)))
            field->setDisplayFormat(m_costVisible ? QLatin1String(f.format) : kMasked);
    // The grid is repainted because display formats change without any new data arriving.
    gdDetail()->viewport()->update();
}

void TfrmCombine::dtsMasterAfterOpen() {
    TfrmProductionBill::dtsMasterAfterOpen();
    if (m_rules) m_rules->headOpened();
    const DataSet* head = dtsMaster();
    // Captions follow the stored IsCombine value only for a loaded bill, where 1 means assembly.
    // An empty head, or one being inserted, keeps its current captions.
    if (head && !head->IsEmpty() && head->State() != DataSetState::Insert)
        setCaptions(head->FieldByName(QStringLiteral("IsCombine")).AsInteger() == 1);
    applyCostFormats();
}

void TfrmCombine::SetupFooter() {
    TfrmProductionBill::SetupFooter();
    // The Amount footer is masked only when the grid has an Amount column, that is, when
    // columnOfField is not negative.
    if (!m_costVisible && gdDetail()->columnOfField(QStringLiteral("Amount")) >= 0)
        gdDetail()->setFooterSum(QStringLiteral("Amount"), kMasked);
}

void TfrmCombine::acNewExecute() {
    TfrmProductionBill::acNewExecute();
    // A new bill takes its captions from the bill kind's module code.
    setCaptions(billKind().moduleCode == QLatin1String("frmCombine"));
    m_store->setFocus();
}

void TfrmCombine::SetBillState(BillState state) {
    TfrmProductionBill::SetBillState(state);
    m_unit->setReadOnly(true);
    m_price->setReadOnly(true); // the unit cost follows the components
    // The unit and price are set read-only, and the amount disabled, after the base call in every
    // state.
    m_amount->setEnabled(false);
    // Components are locked only in edit state and only when the rules say so. The delete-line
    // action follows the same lock.
    const bool locked = state == BillState::Edit && m_rules && m_rules->componentsLocked();
    if (locked) gdDetail()->setReadOnly(true);
    action(QStringLiteral("acDelLine"))->setEnabled(state == BillState::Edit && !locked);
    m_adjust->setEnabled(state == BillState::Edit);
}

void TfrmCombine::dbeGoodsNameEditButtons0Click() {
    // Ignored while the name editor is read-only or before the rules exist.
    if (!m_rules || m_goods->isReadOnly()) return;
    m_rules->chooseGoods(m_goods->text());
}

void TfrmCombine::N4Click() {
    BillDocument* doc = document();
    if (!doc || !m_rules || billState() != BillState::Edit) return;
    commitGridEditor();
    // The grid editor is committed first. The dialog then opens with the head's current Quantity,
    // and its quantity goes to adjustQuantity.
    TfrmAdjustQty dialog(doc->head().FieldByName(QStringLiteral("Quantity")).AsFloat(), this);
    dialog.exec();
    m_rules->adjustQuantity(dialog.quantity());
}

printing::BillTemplateSpec TfrmCombine::billTemplateSpec() const {
    // The module code selects the assembly or the disassembly template.
    return productionTemplateSpec(moduleCode());
}

} // namespace jxc
