// Type fields of the detail dialogs pick from their trees; "新增" of a selection dialog opens the
// member's detail dialog on a new row and shows the row afterwards.
#include "../MasterDataTest.h"
#include "ModalDriver.h"

#include "framework/forms/DBGrid.h"
#include "masterdata/forms/MasterDataForms.h"
#include "masterdata/forms/MasterDataPickers.h"
#include "masterdata/forms/TfrmSelect.h"
#include "masterdata/forms/TfrmTreeEditBase.h"
#include "masterdata/forms/frmAddEditBase.h"
#include "masterdata/forms/frmBaseDataBase.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace jxc;
using jxc::test::MasterDataTest;

// TearDown clears both static hooks, the dialog runner and the add-new handler, so a test's
// lambdas, which capture its locals, cannot run in a later test.
class DetailPickerTest : public MasterDataTest {
protected:
    void TearDown() override {
        TfrmAddEditBase::setRunner({});
        TfrmSelect::setAddNewHandler({});
        MasterDataTest::TearDown();
    }
    // Builds a master list by class name, attaches it to the test connection and initialises it.
    std::unique_ptr<TfrmBaseDataBase> list(const QString& className) {
        std::unique_ptr<TfrmBaseDataBase> form(createMasterList(className));
        form->AssignConnection(m_conn.get());
        form->InitForm();
        return form;
    }
    // The next tree shown picks the node of that code (the root: nothing picked).
    static void pickFromTree(const QString& code, TypeTreeKind expected) {
        jxc::test::onModal<TfrmTreeEditBase>([code, expected](TfrmTreeEditBase& tree) {
            EXPECT_EQ(tree.kind(), expected);
            EXPECT_TRUE(tree.pickingMode());
            EXPECT_TRUE(tree.selectCode(code));
            tree.pick();
        });
    }
    // Assumes the named editor is a QLineEdit.
    static QString text(TfrmAddEditBase& dlg, const QString& editor) {
        return qobject_cast<QLineEdit*>(dlg.editor(editor))->text();
    }
    static void type(QWidget* editor, const QString& value) {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        edit->selectAll();
        edit->insert(value);
    }
};
JXC_INSTANTIATE_BACKENDS(DetailPickerTest);

TEST_P(DetailPickerTest, TypeFieldsPickFromTheirTrees) {
    run("INSERT INTO B_ClientType (Code, Name) VALUES ('001', '批发'), ('001001', '一级批发')");
    run("INSERT INTO B_Area (Code, Name) VALUES ('002', '华南')");
    run("INSERT INTO B_StoreType (Code, Name) VALUES ('001', '成品库')");
    auto clients = list("TfrmClient");
    int runs = 0;
    // The runner replaces the detail dialog's modal loop: each new or edit action runs this body
    // once, as runs confirms.
    TfrmAddEditBase::setRunner([&](TfrmAddEditBase& dlg) {
        ++runs;
        dlg.InitForm();
        pickFromTree("001001", TypeTreeKind::Client);
        // The tree picks "001001", so the field shows that node's name, "一级批发".
        ASSERT_TRUE(dlg.pickType("dbeClientType"));
        EXPECT_EQ(text(dlg, "dbeClientType"), QString("一级批发"));
        // The key C in the area field opens the area tree; other keys do nothing there.
        QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QCoreApplication::sendEvent(dlg.editor("dbeArea"), &x);
        EXPECT_TRUE(text(dlg, "dbeArea").isEmpty());
        pickFromTree("002", TypeTreeKind::Area);
        QKeyEvent c(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
        QCoreApplication::sendEvent(dlg.editor("dbeArea"), &c);
        EXPECT_EQ(text(dlg, "dbeArea"), QString("华南"));
        // Picking the root picks nothing and keeps the type.
        pickFromTree("", TypeTreeKind::Client);
        EXPECT_FALSE(dlg.pickType("dbeClientType"));
        EXPECT_EQ(text(dlg, "dbeClientType"), QString("一级批发"));
        // The short name is stored as Name: the row is found below with Name '甲', TypeCode
        // '001001' and AreaCode '002'.
        type(dlg.editor("dbeClientShortName"), "甲");
        ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
    });
    clients->acNewExecute();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM B_Client WHERE Name = '甲' AND TypeCode = '001001' AND AreaCode = '002'"),
        1);

    // Editing a store: the picked type is saved with the row; a view opens no tree.
    addStore(1, "01");
    auto stores = list("TfrmStore");
    // Makes store 1 the current row, so acEditExecute edits that row.
    ASSERT_TRUE(stores->qryBaseData().Locate("StoreId", 1));
    TfrmAddEditBase::setRunner([&](TfrmAddEditBase& dlg) {
        dlg.InitForm();
        pickFromTree("001", TypeTreeKind::Store);
        ASSERT_TRUE(dlg.pickType("dbeStoreType"));
        ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
    });
    stores->acEditExecute();
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Store WHERE StoreId = 1 AND TypeCode = '001'"), 1);
    // A double click opens the row for viewing: the saved TypeCode '001' shows as "成品库", and
    // pickType opens no tree.
    TfrmAddEditBase::setRunner([&](TfrmAddEditBase& dlg) {
        dlg.InitForm();
        EXPECT_EQ(text(dlg, "dbeStoreType"), QString("成品库"));
        EXPECT_FALSE(dlg.pickType("dbeStoreType"));
    });
    stores->gdBaseDataDblClick();
}

TEST_P(DetailPickerTest, AddNewOfASelectionDialogSavesThroughTheDetailDialog) {
    // Installs the handlers the selection dialog uses, which makes its add-new button visible for
    // suppliers.
    installMasterDataPickers(*m_conn);
    run("INSERT INTO B_Supplier (SupplierId, Code, Name) VALUES (1, '00001', '老供应商')");
    TfrmSelect select(selectionRequest(LookupKind::Supplier, ""));
    select.AssignConnection(m_conn.get());
    ASSERT_TRUE(select.openInitial());
    EXPECT_FALSE(select.spAddNew()->isHidden());
    int runs = 0;
    TfrmAddEditBase::setRunner([&](TfrmAddEditBase& dlg) {
        ++runs;
        EXPECT_EQ(dlg.windowTitle(), QString("供应商资料编辑"));
        dlg.InitForm();
        EXPECT_EQ(dlg.mode, EditMode::emNew);
        type(dlg.editor("dbeSupplierShortName"), "新供应商");
        ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
    });
    // The new supplier is given code "00002", following the existing "00001", and the selection
    // reloads to show both rows.
    ASSERT_TRUE(select.addNew());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(select.dtsTmp().RecordCount(), 2); // the new row shows up
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Supplier WHERE Code = '00002' AND Name = '新供应商'"), 1);

    // Without the view's statement nothing opens.
    EXPECT_FALSE(ShowNewDetailDialog(nullptr, *m_conn, "TfrmSupplierDetail", "noSuchView"));
    EXPECT_FALSE(ShowNewDetailDialog(nullptr, *m_conn, "TfrmNoDetail", "frmSupplier"));
    EXPECT_EQ(runs, 1);

    // The card selection lists number, holder and balance and offers no "新增".
    TfrmSelect cards(selectionRequest(LookupKind::VIPCard, ""));
    cards.AssignConnection(m_conn.get());
    ASSERT_TRUE(cards.openInitial());
    EXPECT_EQ(cards.windowTitle(), QString("选择会员卡"));
    EXPECT_TRUE(cards.spAddNew()->isHidden());
    QStringList titles;
    for (const ViewColumn& c : cards.grdSelect()->columns())
        titles << c.title;
    EXPECT_EQ(titles, QStringList({"会员卡号", "持卡人", "卡内余额"}));
    setSelectionUi(nullptr);
}
