// The detail save frame: blank codes, names, messages, the log, opening balances, failures and delete.
#include "MasterDataTest.h"

#include "db/DataSet.h"
#include "masterdata/AddEditRecord.h"
#include "masterdata/MasterDelete.h"
#include "masterdata/MemberRules.h"
#include "masterdata/OpeningBalance.h"
#include "masterdata/PickLists.h"

using namespace jxc;
using jxc::test::MasterDataTest;

// Every dialog is built on the shared m_row, so set() always writes into the row of the most
// recently opened dialog.
class DetailSaveTest : public MasterDataTest {
protected:
    // A dialog of the member opened on a new row or on the row with the key.
    std::unique_ptr<AddEditRecord> dialog(MasterKind kind, const QVariant& key = {}) {
        const DetailMember& m = detailMember(kind);
        auto rec = std::make_unique<AddEditRecord>(*m_conn, m, m_row);
        // The member's rules are attached before open, so the checks specific to the kind apply to
        // every save.
        attachMemberRules(*rec);
        // A null key opens the dialog for a new row, and any other key opens that row for editing.
        const EditMode mode = key.isNull() ? EditMode::emNew : EditMode::emEdit;
        EXPECT_TRUE(rec->open("select * from " + m.table + " where 1=1", key, mode))
            << m_row.errorText().toStdString();
        if (mode == EditMode::emNew) EXPECT_TRUE(rec->newRow());
        return rec;
    }
    void set(const QString& field, const QVariant& value) {
        // Edit is needed only from Browse. A row already in Insert or Edit takes the value
        // directly, so the helper serves both new and existing rows.
        if (m_row.State() == DataSetState::Browse) m_row.Edit();
        m_row.FieldByName(field).setValue(value);
    }
    int logged(const QString& text) {
        // Counts log rows whose ExPlain equals the text exactly.
        return count("SELECT COUNT(*) FROM M_SystemLog WHERE ExPlain = :t", {{"t", text}});
    }

    DataSet m_row;
};
JXC_INSTANTIATE_BACKENDS(DetailSaveTest);

TEST_P(DetailSaveTest, NewRowGetsKeyAndCodeThenEditIsLogged) {
    // With ClientId 4 and code 00004 already stored, the new row gets ClientId 5 and code 00005.
    // The count query returns that ClientId.
    run("INSERT INTO B_Client (ClientId, Code, Name) VALUES (4, '00004', '甲')");
    auto rec = dialog(MasterKind::Client);
    set("Name", "乙");
    const SaveResult r = rec->save();
    ASSERT_TRUE(r.ok()) << m_msgs.lastText().toStdString();
    EXPECT_EQ(m_msgs.shown.last().text, QString("保存数据成功！ "));
    EXPECT_EQ(count("SELECT ClientId FROM B_Client WHERE Code = '00005' AND Name = '乙'"), 5);
    EXPECT_EQ(logged("新增" + rec->logName()), 1);
    // Ready for the next row at once.
    EXPECT_EQ(m_row.State(), DataSetState::Insert);
    EXPECT_EQ(rec->editMode(), EditMode::emNew);

    // Editing row 5 writes a log entry with the 修改 prefix, not the 新增 prefix.
    auto edit = dialog(MasterKind::Client, 5);
    set("FullName", "乙公司");
    ASSERT_TRUE(edit->save().ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Client WHERE ClientId = 5 AND FullName = '乙公司'"), 1);
    EXPECT_EQ(logged("修改" + edit->logName()), 1);
}

TEST_P(DetailSaveTest, EmptyNameIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        MasterKind kind;
        QString message;
    };
    // Each kind has its own message for a whitespace-only name. The save stops as Invalid, names
    // Name as the field to focus, and writes nothing.
    for (const Case& c :
         {Case{MasterKind::Client, "客户名称不能为空！"}, Case{MasterKind::Store, "仓库名称不能为空！"},
          Case{MasterKind::Bank, "名称不能为空！"}}) {
        auto rec = dialog(c.kind);
        set("Name", "  ");
        const SaveResult r = rec->save();
        EXPECT_EQ(r.outcome, SaveResult::Invalid);
        EXPECT_EQ(r.focusField, QString("Name"));
        EXPECT_EQ(m_msgs.lastText(), c.message);
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + detailMember(c.kind).table + " WHERE Name = '  '"), 0);
    }
}

// The duplicate code 00001 makes the save Failed with its message, and the table keeps its single
// row.
TEST_P(DetailSaveTest, FailedSaveKeepsTheRowPendingForCorrection) {
    run("INSERT INTO B_Employ (EmployID, Code, Name) VALUES (1, '00001', '张三')");
    auto rec = dialog(MasterKind::Employ);
    // A new employee row starts with IsExeMan set to 0.
    EXPECT_EQ(m_row.FieldByName("IsExeMan").AsInteger(), 0);
    set("Code", "00001");
    set("Name", "李四");
    const SaveResult r = rec->save();
    EXPECT_EQ(r.outcome, SaveResult::Failed);
    EXPECT_EQ(m_msgs.lastText(), QString("保存数据失败！已存在相同的代码！"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Employ"), 1);
    // Still the typed row, being inserted: change the code and save again.
    EXPECT_EQ(m_row.State(), DataSetState::Insert);
    EXPECT_EQ(m_row.FieldByName("Name").AsString(), QString("李四"));
    set("Code", "00002");
    // The second save, with code 00002, succeeds from the same dialog and gets EmployID 2.
    ASSERT_TRUE(rec->save().ok()) << m_msgs.lastText().toStdString();
    EXPECT_EQ(count("SELECT EmployID FROM B_Employ WHERE Code = '00002' AND Name = '李四'"), 2);
}

// Opening balances: a new row starts the running balance, an edit moves it by the difference.
TEST_P(DetailSaveTest, OpeningBalancesFeedTheRunningBalances) {
    // Each case gives the opening field, the running-balance field, the table and the key column
    // for one kind.
    struct Case {
        MasterKind kind;
        QString opening, running, table, key;
    };
    const Case cases[] = {{MasterKind::Client, "FirstReceive", "Receive", "B_Client", "ClientId"},
                          {MasterKind::Supplier, "FirstPay", "Payable", "B_Supplier", "SupplierId"},
                          {MasterKind::Bank, "FirstAmount", "Amount", "B_Bank", "BankID"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        auto rec = dialog(c.kind);
        set("Code", "77");
        set("Name", QString("期初" + c.table));
        set(c.opening, 1000.0);
        ASSERT_TRUE(rec->save().ok()) << m_msgs.lastText().toStdString();
        const QString where = QString(" FROM %1 WHERE Code = '77'").arg(c.table);
        // count is used to read the key of the new row.
        const int key = count("SELECT " + c.key + where);
        EXPECT_DOUBLE_EQ(real("SELECT " + c.running + where), 1000.0);

        // Bills move the running balance by 500 meanwhile; the opening becomes 800, then empty.
        auto edit = dialog(c.kind, key);
        // The update runs after the edit dialog was opened, so the dialog holds a stale running
        // balance. The save must apply a difference rather than write back the value it loaded.
        run(QString("UPDATE %1 SET %2 = %2 + 500").arg(c.table, c.running));
        set(c.opening, 800.0);
        ASSERT_TRUE(edit->save().ok());
        // The running balance was 1000, and bills raised it to 1500. Moving the opening from 1000
        // to 800 adds -200, giving 1300.
        EXPECT_DOUBLE_EQ(real("SELECT " + c.running + where), 1300.0);
        auto clear = dialog(c.kind, key);
        set(c.opening, QVariant());
        ASSERT_TRUE(clear->save().ok());
        // A cleared opening counts as 0, so 0 - 800 = -800 brings 1300 down to 500.
        EXPECT_DOUBLE_EQ(real("SELECT " + c.running + where), 500.0);
    }
}

// When logged in as a clerk, a client's opening balance is read-only. The FirstReceive change is
// dropped while the Phone change is saved, and Receive stays at 150. A bank's opening balance
// stays editable: 100 to 50 moves Amount from 150 to 100.
TEST_P(DetailSaveTest, OnlyManagersChangeOpeningBalancesOfPartnersAnyoneThoseOfAccounts) {
    run("INSERT INTO B_Client (ClientId, Code, Name, FirstReceive, Receive) VALUES (1, '00001', '甲', 100, "
        "150)");
    run("INSERT INTO B_Bank (BankID, Code, Name, FirstAmount, Amount) VALUES (9, '09', '现金2', 100, 150)");
    loginAsClerk();
    auto client = dialog(MasterKind::Client, 1);
    EXPECT_FALSE(OpeningBalanceEditable(*client));
    set("FirstReceive", 900.0);
    set("Phone", "123");
    ASSERT_TRUE(client->save().ok());
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM B_Client WHERE FirstReceive = 100 AND Receive = 150 AND Phone = '123'"),
        1);
    auto bank = dialog(MasterKind::Bank, 9);
    set("FirstAmount", 50.0);
    ASSERT_TRUE(bank->save().ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Bank WHERE FirstAmount = 50 AND Amount = 100"), 1);
}

TEST_P(DetailSaveTest, OnlyOneStoreIsThePointOfSaleStore) {
    // Store 1 is created as the POS store.
    addStore(1, "01", 1);
    auto rec = dialog(MasterKind::Store);
    set("Name", "二号库");
    set("IsPos", 1);
    // A second POS store is refused as an error. The box is unticked in the row and nothing is
    // written, so the next save stores an ordinary store.
    EXPECT_EQ(rec->save().outcome, SaveResult::Invalid);
    EXPECT_TRUE(m_msgs.lastText().startsWith("发现已有一个仓库被设置为POS仓库！"));
    EXPECT_EQ(m_msgs.shown.last().kind, MsgKind::Error);
    EXPECT_EQ(m_row.FieldByName("IsPos").AsInteger(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Store"), 1);
    ASSERT_TRUE(rec->save().ok()); // saved as an ordinary store

    // The POS store itself keeps its box; unticking it asks, and No keeps it.
    auto pos = dialog(MasterKind::Store, 1);
    set("Memo", "前台");
    // Saving the POS store with its box still ticked asks nothing.
    ASSERT_TRUE(pos->save().ok());
    auto untick = dialog(MasterKind::Store, 1);
    set("IsPos", 0);
    // Unticking asks first. No makes the save Invalid with IsPos still 1, and Yes stores 0.
    m_msgs.answer(false);
    EXPECT_EQ(untick->save().outcome, SaveResult::Invalid);
    EXPECT_EQ(count("SELECT IsPos FROM B_Store WHERE StoreId = 1"), 1);
    m_msgs.answer(true);
    ASSERT_TRUE(untick->save().ok());
    EXPECT_EQ(count("SELECT IsPos FROM B_Store WHERE StoreId = 1"), 0);
}

TEST_P(DetailSaveTest, StockInOutTypeNeedsItsKindAndAnEditCloses) {
    auto rec = dialog(MasterKind::SIOType);
    set("Name", "赠品出库");
    // Without IsIn the save is Invalid with the type message.
    EXPECT_EQ(rec->save().outcome, SaveResult::Invalid);
    EXPECT_EQ(m_msgs.lastText(), QString("请选择出入库类型！"));
    set("IsIn", 0);
    const SaveResult added = rec->save();
    ASSERT_TRUE(added.ok());
    // A new stock-in/out type keeps the dialog open for the next row and gets code 01. Saving an
    // edit of row 1 asks for the dialog to close.
    EXPECT_FALSE(added.closeDialog);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_SIOType WHERE Code = '01' AND IsIn = 0"), 1);
    auto edit = dialog(MasterKind::SIOType, 1);
    set("Name", "借入");
    EXPECT_TRUE(edit->save().closeDialog);
}

TEST_P(DetailSaveTest, UnsavedQuestionOnlyWhenSomethingWasTyped) {
    auto rec = dialog(MasterKind::Department);
    // Nothing has been typed yet, so closing asks no question.
    EXPECT_TRUE(rec->closeQuery());
    EXPECT_TRUE(m_msgs.asked.isEmpty());
    rec->newRow();
    set("Name", "财务部");
    m_msgs.answer(false);
    // After a name is typed, No keeps the dialog open and Yes lets it close. No row is saved
    // either way.
    EXPECT_FALSE(rec->closeQuery());
    EXPECT_EQ(m_msgs.asked.last(), QString("资料未保存,确定要退出吗？"));
    m_msgs.answer(true);
    EXPECT_TRUE(rec->closeQuery());
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Department"), 0);
}

TEST_P(DetailSaveTest, DeleteAsksLogsAndIsRefusedForAUsedRow) {
    run("INSERT INTO B_Client (ClientId, Code, Name) VALUES (1, '00001', '甲')");
    run("INSERT INTO B_Client (ClientId, Code, Name) VALUES (2, '00002', '乙')");
    // Client 1 is referenced by a sale bill, which makes it used, while client 2 is free.
    run("INSERT INTO O_Sale1 (BillNo, BillDate, ClientId) VALUES ('XS1', '2026-01-02', 1)");

    m_msgs.answer(false);
    // The question comes first, and a No gives Declined.
    EXPECT_EQ(DeleteMasterRow(*m_conn, "B_Client", "ClientId", 2, "客户资料"), DeleteOutcome::Declined);
    EXPECT_EQ(m_msgs.asked.last(), QString("你真的要删除该资料吗？"));
    m_msgs.answer(true);
    EXPECT_EQ(DeleteMasterRow(*m_conn, "B_Client", "ClientId", 1, "客户资料"), DeleteOutcome::Refused);
    EXPECT_EQ(m_msgs.lastText(), QString("该资料已发生了业务关系,不能删除。"));
    m_msgs.answer(true);
    EXPECT_EQ(DeleteMasterRow(*m_conn, "B_Client", "ClientId", 2, "客户资料"), DeleteOutcome::Deleted);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Client"), 1);
    // The declined attempt wrote no entry. The refused and deleted attempts wrote one each, giving
    // 2.
    EXPECT_EQ(logged("删除客户资料"), 2); // written before each attempt, the refused one too
}

TEST_P(DetailSaveTest, PriceLevelsAndDepartmentsForTheChoices) {
    run("INSERT INTO B_Department (DptId, Code, Name) VALUES (2, '02', '销售部'), (1, '01', '采购部')");
    DataSet levels, departments;
    ASSERT_TRUE(OpenPriceLevels(*m_conn, levels)) << error();
    EXPECT_EQ(levels.RecordCount(), 4);
    // Four price levels are returned, and the first has LID 1.
    EXPECT_EQ(levels.FieldByName("LID").AsInteger(), 1);
    ASSERT_TRUE(OpenDepartments(*m_conn, departments));
    // 采购部 was inserted second but comes first, so the department list is ordered, not returned in
    // insert order.
    EXPECT_EQ(departments.FieldByName("Name").AsString(), QString("采购部"));
    EXPECT_EQ(CultureChoices().size(), 9);
}
