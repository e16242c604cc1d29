/*
 * Checks the version check that runs when a set is opened, against a schema one step newer than
 * the program's. An equal version opens silently, and a set newer than the program is refused. An
 * older set is upgraded only after a Yes and only by a system manager, and a failed upgrade leaves
 * the recorded version unchanged. The upgrade also reports texts longer than their columns and
 * bills with amounts between cents, changing neither.
 */
#include "AccountSetTest.h"
#include "ScriptedMessages.h"
#include "db/AccountVersion.h"
#include "db/ServerOps.h"
#include "db/TextLengthGuards.h"
#include "db/UnroundedMoney.h"
#include "db/WorkingState.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

// Sources one step ahead of the program's, and a set made with the program's own steps: an older set.
class AccountVersionTest : public AccountSetTest {
protected:
    // The built-in schema sources are copied into the test directory, one file at a time, keeping
    // paths relative to the built-in root. One extra step file is added there, and m_newer is
    // built from the copy. The set itself was made with the built-in steps, so it is exactly one
    // step behind m_newer.
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QString root = m_dir.filePath("sources");
        const QString builtIn = SchemaSource::builtIn().root();
        for (QDirIterator it(builtIn, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            const QString dest = root + file.mid(builtIn.size());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(dest).path()) && QFile::copy(file, dest));
        }
        const int latest = AccountSchema().latestStep();
        // The new step's number is zero-padded to three digits. For example, if the latest
        // built-in step is 12, the file is "013_weight.sql".
        QFile step(root +
                   QStringLiteral("/schema/steps/%1_weight.sql").arg(latest + 1, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(step.open(QIODevice::WriteOnly));
        step.write("ALTER TABLE B_Goods ADD COLUMN Weight DOUBLE PRECISION;\n");
        step.close();
        m_newer = std::make_unique<AccountSchema>(SchemaSource(root));
        // This confirms the added file was read as the next step.
        ASSERT_EQ(m_newer->latestStep(), latest + 1);
        workingState() = WorkingState();
        workingState().operatorCode = "01";
    }
    void TearDown() override {
        workingState() = WorkingState();
        AccountSetTest::TearDown();
    }
    // Reads the version recorded in the set, so tests can compare it before and after a check.
    double version() { return AccountSchema().recordedVersion(*m_conn); }

    std::unique_ptr<AccountSchema> m_newer;
};

TEST_P(AccountVersionTest, EqualVersionsGoOnWithoutAQuestion) {
    ScriptedMessages messages;
    EXPECT_EQ(CheckAccountVersion(*m_conn), kVersionContinue);
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_P(AccountVersionTest, AnOlderSetIsUpgradedOnlyWithYesAndByASystemManager) {
    ScriptedMessages messages;
    const double old = version();
    addOperator("02", "张三");

    // With No the result is still kVersionContinue: the set opens at its old version after one
    // question.
    messages.answer(false);
    EXPECT_EQ(CheckAccountVersion(*m_conn, {}, *m_newer), kVersionContinue);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked.first().startsWith("系统发现该帐套的版本不是最新的"));
    EXPECT_DOUBLE_EQ(version(), old);

    // A non-manager who answers Yes is refused with a message. The set still opens, and the
    // version does not move.
    workingState().operatorCode = "02";
    messages.answer(true);
    EXPECT_EQ(CheckAccountVersion(*m_conn, {}, *m_newer), kVersionContinue);
    EXPECT_EQ(messages.lastText(), "您不是系统管理员,不能升级该帐套！");
    EXPECT_DOUBLE_EQ(version(), old);

    workingState().operatorCode = "01";
    QStringList texts;
    messages.answer(true);
    // As manager the upgrade runs and reports kVersionUpgraded. The collected progress texts show
    // that system tables, views and stored procedures were each updated.
    EXPECT_EQ(CheckAccountVersion(
                  *m_conn, [&](int, const QString& t) { texts << t; }, *m_newer),
              kVersionUpgraded);
    EXPECT_DOUBLE_EQ(version(), m_newer->latestVersion());
    EXPECT_GT(version(), old);
    // The Weight column can now be selected, so the added step really ran.
    EXPECT_TRUE(m_conn->exec("SELECT Weight FROM B_Goods")) << error();
    EXPECT_TRUE(texts.contains("正在更新数据库的系统表...")) << texts.join(',').toStdString();
    EXPECT_TRUE(texts.contains("正在更新数据库的视图..."));
    EXPECT_TRUE(texts.contains("正在更新数据库的存贮过程..."));
}

TEST_P(AccountVersionTest, ASetNewerThanTheProgramIsRefused) {
    ScriptedMessages messages;
    // Recording a version 0.01 above the program's latest makes the set newer than the program. It
    // is refused with one message and no question.
    run("UPDATE S_Version SET Version = :v", {{"v", AccountSchema().latestVersion() + 0.01}});
    EXPECT_EQ(CheckAccountVersion(*m_conn), kVersionCheckFailed);
    EXPECT_TRUE(messages.asked.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_NE(messages.lastText().indexOf("比本程序的版本"), -1) << messages.lastText().toStdString();
}

TEST_P(AccountVersionTest, AFailedUpgradeSaysWhyAndLeavesTheSet) {
    ScriptedMessages messages;
    const double old = version();
    // The column already exists, so the new step's ALTER fails. The version staying at old shows
    // the failed upgrade recorded nothing.
    run("ALTER TABLE B_Goods ADD COLUMN Weight DOUBLE PRECISION"); // the step's column exists already
    messages.answer(true);
    EXPECT_EQ(CheckAccountVersion(*m_conn, {}, *m_newer), kVersionCheckFailed);
    EXPECT_TRUE(messages.lastText().startsWith("升级帐套失败！失败原因："))
        << messages.lastText().toStdString();
    EXPECT_DOUBLE_EQ(version(), old);
}

// A set made before its texts were held to their columns: the upgrade holds them from then on, and
// reports the texts already too long, by table, key and column, without cutting them.
TEST_P(AccountVersionTest, TextsLongerThanTheirColumnsAreReportedByTheUpgradeAndKept) {
    ASSERT_TRUE(dropTextLengthGuards(*m_conn));
    addBillMasterData();
    // \U00020BB7 lies outside the Basic Multilingual Plane, so each copy takes two UTF-16 units.
    // The memo is 201 characters but 402 QChars.
    const QString memo = QString::fromUcs4(U"\U00020BB7").repeated(201);
    const QString insert =
        "INSERT INTO I_Buy (BillNo, BillDate, SupplierId, Memo) VALUES (:no, '2026-01-02', 1, :memo)";
    // PostgreSQL never held such a text; SQLite did before.
    const bool held = m_conn->exec(insert, {{"no", "B-1"}, {"memo", memo}});
    EXPECT_EQ(held, driver() == Driver::SQLite) << error();

    ScriptedMessages messages;
    messages.answer(true);
    ASSERT_EQ(CheckAccountVersion(*m_conn, {}, *m_newer), kVersionUpgraded);
    // Only a held over-long row is reported, naming its table, key and column with 201 against
    // 200. The stored memo is left uncut.
    if (held) {
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.lastText().contains("表I_Buy（BillNo=B-1）的列Memo：201个字符，最多200个"))
            << messages.lastText().toStdString();
        EXPECT_EQ(m_conn->scalar("SELECT Memo FROM I_Buy WHERE BillNo = 'B-1'").toString(), memo);
    } else {
        EXPECT_TRUE(messages.shown.isEmpty());
    }
    // After the upgrade the limit applies again: 201 characters are refused. memo.left(400) takes
    // 400 UTF-16 units, which is 200 characters, and is accepted.
    EXPECT_FALSE(m_conn->exec(insert, {{"no", "B-2"}, {"memo", memo}}));
    EXPECT_TRUE(m_conn->exec(insert, {{"no", "B-3"}, {"memo", memo.left(400)}})) << error();
}

// Bills saved before amounts were kept in cents: the upgrade names those with an amount between cents
// (head or line) and leaves every figure as it was; a whole-cent amount with binary noise is not one.
TEST_P(AccountVersionTest, BillsWithAmountsBetweenCentsAreReportedByTheUpgradeAndKept) {
    addBillMasterData();
    run("INSERT INTO I_Buy (BillNo, BillDate, SupplierId, Amount) VALUES ('B-1', '2026-01-02', 1, 92.625)");
    run("INSERT INTO I_Buy (BillNo, BillDate, SupplierId, Amount) VALUES ('B-2', '2026-01-02', 1, 0.3)");
    run("INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId, Quantity, Price, Amount) VALUES "
        "('B-2', 1, 1, 3, 0.1, :a)",
        {{"a", 0.1 + 0.2}});
    run("INSERT INTO O_Sale1 (BillNo, BillDate, Amount) VALUES ('S-1', '2026-01-02', 92.63)");
    run("INSERT INTO O_Sale1Detail (BillNo, ItemNo, GoodsId, Quantity, Price, Amount) VALUES "
        "('S-1', 1, 1, 90, 0.75, 64.125), ('S-1', 2, 2, 20, 1.5, 28.5), ('S-1', 3, 2, 1, 0.005, 0.005)");

    QList<UnroundedBill> found;
    ASSERT_TRUE(findUnroundedBills(*m_conn, found)) << error();
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).table, "I_Buy");
    EXPECT_EQ(found.at(0).billNo, "B-1");
    EXPECT_EQ(found.at(1).table, "O_Sale1");
    EXPECT_EQ(found.at(1).billNo, "S-1");

    ScriptedMessages messages;
    messages.answer(true);
    ASSERT_EQ(CheckAccountVersion(*m_conn, {}, *m_newer), kVersionUpgraded);
    ASSERT_EQ(messages.shown.size(), 1);
    const QString report = messages.lastText();
    // The report starts with the count (2) and ends with one "table: bill" line per bill, in the
    // same order findUnroundedBills gave.
    EXPECT_TRUE(report.startsWith("帐套中有2张单据的金额不是整分")) << report.toStdString();
    EXPECT_TRUE(report.endsWith("：\n表I_Buy：B-1\n表O_Sale1：S-1")) << report.toStdString();
    // The amounts compare exactly equal, so the upgrade rounded nothing.
    EXPECT_EQ(m_conn->scalar("SELECT Amount FROM I_Buy WHERE BillNo = 'B-1'").toDouble(), 92.625);
    EXPECT_EQ(m_conn->scalar("SELECT Amount FROM O_Sale1Detail WHERE BillNo = 'S-1' AND ItemNo = 1").toDouble(),
              64.125);
}

JXC_INSTANTIATE_BACKENDS(AccountVersionTest);

} // namespace
