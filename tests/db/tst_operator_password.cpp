/*
 * Checks the operator password calls against a B_Operator table on each backend.
 * SetOperatorPassword writes a salted argon2id hash for a known code, or empty text for an empty
 * password, and CheckOperatorPassword compares typed text with what is stored. stored() reads the
 * raw column so the cases can see what was written. SetUp gives operators 01 and 02 an empty
 * password and 03 a NULL one. The cases use these rows for matching, salting, empty against NULL,
 * quoted and injected text, and unknown codes.
 */
#include "TestBackends.h"
#include "db/OperatorPassword.h"
#include "db/ServerOps.h"

using namespace jxc;
using namespace jxc::test;

namespace {

class OperatorPasswordTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(CreateDatabase(*m_conn, "ops"));
        ASSERT_TRUE(UseDatabase(*m_conn, "ops"));
        ASSERT_TRUE(m_conn->exec("CREATE TABLE B_Operator (Code VARCHAR(10) PRIMARY KEY, Name VARCHAR(50), "
                                 "Password VARCHAR(255))"));
        ASSERT_TRUE(m_conn->exec("INSERT INTO B_Operator (Code, Name, Password) VALUES "
                                 "('01', '系统管理员', ''), ('02', '张三', ''), ('03', '李四', NULL)"));
    }

    QString stored(const QString& code) {
        return m_conn->scalar("SELECT Password FROM B_Operator WHERE Code = :c", {{"c", code}}).toString();
    }
};
JXC_INSTANTIATE_BACKENDS(OperatorPasswordTest);

} // namespace

TEST_P(OperatorPasswordTest, HashedPasswordMatchesOnlyItself) {
    const QString password = QStringLiteral("秘密pass");
    ASSERT_TRUE(SetOperatorPassword(*m_conn, "02", password));
    const QString hash = stored("02");
    // The stored text is in the argon2id encoded form and does not hold the password itself.
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    EXPECT_FALSE(hash.contains(password));

    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "02", password));
    // The wrong texts differ by case or by a trailing space, or are empty; a mismatch returns
    // false without setting an error on the connection.
    for (const QString& wrong : {QStringLiteral("秘密Pass"), QStringLiteral("秘密pass "), QString()}) {
        EXPECT_FALSE(CheckOperatorPassword(*m_conn, "02", wrong)) << wrong.toStdString();
        EXPECT_FALSE(m_conn->lastError().isError());
    }
    EXPECT_FALSE(CheckOperatorPassword(*m_conn, "01", password)) << "another operator's password";
    // Operator 01's stored password is empty text, so an empty typed password matches it.
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "01", QString()));

    // Salted: the same password stored again gives a different text that still verifies.
    ASSERT_TRUE(SetOperatorPassword(*m_conn, "02", password));
    EXPECT_NE(stored("02"), hash);
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "02", password));
}

TEST_P(OperatorPasswordTest, EmptyPasswordIsStoredAsEmptyText) {
    ASSERT_TRUE(SetOperatorPassword(*m_conn, "02", "x"));
    EXPECT_FALSE(CheckOperatorPassword(*m_conn, "02", QString()));
    ASSERT_TRUE(SetOperatorPassword(*m_conn, "02", QString()));
    EXPECT_EQ(stored("02"), QString());
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "02", QString()));
    EXPECT_FALSE(CheckOperatorPassword(*m_conn, "02", "x"));
    EXPECT_FALSE(CheckOperatorPassword(*m_conn, "03", QString())) << "NULL is no password anyone can type";
}

TEST_P(OperatorPasswordTest, TypedTextIsDataNeverSql) {
    // A quote in the password is kept as data both when stored and when checked.
    ASSERT_TRUE(SetOperatorPassword(*m_conn, "02", "it's"));
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "02", "it's"));
    for (const char* typed : {"' or '1'='1", "x' OR 1=1 --", "'; DELETE FROM B_Operator; --"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(CheckOperatorPassword(*m_conn, "02", typed));
        // Each injection text is tried as a password and as an operator code.
        EXPECT_FALSE(CheckOperatorPassword(*m_conn, typed, typed));
        EXPECT_FALSE(CheckOperatorPassword(*m_conn, typed, QString())) << "as a code it matches no operator";
        EXPECT_FALSE(m_conn->lastError().isError()) << m_conn->lastError().description.toStdString();
    }
    // Three operators remain, so none of the typed DELETE statements ran.
    EXPECT_EQ(m_conn->scalar("SELECT COUNT(*) FROM B_Operator").toInt(), 3);
}

TEST_P(OperatorPasswordTest, UnknownOperatorIsRefused) {
    // Setting a password for an unknown code fails with a connection error; checking it, or an
    // empty code, just answers false.
    EXPECT_FALSE(SetOperatorPassword(*m_conn, "99", "x"));
    EXPECT_TRUE(m_conn->lastError().isError());
    EXPECT_FALSE(CheckOperatorPassword(*m_conn, "99", QString()));
    EXPECT_FALSE(CheckOperatorPassword(*m_conn, QString(), QString()));
}
