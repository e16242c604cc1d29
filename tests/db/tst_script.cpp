/*
 * Checks how script text is split into batches at GO lines and that running a script file carries
 * out each batch in order on every backend. The first test passes text straight to
 * SplitScriptBatches and compares the batches it returns. The fixture writes a script into the
 * test's directory, and ExecuteScriptFile runs it against a database that was just created and
 * selected. ScriptedMessages records each message shown, so that failures can be checked by text,
 * caption and kind.
 */
#include "ScriptedMessages.h"
#include "TestBackends.h"
#include "db/ServerOps.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

TEST(ScriptBatches, GoRule) {
    struct Case {
        const char* name;
        QString text;
        QStringList batches;
    };
    // A line separates batches only when it is GO alone, in any case; a leading blank, a trailing
    // semicolon or GO inside a line leaves it as ordinary text. Each batch line comes back ending
    // in CRLF whatever the input used, and empty batches are dropped: "GO\nA\nGO\nGO\nB" gives
    // "A\r\n" and "B\r\n".
    const QList<Case> cases = {
        {"last batch without GO", "A\nGO\nB\n", {"A\r\n", "B\r\n"}},
        {"empty remainder sends nothing", "A\nGO\n", {"A\r\n"}},
        {"lower-case go separates", "A\ngo\nB", {"A\r\n", "B\r\n"}},
        {"mixed case separates", "A\nGo\nB", {"A\r\n", "B\r\n"}},
        {"blank before GO is no separator", "A\n GO\nB", {"A\r\n GO\r\nB\r\n"}},
        {"semicolon after GO is no separator", "A\nGO;\nB", {"A\r\nGO;\r\nB\r\n"}},
        {"GO inside a line is no separator", "SELECT 'GO'\nGO", {"SELECT 'GO'\r\n"}},
        {"two GO lines and GO first skip empty batches", "GO\nA\nGO\nGO\nB", {"A\r\n", "B\r\n"}},
        {"CRLF files", "A\r\nGO\r\nB\r\n", {"A\r\n", "B\r\n"}},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitScriptBatches(c.text), c.batches);
    }
}

class ScriptTest : public BackendTest {
protected:
    // Truncate makes a second call overwrite the same script.sql; EXPECT is used instead of ASSERT
    // because gtest's ASSERT can only return from void functions.
    QString writeScript(const QString& text) {
        const QString path = m_dir.filePath("script.sql");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }
};
JXC_INSTANTIATE_BACKENDS(ScriptTest);

TEST_P(ScriptTest, EveryStatementOfEveryBatchRuns) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "s1"));
    ASSERT_TRUE(UseDatabase(*m_conn, "s1"));
    ScriptedMessages messages;
    // Statements inside a batch are separated by semicolons, and a lower-case go splits the
    // batches; the Chinese text checks that UTF-8 survives being written and then run.
    const QString path = writeScript("CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\nINSERT INTO A VALUES (2)\n"
                                     "go\nCREATE TABLE B (Y VARCHAR(10));\nINSERT INTO B VALUES ('中文')\n");
    ASSERT_TRUE(ExecuteScriptFile(*m_conn, path)) << messages.lastText().toStdString();
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM A").toInt(), 2);
    EXPECT_EQ(m_conn->scalar("SELECT Y FROM B").toString(), "中文");
    // A successful run shows no message at all.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_P(ScriptTest, AFailingBatchStopsTheScriptAndKeepsEarlierBatches) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "s2"));
    ASSERT_TRUE(UseDatabase(*m_conn, "s2"));
    ScriptedMessages messages;
    // The middle batch fails on a missing table: table A from the first batch stays, and the third
    // batch never runs, so C is absent.
    const QString path = writeScript("CREATE TABLE A (X INTEGER)\nGO\nINSERT INTO Missing VALUES (1)\nGO\n"
                                     "CREATE TABLE C (Z INTEGER)\n");
    EXPECT_FALSE(ExecuteScriptFile(*m_conn, path));
    EXPECT_TRUE(m_conn->tableExists("A"));
    EXPECT_FALSE(m_conn->tableExists("C"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("执行SQL脚本文件错！原因："));
    EXPECT_EQ(messages.shown[0].caption, "");
    EXPECT_EQ(messages.shown[0].kind, MsgKind::Error);
}

TEST_P(ScriptTest, MissingFileSaysSo) {
    ScriptedMessages messages;
    const QString path = m_dir.filePath("nothing.sql");
    EXPECT_FALSE(ExecuteScriptFile(*m_conn, path));
    ASSERT_EQ(messages.shown.size(), 1);
    // For a missing file the message contains the path and has a caption, unlike the error shown
    // when a batch fails.
    EXPECT_EQ(messages.shown[0].text, QString("文件%1不存在!").arg(path));
    EXPECT_EQ(messages.shown[0].caption, "提示");
}

TEST_P(ScriptTest, AFailureAfterTheFirstStatementOfABatchIsReported) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "s3"));
    ASSERT_TRUE(UseDatabase(*m_conn, "s3"));
    ScriptedMessages messages;
    // This is one batch without GO; the third statement fails, and the check is that the error
    // names the table, that the statement after it did not run, and that the connection still
    // works.
    const QString path = writeScript("CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\nINSERT INTO Missing VALUES (2);\n"
                                     "CREATE TABLE B (Y INTEGER)\n");
    EXPECT_FALSE(ExecuteScriptFile(*m_conn, path));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("Missing", Qt::CaseInsensitive)) << messages.lastText().toStdString();
    EXPECT_FALSE(m_conn->tableExists("B"));
    EXPECT_TRUE(m_conn->exec("SELECT 1")) << "the connection is usable afterwards";
}
