/*
 * Tests how runBillTransaction retries on each backend. A body that leaves a retryable native
 * error code on the connection is rolled back and run again from the start. Any other failure ends
 * the run after one attempt, and the optional third argument caps the number of attempts. A
 * separate table pins down which error kinds and native codes isRetryableError accepts.
 */
#include "BillFixture.h"

#include "bills/engine/BillStore.h"
#include "bills/engine/BillTransaction.h"
#include "bills/engine/EffectContext.h"

#include <QSqlError>

namespace jxc::test {

namespace {

class BillTransactionTest : public BillTest {
protected:
    // The code this backend gives a transaction that should simply run again.
    QString retryableCode() const {
        // PostgreSQL gets its own code and every other driver gets the other one; both codes
        // appear as retryable in the RetryableErrors table.
        return driver() == Driver::PostgreSQL ? QStringLiteral("40P01") : QStringLiteral("517");
    }
};

TEST_P(BillTransactionTest, ADeadlockRunsTheWholeTransactionAgain) {
    int calls = 0;
    // The body runs its update on every call, but on the first call it then records a retryable
    // error and returns false, so the transaction is rolled back and the body is called again; the
    // second call returns true and commits.
    const TransactionOutcome out = runBillTransaction(*m_conn, [&](EffectContext& ctx) {
        ++calls;
        if (!ctx.conn.exec(
                QStringLiteral("update B_Supplier set Payable=COALESCE(Payable,0)+10 where SupplierId=1")))
            return false;
        if (calls == 1) {
            ctx.conn.setError(QSqlError(QStringLiteral("deadlock"), QStringLiteral("deadlock detected"),
                                        QSqlError::StatementError, retryableCode()));
            return false;
        }
        return true;
    });
    EXPECT_TRUE(out.ok) << out.errorText.toStdString();
    EXPECT_EQ(out.attempts, 2);
    // Two attempts each added 10, yet Payable is 10 and not 20, so only the committed second
    // attempt remains.
    EXPECT_DOUBLE_EQ(payable(), 10) << "the first attempt was rolled back";
}

TEST_P(BillTransactionTest, OtherFailuresAreNotRetriedAndRetriesAreBounded) {
    const struct {
        const char* name;
        QString code;
        int attempts;
    } cases[] = {{"engine's own refusal", QString(), 1}, {"retryable every time", retryableCode(), 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const TransactionOutcome out = runBillTransaction(
            *m_conn,
            [&](EffectContext& ctx) {
                ++calls;
                m_conn->exec(QStringLiteral(
                    "update B_Supplier set Payable=COALESCE(Payable,0)+10 where SupplierId=1"));
                if (c.code.isEmpty()) return ctx.fail(QStringLiteral("不行"));
                ctx.conn.setError(QSqlError(QStringLiteral("x"), QStringLiteral("busy"),
                                            QSqlError::StatementError, c.code));
                return false;
            },
            3);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.attempts, c.attempts);
        EXPECT_EQ(calls, c.attempts);
        // Payable stays 0 in both cases, because every attempt's +10 is rolled back, including the
        // last attempt of the bounded case.
        EXPECT_DOUBLE_EQ(payable(), 0);
    }
}

// An empty code and a DuplicateKey kind are both expected to be refused, whatever the code.
TEST(RetryableErrors, OnlySerialisationDeadlockAndBusy) {
    const struct {
        ErrorKind kind;
        const char* code;
        bool retry;
    } cases[] = {{ErrorKind::Other, "40001", true},
                 {ErrorKind::Other, "40P01", true},
                 {ErrorKind::Other, "5", true},
                 {ErrorKind::Other, "517", true},
                 {ErrorKind::Other, "6", true},
                 {ErrorKind::DuplicateKey, "23505", false},
                 {ErrorKind::DuplicateKey, "2067", false},
                 {ErrorKind::Other, "42P01", false},
                 {ErrorKind::Other, "1", false},
                 {ErrorKind::Other, "", false}};
    for (const auto& c : cases) {
        DbError e;
        e.kind = c.kind;
        e.nativeCode = QString::fromLatin1(c.code);
        EXPECT_EQ(isRetryableError(e), c.retry) << c.code;
    }
}

} // namespace

JXC_INSTANTIATE_BACKENDS(BillTransactionTest);

} // namespace jxc::test
