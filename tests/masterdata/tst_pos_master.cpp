// The POS back office and VIP rules: password columns and hashes, the card password change, the
// replacement of cashier rights and front-desk options, and the saves of tills, cashiers, cards and bands.
#include "MasterDataTest.h"

#include "db/AccountSchema.h"
#include "db/DataSet.h"
#include "db/ServerOps.h"
#include "framework/DataDictionary.h"
#include "pos/PosMembers.h"
#include "pos/PosOptions.h"
#include "pos/PosPasswords.h"
#include "pos/PosRights.h"
#include "pos/VipMembers.h"

#include <QDate>
#include <QSqlQuery>

#include <memory>

using namespace jxc;
using jxc::test::MasterDataTest;

class PosMasterTest : public MasterDataTest {
protected:
    // A member's record opened as its dialog opens it: on a new row, or on the row with the key.
    std::unique_ptr<AddEditRecord> dialog(MasterKind kind, const std::function<void(AddEditRecord&)>& rules,
                                          const QVariant& key = {}) {
        const DetailMember& m = posMember(kind);
        auto rec = std::make_unique<AddEditRecord>(*m_conn, m, m_row);
        rules(*rec);
        const EditMode mode = key.isNull() ? EditMode::emNew : EditMode::emEdit;
        // The list's own statement, as the list hands it to the dialog.
        const QString sql = AddEditRecord::dialogSql(GetViewSql(*m_conn, m.moduleCode), "1=1");
        EXPECT_TRUE(rec->open(sql, key, mode)) << error();
        if (mode == EditMode::emNew) {
            EXPECT_TRUE(rec->newRow());
        }
        return rec;
    }
    void set(const QString& field, const QVariant& value) {
        if (m_row.State() == DataSetState::Browse) m_row.Edit();
        m_row.FieldByName(field).setValue(value);
    }
    QString text(const QString& sql) { return m_conn->scalar(sql).toString(); }
    void addCashier(int id, const QString& code) {
        run("INSERT INTO PosOperator (OperatorId, Code, Name, Password) VALUES (:id, :c, :n, '')",
            {{"id", id}, {"c", code}, {"n", QString(QStringLiteral("收银员") + code)}});
    }
    void addCard(int id, const QString& no) {
        run("INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType) VALUES (:id, :no, '储值卡', "
            "'会员价消费')",
            {{"id", id}, {"no", no}});
    }
    QList<int> rights(int operatorId) {
        return ints("SELECT RightId FROM PosOperatorRight WHERE OperatorId = :id ORDER BY RightId",
                    {{"id", operatorId}});
    }

    DataSet m_row;
};
JXC_INSTANTIATE_BACKENDS(PosMasterTest);

// A set made before the passwords were hashed: its 60-character columns become wide enough for a hash on
// both backends (on SQLite the length guards are made again with the new length), the stored values
// stay, and a text past the new length is still refused.
TEST_P(PosMasterTest, UpgradedSetHoldsPasswordHashes) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "old")) << error();
    ASSERT_TRUE(UseDatabase(*m_conn, "old")) << error();
    ASSERT_TRUE(createAccountSchema(*m_conn, 17)) << error();
    ASSERT_TRUE(loadSystemData(*m_conn)) << error();
    run("INSERT INTO PosOperator (OperatorId, Code, Name, Password, SysManager) VALUES (1, '001', '甲', 'abc', 1)");
    run("INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 2)");
    run("INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType, Password) VALUES (1, 'V1', '储值卡', "
        "'会员价消费', 'xyz')");
    ASSERT_TRUE(upgradeAccountSchema(*m_conn)) << error();

    EXPECT_EQ(text("SELECT Password FROM PosOperator WHERE OperatorId = 1"), QString("abc"));
    EXPECT_EQ(text("SELECT Password FROM B_VIPCards WHERE CardId = 1"), QString("xyz"));
    EXPECT_EQ(rights(1), QList<int>{2}); // the cashier's rows survived the column's remaking

    ASSERT_TRUE(SetCashierPassword(*m_conn, 1, "123")) << error();
    ASSERT_TRUE(SetCardPassword(*m_conn, "V1", "456")) << error();
    EXPECT_GT(text("SELECT Password FROM PosOperator WHERE OperatorId = 1").size(), 60);
    EXPECT_TRUE(CheckCashierPassword(*m_conn, "001", "123"));
    EXPECT_TRUE(CheckCardPassword(*m_conn, "V1", "456"));

    EXPECT_FALSE(m_conn->exec("UPDATE PosOperator SET Password = :p", {{"p", QString(256, 'x')}}));
    EXPECT_FALSE(m_conn->exec("UPDATE B_VIPCards SET Password = :p", {{"p", QString(256, 'x')}}));
    // A new cashier without a password gets the empty one.
    run("INSERT INTO PosOperator (OperatorId, Code, Name) VALUES (2, '002', '乙')");
    EXPECT_EQ(count("SELECT count(*) FROM PosOperator WHERE OperatorId = 2 AND Password = ''"), 1);
}

// Stored hashes, never the typed text; the typed text is compared trimmed; an empty stored password
// matches only an empty one, and a card's NULL counts as empty.
TEST_P(PosMasterTest, CashierAndCardPasswordsAreStoredHashed) {
    addCashier(1, "001");
    addCard(1, "V1");
    ASSERT_TRUE(SetCashierPassword(*m_conn, 1, " 123 "));
    const QString stored = text("SELECT Password FROM PosOperator WHERE OperatorId = 1");
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("123"));
    struct Case {
        const char* typed;
        bool matches;
    };
    for (const Case& c : {Case{"123", true}, Case{" 123", true}, Case{"12", false}, Case{"", false}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CheckCashierPassword(*m_conn, "001", c.typed), c.matches);
    }
    EXPECT_FALSE(CheckCashierPassword(*m_conn, "999", "123"));
    EXPECT_FALSE(SetCashierPassword(*m_conn, 99, "1"));

    EXPECT_TRUE(CheckCardPassword(*m_conn, "V1", ""));
    EXPECT_FALSE(CheckCardPassword(*m_conn, "V1", "x"));
    run("UPDATE B_VIPCards SET Password = NULL");
    EXPECT_TRUE(CheckCardPassword(*m_conn, "V1", ""));
}

// The password change: each refusal with its message and editor, nothing written before the old
// password matched; a never-set card takes an empty old password; an empty new password is allowed.
TEST_P(PosMasterTest, CardPasswordChangeChecksInOrder) {
    addCard(1, "V1");
    struct Case {
        const char *card, *old, *new1, *new2;
        CardPassField focus;
        const char* message;
    };
    const Case cases[] = {
        {" ", "", "1", "1", CardPassField::CardNo, "会员卡号不能为空！"},
        {"V1", "", "1", "2", CardPassField::NewPass, "新密码与确认密码必须相同！"},
        {"V9", "", "1", "1", CardPassField::CardNo, "输入的会员卡号不存在！"},
        {"V1", "x", "1", "1", CardPassField::OldPass, "原密码不正确！"},
        {" V1 ", "", " 77 ", "77", CardPassField::None, "恭喜您，修改密码成功！"},
        {"V1", "", "8", "8", CardPassField::OldPass, "原密码不正确！"},
        {"V1", "77", "", "", CardPassField::None, "恭喜您，修改密码成功！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + "/" + c.old + "/" + c.new1);
        const QString before = text("SELECT Password FROM B_VIPCards WHERE CardId = 1");
        EXPECT_EQ(ChangeCardPassword(*m_conn, c.card, c.old, c.new1, c.new2), c.focus);
        EXPECT_EQ(m_msgs.lastText(), QString(c.message));
        EXPECT_EQ(m_msgs.shown.last().caption, QString("提示"));
        if (c.focus != CardPassField::None) {
            EXPECT_EQ(text("SELECT Password FROM B_VIPCards WHERE CardId = 1"), before);
        } else {
            EXPECT_TRUE(CheckCardPassword(*m_conn, "V1", c.new1));
        }
    }
    EXPECT_EQ(text("SELECT Password FROM B_VIPCards WHERE CardId = 1"), QString(""));
}

// A cashier's rights are replaced whole or not at all; RightIds outside 1..10 are not loaded.
TEST_P(PosMasterTest, RightsAreReplacedInOneTransaction) {
    addCashier(1, "001");
    ASSERT_TRUE(SavePosRights(*m_conn, 1, {1, 5, 9}));
    EXPECT_EQ(rights(1), (QList<int>{1, 5, 9}));
    // The second insert breaks the key: the delete before it is undone too.
    EXPECT_FALSE(SavePosRights(*m_conn, 1, {2, 2}));
    EXPECT_EQ(rights(1), (QList<int>{1, 5, 9}));
    ASSERT_TRUE(SavePosRights(*m_conn, 1, {}));
    EXPECT_TRUE(rights(1).isEmpty());

    run("INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 3), (1, 11)");
    QSet<int> granted;
    ASSERT_TRUE(LoadPosRights(*m_conn, 1, granted));
    EXPECT_EQ(granted, QSet<int>{3});
}

// Sixteen rows whatever is given (empty edits as "", unticked flags as "否"), and a failure on the way
// leaves the options as they were.
TEST_P(PosMasterTest, OptionsAreRewrittenWholeInOneTransaction) {
    ASSERT_TRUE(SavePosOptions(*m_conn, {}));
    EXPECT_EQ(count("SELECT count(*) FROM PosOptions"), 16);
    EXPECT_EQ(count("SELECT count(*) FROM PosOptions WHERE OptionValue = ''"), 6);
    EXPECT_EQ(count("SELECT count(*) FROM PosOptions WHERE OptionValue = '否'"), 10);

    ASSERT_TRUE(SavePosOptions(*m_conn, {{"Header1", " 小票 "}, {"Digit", "2"}, {"PrintPoint", "是"}}));
    QHash<QString, QString> values;
    ASSERT_TRUE(LoadPosOptions(*m_conn, values));
    EXPECT_EQ(values.value("Header1"), QString(" 小票 ")); // as typed, not trimmed
    EXPECT_EQ(values.value("Digit"), QString("2"));
    EXPECT_TRUE(posFlagTicked(values.value("PrintPoint")));
    EXPECT_FALSE(posFlagTicked(values.value("PrintBillNo")));

    // The last option is too long for its column: nothing of the new set is kept.
    EXPECT_FALSE(SavePosOptions(*m_conn, {{"Header1", "新"}, {"Footer1", QString(201, 'x')}}));
    ASSERT_TRUE(LoadPosOptions(*m_conn, values));
    EXPECT_EQ(values.size(), 16);
    EXPECT_EQ(values.value("Header1"), QString(" 小票 "));
}

// Tills and shifts: code and name required with their own messages, the code never generated, a
// duplicate code refused with the row kept for correction.
TEST_P(PosMasterTest, TillAndShiftSavesNeedCodeAndName) {
    struct Case {
        MasterKind kind;
        void (*rules)(AddEditRecord&);
        const char *code, *name, *noCode, *noName;
    };
    const Case cases[] = {
        {MasterKind::PosMachine, attachPosMachineRules, "MachineCode", "MachineName", "POS机代码不能为空！",
         "POS机名称不能为空！"},
        {MasterKind::PosClassNo, attachPosClassRules, "ClassCode", "ClassName", "班次代码不能为空！",
         "班次名称不能为空！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString table = posMember(c.kind).table;
        auto rec = dialog(c.kind, c.rules);
        set(c.name, "一号");
        SaveResult r = rec->save();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.focusField, QString(c.code));
        EXPECT_EQ(m_msgs.lastText(), QString(c.noCode));
        set(c.code, "01");
        set(c.name, "  ");
        r = rec->save();
        EXPECT_EQ(r.focusField, QString(c.name));
        EXPECT_EQ(m_msgs.lastText(), QString(c.noName));
        EXPECT_EQ(count("SELECT count(*) FROM " + table), 0);
        set(c.name, "一号");
        ASSERT_TRUE(rec->save().ok()) << m_msgs.lastText().toStdString();
        EXPECT_EQ(m_msgs.lastText(), QString("保存数据成功！ "));
        set(c.code, "01");
        set(c.name, "二号");
        EXPECT_FALSE(rec->save().ok());
        EXPECT_EQ(m_msgs.lastText(), QString("保存数据失败！已存在相同的代码！"));
        EXPECT_EQ(m_row.State(), DataSetState::Insert);
        EXPECT_EQ(count("SELECT count(*) FROM " + table), 1);
    }
}

// The cashier's password: trimmed password and confirmation compared, the trimmed one stored hashed; a
// stored cashier saved without retyping keeps the stored hash; one without a password must get one.
TEST_P(PosMasterTest, CashierSaveHashesTheTypedPasswordOnce) {
    TypedPassword typed;
    const auto rules = [&](AddEditRecord& r) { attachPosOperatorRules(r, [&] { return typed; }); };
    auto rec = dialog(MasterKind::PosOperator, rules);
    EXPECT_EQ(m_row.FieldByName("SysManager").AsInteger(), 0);
    set("Code", "001");
    set("Name", "甲");
    struct Case {
        const char *password, *confirm, *message;
    };
    for (const Case& c : {Case{"", "", "收银员密码不能为空！"}, Case{"123", "124", "密码与确认密码不一致！"}}) {
        typed = {c.password, c.confirm};
        const SaveResult r = rec->save();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.focusField, QString("Password"));
        EXPECT_EQ(m_msgs.lastText(), QString(c.message));
    }
    EXPECT_EQ(count("SELECT count(*) FROM PosOperator"), 0);
    typed = {" 123 ", "123"};
    ASSERT_TRUE(rec->save().ok()) << m_msgs.lastText().toStdString();
    const int id = count("SELECT OperatorId FROM PosOperator WHERE Code = '001'");
    const QString hash = text("SELECT Password FROM PosOperator WHERE Code = '001'");
    EXPECT_TRUE(CheckCashierPassword(*m_conn, "001", "123"));

    auto edit = dialog(MasterKind::PosOperator, rules, id);
    typed = {};
    set("Name", "甲乙");
    ASSERT_TRUE(edit->save().ok()) << m_msgs.lastText().toStdString();
    EXPECT_EQ(text("SELECT Password FROM PosOperator WHERE Code = '001'"), hash);
    EXPECT_EQ(text("SELECT Name FROM PosOperator WHERE Code = '001'"), QString("甲乙"));

    typed = {"9", "9"};
    auto retyped = dialog(MasterKind::PosOperator, rules, id);
    set("Name", "甲");
    ASSERT_TRUE(retyped->save().ok());
    EXPECT_TRUE(CheckCashierPassword(*m_conn, "001", "9"));

    // A stored cashier without a password (made before this program hashed them) must be given one.
    run("UPDATE PosOperator SET Password = ''");
    typed = {};
    auto empty = dialog(MasterKind::PosOperator, rules, id);
    set("Name", "丙");
    EXPECT_FALSE(empty->save().ok());
    EXPECT_EQ(m_msgs.lastText(), QString("收银员密码不能为空！"));
}

// Cards: a new card's defaults, the checks of the save in order, and the discount type clearing the rate.
TEST_P(PosMasterTest, CardSaveChecksTypesAndRate) {
    auto rec = dialog(MasterKind::VIPCard, attachVipCardRules);
    EXPECT_EQ(m_row.FieldByName("HandOutDate").AsDateTime().date(), QDate::currentDate());
    EXPECT_EQ(m_row.FieldByName("Amount").AsFloat(), 0.0);
    EXPECT_EQ(m_row.FieldByName("CardState").AsString(), QString("有效"));
    EXPECT_FALSE(VipBalanceEditable(m_row));
    struct Case {
        const char *cardNo, *cardType, *discountType;
        QVariant rate;
        const char* message; // nullptr: saved
    };
    const Case cases[] = {
        {"", "储值卡", "会员价消费", {}, "会员卡号不能为空！"},
        {"V1", "", "会员价消费", {}, "会员卡类型不能为空！"},
        {"V1", "储值卡", "", {}, "优惠方式不能为空！"},
        {"V1", "普通卡", "自定义折扣", {}, "折扣率不能为空！"},
        {"V1", "普通卡", "自定义折扣", 0, "折扣率必须大于0！"},
        {"V1", "普通卡", "自定义折扣", -5, "折扣率必须大于0！"},
        {"V1", "普通卡", "会员价消费", {}, nullptr},
        {"V2", "储值卡", "自定义折扣", 95, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cardNo) + c.cardType + c.discountType + c.rate.toString().toStdString());
        set("CardNo", c.cardNo);
        set("CardType", c.cardType);
        set("DiscountType", c.discountType);
        set("Discount", c.rate);
        const SaveResult r = rec->save();
        EXPECT_EQ(r.ok(), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(m_msgs.lastText(), QString(c.message));
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM B_VIPCards"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM B_VIPCards WHERE CardNo = 'V1' AND Discount IS NULL AND Amount = 0 AND "
                    "CardState = '有效' AND Password = ''"),
              1);

    const int id = count("SELECT CardId FROM B_VIPCards WHERE CardNo = 'V2'");
    auto edit = dialog(MasterKind::VIPCard, attachVipCardRules, id);
    EXPECT_TRUE(VipBalanceEditable(m_row));
    EXPECT_TRUE(VipDiscountEditable(m_row));
    VipDiscountTypeChanged(m_row); // browsing: nothing changes
    EXPECT_EQ(m_row.FieldByName("Discount").AsFloat(), 95.0);
    set("DiscountType", "会员价消费");
    VipDiscountTypeChanged(m_row);
    EXPECT_TRUE(m_row.FieldByName("Discount").IsNull());
    ASSERT_TRUE(edit->save().ok());
    EXPECT_EQ(count("SELECT count(*) FROM B_VIPCards WHERE CardNo = 'V2' AND Discount IS NULL"), 1);
}

TEST_P(PosMasterTest, BandSaveNeedsBoundsAndAPositiveRate) {
    auto rec = dialog(MasterKind::AutoDiscount, attachAutoDiscountRules);
    struct Case {
        QVariant down, up, rate;
        const char *message, *focus;
    };
    const Case cases[] = {
        {{}, 100, 95, "消费下限不能为空！", "DownAmount"},
        {0, {}, 95, "消费上限不能为空！", "UpAmount"},
        {0, 100, {}, "折扣率不能为空！", "Discount"},
        {0, 100, 0, "折扣率必须大于0！", "Discount"},
        {0, 100, 95, "保存数据成功！ ", "DownAmount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        set("DownAmount", c.down);
        set("UpAmount", c.up);
        set("Discount", c.rate);
        const SaveResult r = rec->save();
        EXPECT_EQ(m_msgs.lastText(), QString(c.message));
        EXPECT_EQ(r.focusField, QString(c.focus));
    }
    EXPECT_EQ(count("SELECT count(*) FROM B_AutoDiscount WHERE DownAmount = 0 AND UpAmount = 100 AND Discount = 95"),
              1);
}
