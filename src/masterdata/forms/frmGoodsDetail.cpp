/*
 * Builds the goods dialog on top of the common one: a barcode grid with Ctrl+N/Ctrl+Y actions on
 * the first page, a stock grid on the third page, and a mask label laid over the cost editor. The
 * record hooks hand the row and the barcode, stock and component lists to one GoodsDetail, which
 * opens, creates and saves them together. createRecord must run before openRecord, newRecord and
 * saveRecord, which use m_detail without checking it. updateEditorStates then applies what the
 * mode, the item's use and the cost right allow.
 */
#include "frmGoodsDetail.h"

#include "framework/forms/DBGrid.h"
#include "masterdata/GoodsRules.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

TfrmGoodsDetail::TfrmGoodsDetail(QWidget* parent) : TfrmAddEditBase(MasterKind::Goods, parent) {
    m_barcodeGrid = new DBGrid(this);
    m_barcodeGrid->setObjectName(QStringLiteral("grdOtherCode"));
    m_barcodeGrid->setDataSet(&m_barcodes);
    m_barcodeGrid->setColumns({ViewColumn{QStringLiteral("BarCode"), QStringLiteral("其它条码"), 160}});
    m_barcodeGrid->setMaximumHeight(110);
    // The grid and its hint are placed only when the first page is laid out as a form.
    if (auto* form = qobject_cast<QFormLayout*>(page(0)->layout())) {
        form->addRow(QStringLiteral("其它条码："), m_barcodeGrid);
        form->addRow(QString(), new QLabel(QStringLiteral("Ctrl+N：增加行    Ctrl+Y：删除行"), this));
    }
    auto* add = new QAction(QStringLiteral("增加行"), m_barcodeGrid);
    add->setObjectName(QStringLiteral("N6"));
    add->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    auto* del = new QAction(QStringLiteral("删除行"), m_barcodeGrid);
    del->setObjectName(QStringLiteral("N7"));
    del->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    m_barcodeGrid->addActions({add, del});
    m_barcodeGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // When the list cannot be modified the shortcut does nothing; deleting also needs a current
    // row.
    connect(add, &QAction::triggered, this, [this] {
        if (m_barcodes.CanModify()) m_barcodes.Append();
    });
    connect(del, &QAction::triggered, this, [this] {
        if (m_barcodes.CanModify() && !m_barcodes.IsEmpty()) m_barcodes.Delete();
    });

    m_stockGrid = new DBGrid(this);
    m_stockGrid->setObjectName(QStringLiteral("grdStock"));
    m_stockGrid->setDataSet(&m_stock);
    m_stockGrid->setColumns({ViewColumn{QStringLiteral("Code"), QStringLiteral("仓库编码"), 80, true},
                             ViewColumn{QStringLiteral("Name"), QStringLiteral("仓库名称"), 140, true},
                             ViewColumn{QStringLiteral("Quantity"), QStringLiteral("库存数量"), 100}});
    // Without the cost right the cost editor echoes nothing and shows the mask over itself.
    auto* cost = editor(QStringLiteral("dbeCPrice"));
    // The label is a child of the cost editor and sits in a layout on the editor itself, so it
    // covers the editor's area; it stays hidden until updateEditorStates finds no cost right.
    m_costMask = new QLabel(CostPriceText({}, false), cost);
    m_costMask->setObjectName(QStringLiteral("lblCostMask"));
    auto* over = new QHBoxLayout(cost);
    over->setContentsMargins(4, 0, 0, 0);
    over->addWidget(m_costMask);
    m_costMask->hide();

    auto* stockPage = page(2);
    // A widget takes only one layout, so the page's existing layout is deleted first; otherwise
    // the new box would not be installed.
    delete stockPage->layout();
    auto* box = new QVBoxLayout(stockPage);
    box->addWidget(m_stockGrid);
}

TfrmGoodsDetail::~TfrmGoodsDetail() {
    // The grids observe the lists: they go first.
    delete m_barcodeGrid;
    delete m_stockGrid;
}

AddEditRecord* TfrmGoodsDetail::createRecord(Connection& conn) {
    // The returned record belongs to m_detail and stays valid as long as it does.
    m_detail = std::make_unique<GoodsDetail>(conn, dtsBaseData(), m_barcodes, m_stock, m_components);
    return &m_detail->record();
}

bool TfrmGoodsDetail::openRecord() {
    return m_detail->open(DialogSql, keyVariant(), mode);
}

bool TfrmGoodsDetail::newRecord() {
    return m_detail->newGoods();
}

SaveResult TfrmGoodsDetail::saveRecord() {
    // The lists' pending input reaches them before the save reads them.
    for (DataSet* list : {&m_barcodes, &m_stock})
        if (list->State() == DataSetState::Edit || list->State() == DataSetState::Insert) list->Post();
    return m_detail->save();
}

void TfrmGoodsDetail::updateEditorStates() {
    // Called before createRecord or without a connection it returns, since isUsed and
    // CanSeeCostPrice need both.
    if (!m_detail || !connection()) return;
    const bool view = mode == EditMode::emView;
    // In edit mode with a used item, setEnabled gets false, so the rate and stock flag stay as
    // saved.
    editor(QStringLiteral("dbeUnitRate"))->setEnabled(!view && !m_detail->isUsed());
    editor(QStringLiteral("dbchkIsStock"))->setEnabled(!view && !m_detail->isUsed());
    m_stockGrid->setReadOnly(view || !m_detail->stockEditable());
    m_barcodeGrid->setReadOnly(view);
    // Without the right the cost is neither shown nor editable.
    auto* cost = qobject_cast<QLineEdit*>(editor(QStringLiteral("dbeCPrice")));
    const bool seesCost = CanSeeCostPrice(*connection());
    // No echo hides the value while it stays in the editor, and enabling also needs the right, so
    // an operator without it can neither read nor type a cost.
    cost->setEchoMode(seesCost ? QLineEdit::Normal : QLineEdit::NoEcho);
    cost->setEnabled(seesCost && !view);
    m_costMask->setVisible(!seesCost);
}

} // namespace jxc
