// The selection dialogs: filters, the row limit with its hint, picking, "新增", and the look-ups'
// fall-back to the real dialog.
#include "../MasterDataTest.h"
#include "ModalDriver.h"

#include "db/DataSet.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/frmCondition.h"
#include "masterdata/forms/DialogSelectionUi.h"
#include "masterdata/forms/MasterDataPickers.h"
#include "masterdata/forms/TfrmSelect.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace jxc;
using jxc::test::MasterDataTest;

// Fixture that builds selection dialogs directly instead of through a lookup, so each test opens,
// searches and picks by calling the dialog's methods.
class SelectDialogTest : public MasterDataTest {
protected:
    // The dialog is built from the selection request and connected but not opened; each test then
    // calls openInitial or shows it.
    std::unique_ptr<TfrmSelect> dialog(LookupKind kind, const QString& value) {
        auto d = std::make_unique<TfrmSelect>(selectionRequest(kind, value));
        d->AssignConnection(m_conn.get());
        return d;
    }
    // First's return value ends the walk at once on an empty set. The walk leaves the cursor past
    // the last row, so a test that reads the current row afterwards calls First again.
    static QStringList codes(DataSet& ds) {
        QStringList list;
        for (bool more = ds.First(); more && !ds.Eof(); ds.Next())
            list << ds.FieldByName("Code").AsString();
        return list;
    }
    // isUsed defaults to 1; 0 makes a suspended client, which the selection list does not offer.
    void addClient(int id, const QString& code, const QString& name, int isUsed = 1) {
        run("insert into B_Client (ClientId, Code, Name, IsUsed) values (:i, :c, :n, :u)",
            {{"i", id}, {"c", code}, {"n", name}, {"u", isUsed}});
    }
};
JXC_INSTANTIATE_BACKENDS(SelectDialogTest);

// The initial text 123 matches A123 by code, B001 by name, C001 by barcode and D001 by its extra
// barcode; E123 would match by code but is suspended and left out.
TEST_P(SelectDialogTest, GoodsFilterMatchesCodeNameOrBarcodeThenSearchByCodeOnly) {
    addGoods(1, "A123", "苹果");
    addGoods(2, "B001", "梨123号");
    addGoods(3, "C001", "桃", "6901234");
    addGoods(4, "D001", "杏");
    addGoods(5, "E123", "枣", "", 0); // suspended
    run("insert into B_BarCode (GoodsId, BarCode) values (4, '0001239')");
    addStore(1, "01");
    run("insert into D_Stock (GoodsId, StoreId, Quantity) values (1, 1, 7)");

    auto d = dialog(LookupKind::Goods, "123");
    EXPECT_EQ(d->windowTitle(), QString("选择货品"));
    ASSERT_TRUE(d->openInitial());
    EXPECT_EQ(codes(d->dtsTmp()), QStringList({"A123", "B001", "C001", "D001"}));
    EXPECT_EQ(d->cmbFilterField()->currentText(), QString("按名称过滤"));
    EXPECT_EQ(d->edtFieldValue()->text(), QString("123"));
    EXPECT_TRUE(d->lblHint()->isHidden());
    const ViewColumns columns = d->grdSelect()->columns();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0].title, QString("货品代码"));
    EXPECT_EQ(columns[2].title, QString("库存数量"));
    ASSERT_TRUE(d->dtsTmp().First());
    // Only goods A123 has stock (7 in store 1), and it is the first row.
    EXPECT_EQ(d->dtsTmp().FieldByName("SQty").AsString().toDouble(), 7.0);

    // The same text searched by code alone keeps A123, by name alone keeps B001, so each search
    // uses just the chosen field.
    d->cmbFilterField()->setCurrentText("按代码过滤");
    ASSERT_TRUE(d->search());
    EXPECT_EQ(codes(d->dtsTmp()), QStringList({"A123"}));
    d->cmbFilterField()->setCurrentText("按名称过滤");
    ASSERT_TRUE(d->search());
    EXPECT_EQ(codes(d->dtsTmp()), QStringList({"B001"}));
}

// With 205 clients and no filter, only 200 rows are loaded and the hint appears. The code search
// 0020 matches anywhere in the code: 00020 contains it at its second character, 00200 to 00205 at
// the start, seven rows in all, and the hint hides again.
TEST_P(SelectDialogTest, UnfilteredListShowsTheFirst200RowsWithTheHint) {
    for (int i = 1; i <= 205; ++i)
        addClient(i, QString::number(i).rightJustified(5, '0'), "客户" + QString::number(i));
    auto d = dialog(LookupKind::Client, "");
    ASSERT_TRUE(d->openInitial());
    EXPECT_EQ(d->dtsTmp().RecordCount(), 200);
    EXPECT_FALSE(d->lblHint()->isHidden());
    EXPECT_EQ(d->lblHint()->text(), QString("只显示了前200条记录,如要得到更多记录请用查找"));
    d->cmbFilterField()->setCurrentText("按代码过滤");
    d->edtFieldValue()->setText("0020");
    ASSERT_TRUE(d->search());
    EXPECT_EQ(codes(d->dtsTmp()),
              QStringList({"00020", "00200", "00201", "00202", "00203", "00204", "00205"}));
    EXPECT_TRUE(d->lblHint()->isHidden());
}

// The hint speaks only when the limit cut the list short.
TEST_P(SelectDialogTest, TheHintShowsOnlyOnACutList) {
    // Clients accumulate across the cases, so each case adds only the difference; 2 and 199 rows
    // fit under the 200 limit with no hint, and 205 is cut to 200 with the hint.
    struct Case {
        int clients;
        bool hint;
    };
    int added = 0;
    for (const Case c : {Case{2, false}, Case{199, false}, Case{205, true}}) {
        for (; added < c.clients; ++added)
            addClient(added + 1, QString::number(added + 1).rightJustified(5, '0'), "客户" + QString::number(added + 1));
        auto d = dialog(LookupKind::Client, "");
        ASSERT_TRUE(d->openInitial());
        EXPECT_EQ(d->dtsTmp().RecordCount(), std::min(c.clients, 200));
        EXPECT_EQ(!d->lblHint()->isHidden(), c.hint) << c.clients << " clients";
    }
}

// Down in the filter goes straight to the list (not to the search button beside it), and Enter there
// picks the row.
TEST_P(SelectDialogTest, DownFromTheFilterEntersTheList) {
    addClient(1, "K01", "甲");
    addClient(2, "K02", "乙");
    auto d = dialog(LookupKind::Client, "K0");
    // The dialog must be shown, active and past its pending events before keyboard focus can be
    // set and checked.
    d->show();
    QApplication::setActiveWindow(d.get());
    QApplication::processEvents();
    d->edtFieldValue()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), d->edtFieldValue());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(d->edtFieldValue(), &down);
    EXPECT_EQ(QApplication::focusWidget(), d->grdSelect())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d->grdSelect(), &enter);
    EXPECT_EQ(d->pickedCode(), QString("K01"));
}

TEST_P(SelectDialogTest, PickReturnsTheCurrentRowsCodeAndNothingFromAnEmptyList) {
    addClient(1, "K01", "甲");
    addClient(2, "K02", "乙");
    auto d = dialog(LookupKind::Client, "K0");
    ASSERT_TRUE(d->openInitial());
    // Row 1 of the grid is K02; picking it returns that code and accepts the dialog.
    d->grdSelect()->setCurrentIndex(d->grdSelect()->model()->index(1, 0));
    EXPECT_TRUE(d->pickCurrent());
    EXPECT_TRUE(d->picked());
    EXPECT_EQ(d->pickedCode(), QString("K02"));
    EXPECT_EQ(d->result(), int(QDialog::Accepted));

    // Enter in the grid picks too; a double-click on an empty grid picks nothing.
    auto byKey = dialog(LookupKind::Client, "K0");
    ASSERT_TRUE(byKey->openInitial());
    // Without moving the grid, Enter picks the first row, K01.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(byKey->grdSelect(), &enter);
    EXPECT_TRUE(byKey->picked());
    EXPECT_EQ(byKey->pickedCode(), QString("K01"));

    // No client matches nothing, so the list is empty; both the double-click with an invalid index
    // and pickCurrent leave nothing picked.
    auto empty = dialog(LookupKind::Client, "nothing");
    ASSERT_TRUE(empty->openInitial());
    EXPECT_EQ(empty->dtsTmp().RecordCount(), 0);
    Q_EMIT empty->grdSelect()->doubleClicked(QModelIndex());
    EXPECT_FALSE(empty->pickCurrent());
    EXPECT_FALSE(empty->picked());
    EXPECT_TRUE(empty->pickedCode().isEmpty());
}

TEST_P(SelectDialogTest, AddNewRunsTheMembersDetailDialogAndShowsTheNewRow) {
    addClient(1, "K01", "甲");
    // The stock in/out type selection offers no add-new button, unlike the client one.
    EXPECT_TRUE(dialog(LookupKind::SIOType, "")->spAddNew()->isHidden());
    QStringList opened;
    // The handler is process-wide; it is cleared right after use so that later tests do not reach
    // it. Here it records the detail-dialog class and module name it receives and inserts K02 in
    // place of a real dialog.
    TfrmSelect::setAddNewHandler([&](QWidget*, Connection& conn, const QString& detail, const QString& view) {
        opened << detail << view;
        conn.exec("insert into B_Client (ClientId, Code, Name) values (2, 'K02', '乙')");
        return true;
    });
    auto d = dialog(LookupKind::Client, "K0");
    EXPECT_FALSE(d->spAddNew()->isHidden());
    ASSERT_TRUE(d->openInitial());
    EXPECT_EQ(codes(d->dtsTmp()), QStringList({"K01"}));
    // After the handler reports success, the list is re-run and shows the new K02.
    EXPECT_TRUE(d->addNew());
    TfrmSelect::setAddNewHandler({});
    EXPECT_EQ(opened, QStringList({"TfrmClientDetail", "frmClient"}));
    EXPECT_EQ(codes(d->dtsTmp()), QStringList({"K01", "K02"}));
}

TEST_P(SelectDialogTest, LookupFallsBackToTheDialogForASuspendedRow) {
    addClient(1, "C9", "停用客户", 0);
    addClient(2, "C90", "在用客户");
    DialogSelectionUi ui(*m_conn);
    DataSet ds;

    // C9 exists only as a suspended client, so LookupClient opens the dialog. The dialog offers
    // C90 alone, and picking it fills ds with that row.
    jxc::test::onModal<TfrmSelect>([](TfrmSelect& d) {
        EXPECT_EQ(d.windowTitle(), QString("选择客户"));
        EXPECT_EQ(codes(d.dtsTmp()), QStringList({"C90"})); // the suspended row is not offered
        d.pickCurrent();
    });
    EXPECT_TRUE(LookupClient(*m_conn, "Code", "C9", ds, &ui));
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("Code").AsString(), QString("C90"));

    // Closing without a pick makes the lookup fail and leaves ds empty.
    jxc::test::onModal<TfrmSelect>([](TfrmSelect& d) { d.closeWithoutPick(); });
    EXPECT_FALSE(LookupClient(*m_conn, "Code", "C9", ds, &ui));
    EXPECT_TRUE(ds.IsEmpty());
}

TEST_P(SelectDialogTest, InstalledPickersServeLookupsAndTheConditionDialog) {
    addClient(7, "K07", "丙");
    // Installing the pickers sets the process-wide selection UI and the condition dialog's value
    // picker; the UI is reset to null at the end so later tests start without it.
    installMasterDataPickers(*m_conn);
    EXPECT_TRUE(TfrmCondition::hasValuePicker());
    ASSERT_NE(selectionUi(), nullptr);

    jxc::test::onModal<TfrmSelect>([](TfrmSelect& d) {
        EXPECT_FALSE(d.lblHint()->isVisible()); // opened with no text, but one row is not a cut list
        d.pickCurrent();
    });
    QString key, shown;
    // With 11 the picker opens the client selection and returns the picked client's id as the key
    // and its name as the shown text.
    EXPECT_TRUE(PickConditionValue(nullptr, *m_conn, 11, key, shown));
    EXPECT_EQ(key, QString("7"));
    EXPECT_EQ(shown, QString("丙"));
    EXPECT_FALSE(PickConditionValue(nullptr, *m_conn, 1, key, shown)); // a plain input
    setSelectionUi(nullptr);
}
