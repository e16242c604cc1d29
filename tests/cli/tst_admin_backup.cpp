// A backup file is outside input: one edited after the backup is refused before anything is replaced,
// figures outside the limits every other write keeps are refused, and a backup made before backups
// carried checksums still restores, with a warning on standard error.
#include "AdminFixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace jxc::test {
namespace {

class AdminBackupTest : public AdminTest {
protected:
    // What a restore would change: the operators, the bills' figures and a mark made after the backup.
    QString state() {
        QStringList out;
        for (const char* sql : {"SELECT count(*) FROM B_Operator", "SELECT count(*) FROM I_BuyDetail",
                                "SELECT sum(Amount) FROM I_Buy", "SELECT sum(Quantity) FROM I_BuyDetail",
                                "SELECT sum(CPrice) FROM B_Goods", "SELECT Name FROM B_Operator WHERE Code = '01'"})
            out << m_conn->scalar(sql).toString();
        return out.join(" | ");
    }
    // A copy of `file` with the statements run on it.
    QString edited(const QString& file, const QString& name, const QStringList& statements) {
        const QString copy = m_dir.filePath(name);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(file, copy));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
            db.setDatabaseName(copy);
            EXPECT_TRUE(db.open());
            for (const QString& sql : statements) {
                QSqlQuery q(db);
                EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("edit");
        return copy;
    }
};

const QString kOld = "DELETE FROM jxc_backup_header WHERE name IN ('table_sha256', 'file_sha256')";
const QString kAltered = "，文件可能已被修改或损坏";

TEST_P(AdminBackupTest, AnEditedBackupOrAFigureOutOfBoundsIsRefusedAndTheSetStaysAsItWas) {
    AdminRun r;
    // A set with bills: a short generated trade history.
    r = admin({"create-set", "一号", "d1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = admin({"generate", "d1", "--seed", "1", "--goods", "5", "--clients", "3", "--days", "5", "--sale-lines", "20"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    ASSERT_GT(count("SELECT count(*) FROM I_BuyDetail"), 1);
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    const QString file = m_dir.filePath("d1.dat");
    r = admin({"backup", "d1", file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    ASSERT_TRUE(m_conn->exec("UPDATE B_Operator SET Name = '备份之后' WHERE Code = '01'"));
    const QString now = state();

    struct Case {
        const char* what;
        QStringList edits;
        QString reason; // what follows "还原数据库失败！原因：" (the row's key left out)
        bool warned;    // a backup without checksums
    };
    const QList<Case> cases = {
        {"a figure changed", {"UPDATE d_i_buy SET Amount = Amount + 1 WHERE rowid = 1"},
         "备份文件中表I_Buy的数据与校验和不符" + kAltered, false},
        {"a line deleted and its count adjusted",
         {"DELETE FROM d_i_buydetail WHERE rowid = 1",
          "UPDATE jxc_backup_tables SET row_count = row_count - 1 WHERE lower(name) = 'i_buydetail'"},
         "备份文件的校验和不符" + kAltered, false}, // the manifest's count is under the file's checksum
        {"an operator added and its count adjusted",
         {"INSERT INTO d_b_operator (OperatorId, Code, Name, Password, SysManager) VALUES (99, '99', '外人', '', 1)",
          "UPDATE jxc_backup_tables SET row_count = row_count + 1 WHERE lower(name) = 'b_operator'"},
         "备份文件的校验和不符" + kAltered, false}, // the manifest's count is under the file's checksum
        {"the set's version changed in the header",
         {"UPDATE jxc_backup_header SET value = '0.5' WHERE name = 'set_version'"}, "备份文件的校验和不符" + kAltered,
         false},
        {"the file's checksum taken out", {"DELETE FROM jxc_backup_header WHERE name = 'file_sha256'"},
         "备份文件的校验和不完整" + kAltered, false},
        // A backup made before checksums, edited: the limits of every other write still hold.
        {"an amount of 9e999", {kOld, "UPDATE d_i_buy SET Amount = 9e999 WHERE rowid = 1"},
         "：“Amount”不是有效的数值。", true},
        {"a quantity of 5e13", {kOld, "UPDATE d_i_buydetail SET Quantity = 5e13 WHERE rowid = 1"},
         "：“Quantity”的数值50000000000000超出了允许的范围（绝对值不超过1000000000000）。", true},
        {"a cost of -1e300", {kOld, "UPDATE d_b_goods SET CPrice = -1e300 WHERE rowid = 1"},
         "：“CPrice”的数值-1e+300超出了允许的范围（绝对值不超过1000000000000）。", true},
    };
    const QString warning = "该备份文件由较早的版本制作，没有校验和，无法验证其数据未被修改。\n";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bad = edited(file, QString("bad%1.dat").arg(++n), c.edits);
        ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
        r = admin({"restore", "d1", bad});
        EXPECT_EQ(r.status, 1) << r.out.toStdString();
        EXPECT_EQ(r.out, "");
        const QString refusal = r.err.mid(c.warned ? warning.size() : 0);
        EXPECT_EQ(r.err.left(warning.size()) == warning, c.warned) << r.err.toStdString();
        EXPECT_TRUE(refusal.startsWith("还原数据库失败！原因：")) << r.err.toStdString();
        EXPECT_TRUE(refusal.section('\n', 0, 0).endsWith(c.reason)) << r.err.toStdString();
        EXPECT_TRUE(refusal.endsWith("帐套恢复不成功！请确认没有人正在使用该帐套。\n")) << r.err.toStdString();
        ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
        EXPECT_EQ(state(), now) << "nothing replaced";
    }

    // Unedited, a backup made before checksums restores with the warning on stderr, and exits 0.
    const QString old = edited(file, "old.dat", {kOld});
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    r = admin({"restore", "d1", old});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "帐套恢复成功！\n");
    EXPECT_EQ(r.err, warning);
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    EXPECT_NE(state(), now);
    EXPECT_EQ(m_conn->scalar("SELECT Name FROM B_Operator WHERE Code = '01'").toString(), "系统管理员");

    // The backup as it was written restores without a word but its own.
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    r = admin({"restore", "d1", file});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "帐套恢复成功！\n");
    EXPECT_EQ(r.err, "");
}

JXC_INSTANTIATE_BACKENDS(AdminBackupTest);

} // namespace
} // namespace jxc::test
