/*
 * Provides the modal selection dialog used by look-ups: a filter field and text box, a read-only
 * grid of candidates, and buttons to pick, close or add a new member. selectMember supplies each
 * kind's class name, column titles, detail class, view id and optional extra column. InitForm
 * opens the initial query built from the request, and search builds one from the filter. Every
 * open goes through openQuery, which rebinds the grid and records a filter key. Picking stores the
 * current row's code and accepts, while add-new runs the installed handler or a registered detail
 * form and then reruns the last query.
 */
#include "TfrmSelect.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "framework/forms/ButtonRow.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/FormRegistry.h"
#include "framework/forms/KeyNavigation.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace jxc {

namespace {

// One handler shared by all TfrmSelect instances. It stays empty until setAddNewHandler installs
// one.
TfrmSelect::AddNewHandler& addNewHandler() {
    static TfrmSelect::AddNewHandler handler;
    return handler;
}

// Joins the filter field's number and text. For example, field 1 with text ab gives 1|ab, which is
// compared against m_searched.
QString filterKey(const SelectionQuery& q) {
    return QString::number(int(q.filterField)) + QLatin1Char('|') + q.filterText;
}

} // namespace

const SelectMember& selectMember(LookupKind kind) {
    // SIOType and VIPCard have no detail class or view id, so canAddNew keeps their add-new button
    // hidden. Where a sixth value is given, it names the extra column shown third.
    static const std::array<SelectMember, 11> members = {{
        {LookupKind::Goods,
         "TfrmSelectGoods",
         {"货品代码", "货品名称", "库存数量"},
         "TfrmGoodsDetail",
         "frmGoods",
         "SQty"},
        {LookupKind::Client, "TfrmSelectClient", {"客户代码", "客户名称"}, "TfrmClientDetail", "frmClient"},
        {LookupKind::Supplier,
         "TfrmSelectSupplier",
         {"供应商代码", "供应商名称"},
         "TfrmSupplierDetail",
         "frmSupplier"},
        {LookupKind::Store, "TfrmSelectStore", {"仓库代码", "仓库名称"}, "TfrmStoreDetail", "frmStore"},
        {LookupKind::Department,
         "TfrmSelectDepartment",
         {"代码", "名称"},
         "TfrmDepartmentDetail",
         "frmDepartment"},
        {LookupKind::Salesman,
         "TfrmSelectExeMan",
         {"业务员代码", "业务员名称"},
         "TfrmEmployDetail",
         "frmEmploy"},
        {LookupKind::Employee, "TfrmSelectEmploy", {"代码", "姓名"}, "TfrmEmployDetail", "frmEmploy"},
        {LookupKind::PayType, "TfrmSelectPayType", {"代码", "名称"}, "TfrmPayTypeDetail", "frmPayType"},
        {LookupKind::Bank, "TfrmSelectBank", {"代码", "名称"}, "TfrmBankDetail", "frmBank"},
        {LookupKind::SIOType, "TfrmSelectSIOType", {"代码", "名称"}, "", ""},
        {LookupKind::VIPCard, "TfrmSelectVIPCard", {"会员卡号", "持卡人", "卡内余额"}, "", "", "Amount"},
    }};
    // A kind with no entry falls back to the goods entry.
    for (const SelectMember& m : members)
        if (m.kind == kind) return m;
    return members.front();
}

void TfrmSelect::setAddNewHandler(AddNewHandler handler) {
    addNewHandler() = std::move(handler);
}

// The widgets are created without a parent and are reparented when the layouts below take them.
// The row data set is owned through m_rows.
TfrmSelect::TfrmSelect(const SelectionRequest& request, QWidget* parent)
    : TfrmDialogBase(parent), m_request(request), m_rows(std::make_unique<DataSet>()),
      m_filterField(new QComboBox), m_fieldValue(new QLineEdit), m_grid(new DBGrid),
      m_hint(new QLabel(kSelectionHint)), m_addNew(new QPushButton(QStringLiteral("新增"))) {
    setWindowTitle(request.caption);
    setObjectName(member().className);
    m_filterField->setObjectName(QStringLiteral("cmbFilterField"));
    m_filterField->addItems({QStringLiteral("按代码过滤"), QStringLiteral("按名称过滤")});
    // The dialog starts out filtering by name.
    m_filterField->setCurrentIndex(int(FilterField::Name));
    m_fieldValue->setObjectName(QStringLiteral("edtFieldValue"));
    m_grid->setObjectName(QStringLiteral("grdSelect"));
    m_grid->setReadOnly(true);
    m_grid->setMinimumSize(480, 300);
    // The filter lets Enter on the grid pick the current row (see eventFilter).
    m_grid->installEventFilter(this);
    KeyNavigation::markKeepsEnter(m_grid); // Enter picks
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setStyleSheet(QStringLiteral("color: red"));
    m_hint->hide();
    auto* searchButton = new QPushButton(QStringLiteral("查找"));
    searchButton->setObjectName(QStringLiteral("spSearch"));
    auto* selected = new QPushButton(QStringLiteral("选中"));
    selected->setObjectName(QStringLiteral("spSelected"));
    auto* close = new QPushButton(QStringLiteral("退出"));
    close->setObjectName(QStringLiteral("spClose"));
    m_addNew->setObjectName(QStringLiteral("spAddNew"));
    // Turning auto-default off keeps Enter from pressing whichever button holds the focus or the
    // default.
    for (QPushButton* b : {searchButton, selected, close, m_addNew})
        b->setAutoDefault(false);
    // Fixed at construction, since canAddNew depends only on the member and the installed handler.
    m_addNew->setVisible(canAddNew());

    auto* filter = new QHBoxLayout;
    filter->addWidget(m_filterField);
    filter->addWidget(m_fieldValue, 1);
    filter->addWidget(searchButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_hint);
    layout->addLayout(buttonRow({selected, close}, {m_addNew}));
    // From the filter the list comes next (Down, Enter, Tab), not the search button beside it.
    setTabOrder(m_filterField, m_fieldValue);
    setTabOrder(m_fieldValue, m_grid);
    setTabOrder(m_grid, searchButton);

    connect(searchButton, &QPushButton::clicked, this, &TfrmSelect::search);
    // editingFinished fires on Enter and on focus loss. Comparing the filter key avoids reloading
    // the same list when the user only tabs through unchanged text.
    connect(m_fieldValue, &QLineEdit::editingFinished, this, [this] {
        if (filterKey({{}, {}, FilterField(m_filterField->currentIndex()), m_fieldValue->text()}) !=
            m_searched)
            search();
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { pickCurrent(); });
    connect(selected, &QPushButton::clicked, this, &TfrmSelect::pickCurrent);
    connect(close, &QPushButton::clicked, this, &TfrmSelect::closeWithoutPick);
    connect(m_addNew, &QPushButton::clicked, this, &TfrmSelect::addNew);
}

TfrmSelect::~TfrmSelect() {
    // m_rows is destroyed with the members, before the base destructor deletes the child grid, so
    // the grid is detached from it first.
    m_grid->setDataSet(nullptr);
}

void TfrmSelect::InitForm() {
    TfrmDialogBase::InitForm();
    // Without the right, no query is opened.
    if (!noRight()) openInitial();
}

bool TfrmSelect::openQuery(const SelectionQuery& query) {
    Connection* conn = connection();
    if (!conn) return false;
    m_query = query;
    // The grid is unbound while the data set closes and reopens, then rebound afterwards, even
    // when the open failed.
    m_grid->setDataSet(nullptr);
    m_rows->Close();
    const bool ok = m_rows->open(*conn, query.sql, query.params);
    if (!ok) ShowMsg(m_rows->errorText(), MsgKind::Error);
    // The read-only lock is set whether or not the open succeeded.
    m_rows->setLockType(ltReadOnly);
    m_grid->setDataSet(m_rows.get());
    ViewColumns columns;
    // Fields pair by position with the member's titles: code, name, then extra. An empty field or
    // one missing from the result is skipped, and the name column gets width 200 against 100 for
    // the others. For example, goods with SQty in the result shows three columns.
    const QStringList fields = {m_request.spec.codeField, m_request.spec.nameField, member().extraField};
    for (int i = 0; i < member().titles.size() && i < fields.size(); ++i)
        if (!fields[i].isEmpty() && m_rows->FindField(fields[i]))
            columns.append({fields[i], member().titles[i], i == 1 ? 200 : 100, true});
    m_grid->setColumns(columns);
    // Only a list the limit actually cut short says so.
    m_hint->setVisible(query.hintVisible && m_rows->RecordCount() >= kSelectionRowLimit);
    // Records the filter now on screen, so editingFinished can tell whether it changed.
    m_searched = filterKey(query);
    return ok;
}

bool TfrmSelect::openInitial() {
    Connection* conn = connection();
    if (!conn) return false;
    // Clears any earlier pick before the list is reloaded.
    m_picked = false;
    m_pickedCode.clear();
    const SelectionQuery query =
        InitialSelectionQuery(*conn, m_request.spec, m_request.codeFilter, m_request.nameFilter);
    // The widgets show the query's own filter, so a following editingFinished sees the same key
    // and does not search again.
    m_filterField->setCurrentIndex(int(query.filterField));
    m_fieldValue->setText(query.filterText);
    return openQuery(query);
}

bool TfrmSelect::search() {
    Connection* conn = connection();
    if (!conn) return false;
    return openQuery(SearchSelectionQuery(*conn, m_request.spec, FilterField(m_filterField->currentIndex()),
                                          m_fieldValue->text()));
}

// Reruns the last query with its filter unchanged, for example after a row was added.
bool TfrmSelect::requery() {
    return openQuery(m_query);
}

bool TfrmSelect::pickCurrent() {
    if (!m_rows->Active() || m_rows->IsEmpty()) return false;
    // The grid's current row may differ from the data set's, so the data set is moved to it before
    // reading.
    const int row = m_grid->currentDataRow();
    if (row >= 0) m_rows->setCurrentRow(row);
    // The code is read from the column the request names as its code column.
    m_pickedCode = m_rows->FieldByName(m_request.spec.codeField).AsString();
    m_picked = true;
    accept();
    return true;
}

void TfrmSelect::closeWithoutPick() {
    m_picked = false;
    m_pickedCode.clear();
    reject();
}

bool TfrmSelect::canAddNew() const {
    const QString& detail = member().detailClass;
    // Add-new is offered only for a member with a detail class, and only when a handler is
    // installed or the registry can create that class.
    return !detail.isEmpty() && (addNewHandler() || FormRegistry::instance().contains(detail));
}

bool TfrmSelect::addNew() {
    Connection* conn = connection();
    if (!conn || !canAddNew()) return false;
    bool ran = false;
    if (addNewHandler()) {
        // The handler receives this dialog as parent along with the member's detail class and view
        // id. Its result decides whether the list is reread.
        ran = addNewHandler()(this, *conn, member().detailClass, member().viewId);
    } else if (TfrmCommonBase* form = FormRegistry::instance().create(member().detailClass, this)) {
        form->AssignConnection(conn);
        form->setViewId(member().viewId);
        form->exec();
        delete form;
        // The registry path counts as run once the form has closed, whatever the form's result
        // was.
        ran = true;
    }
    // A row just added shows up when it matches the list in force.
    if (ran) requery();
    return ran;
}

bool TfrmSelect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Return and the keypad Enter pick. The key is consumed so the dialog's own Enter
        // handling never sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickCurrent();
            return true;
        }
    }
    return TfrmDialogBase::eventFilter(watched, event);
}

} // namespace jxc
