// Backups carry a set between the backends within the value limits: a set holding the longest texts
// and the largest figures goes from SQLite to PostgreSQL and back unchanged, and a row that does not
// fit the target is named (table, key, column) while the target stays as it was.
#include "ScriptedMessages.h"
#include "TestBackends.h"
#include "db/AccountSchema.h"
#include "db/Backend.h"
#include "db/BackupRestore.h"
#include "db/ServerOps.h"
#include "db/SqlFunctions.h"
#include "db/TextLengthGuards.h"
#include "db/ValueLimits.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace jxc;
using namespace jxc::test;

namespace {

QString wide(int n) {
    return QString::fromUcs4(U"\U00020BB7").repeated(n);
}

// Restores build their tables from the program's schema, as the program has them do.
class ProgramSchemaForRestore {
public:
    ProgramSchemaForRestore() {
        setRestoreSchemaBuilder([](Connection& target, double version) {
            return AccountSchema().createSchemaForRestore(target, version);
        });
    }
    ~ProgramSchemaForRestore() { setRestoreSchemaBuilder({}); }
};

void makeEmptySet(Connection& c, const QString& name) {
    ASSERT_TRUE(CreateDatabase(c, name)) << c.lastError().description.toStdString();
    ASSERT_TRUE(UseDatabase(c, name));
    ASSERT_TRUE(createAccountSchema(c)) << c.lastError().description.toStdString();
}

// One row in every table: every text as long as its column allows in 4-byte characters (unbounded ones
// 1000), figures at the bounds and just inside with cents, every integer 1 so the keys meet.
void fillToTheLimits(Connection& c) {
    const double figures[] = {kMaxFigure, -kMaxFigure, 999999999999.99, -999999999999.99, 0.01};
    QStringList pending = c.getTableNames();
    pending.removeIf([](const QString& t) { return t.compare("S_Version", Qt::CaseInsensitive) == 0; });
    // Children wait for their parents: insert what can be inserted until nothing is left.
    while (!pending.isEmpty()) {
        QStringList failed;
        for (const QString& table : pending) {
            QStringList names, marks;
            Params params;
            int figure = 0;
            for (const ColumnInfo& col : c.backend().columns(table)) {
                const QString p = QString("p%1").arg(params.size());
                QVariant v;
                switch (col.kind) {
                case ColumnInfo::Kind::Text:
                    v = wide(col.length > 0 ? col.length : 1000);
                    break;
                case ColumnInfo::Kind::Integer:
                    v = 1;
                    break;
                case ColumnInfo::Kind::Real:
                    v = figures[figure++ % std::size(figures)];
                    break;
                case ColumnInfo::Kind::Date:
                    v = QDate(2026, 12, 31);
                    break;
                case ColumnInfo::Kind::Timestamp:
                    v = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
                    break;
                case ColumnInfo::Kind::Blob:
                    v = QByteArray("\x00\xff limits", 9);
                    break;
                }
                names << col.name;
                marks << ":" + p;
                params.insert(p, v);
            }
            if (!c.exec(
                    QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")),
                    params))
                failed << table;
        }
        ASSERT_LT(failed.size(), pending.size()) << "cannot insert into " << failed.join(", ").toStdString()
                                                 << ": " << c.lastError().description.toStdString();
        pending = failed;
    }
}

// Every row of every table as text, each value as its column's kind holds it, doubles to the last bit.
QStringList dumpSet(Connection& c, const QStringList& tables) {
    QStringList out;
    for (const QString& table : tables) {
        // PostgreSQL's catalogue keeps unquoted names in lower case.
        const QList<ColumnInfo> columns =
            c.backend().columns(c.driver() == Driver::PostgreSQL ? table.toLower() : table);
        QStringList names;
        for (const ColumnInfo& col : columns)
            names << col.name;
        auto q = c.query(QString("SELECT %1 FROM %2 ORDER BY 1").arg(names.join(", "), table));
        EXPECT_TRUE(q.has_value()) << table.toStdString() << ": " << c.lastError().description.toStdString();
        if (!q) continue;
        while (q->next()) {
            QStringList cells;
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant v = valueForKind(q->value(i), columns.at(i).kind);
                if (v.isNull())
                    cells << "NULL";
                else if (v.typeId() == QMetaType::QByteArray)
                    cells << "0x" + QString::fromLatin1(v.toByteArray().toHex());
                else if (v.typeId() == QMetaType::QDate)
                    cells << dateText(v.toDate());
                else if (v.typeId() == QMetaType::QDateTime)
                    cells << dateTimeText(v.toDateTime());
                else if (v.typeId() == QMetaType::Double)
                    cells << QString::number(v.toDouble(), 'g', 17);
                else
                    cells << v.toString();
            }
            out << table + ": " + cells.join(" | ");
        }
    }
    return out;
}

// The first row that differs, so a failure names it instead of printing two whole sets.
std::string firstDifference(const QStringList& got, const QStringList& want) {
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got.at(i) != want.at(i))
            return QString("row %1:\n got  %2\n want %3").arg(i).arg(got.at(i), want.at(i)).toStdString();
    return got.size() == want.size() ? std::string() : QString("%1 rows, want %2").arg(got.size()).arg(want.size()).toStdString();
}

TEST(ValueLimitsBackup, TheLongestTextsAndLargestFiguresGoToPostgreSQLAndBackUnchanged) {
    if (!postgresConfigured()) GTEST_SKIP() << "PostgreSQL not configured";
    QTemporaryDir liteDir, pgDir;
    Connection lite, pg;
    ASSERT_TRUE(lite.open(freshServer(Driver::SQLite, liteDir)));
    ASSERT_TRUE(pg.open(freshServer(Driver::PostgreSQL, pgDir)));
    ProgramSchemaForRestore schema;
    makeEmptySet(lite, "Books");
    fillToTheLimits(lite);
    const QStringList tables = lite.getTableNames();
    const QStringList original = dumpSet(lite, tables);
    ASSERT_GT(original.size(), 50);
    ASSERT_TRUE(original.join("\n").contains(wide(200))) << "the memo columns are full";

    ScriptedMessages messages;
    ASSERT_TRUE(lite.useDatabase("msdb"));
    const QString toServer = liteDir.filePath("to-server.dat");
    ASSERT_TRUE(BackupDatabase(lite, "Books", toServer)) << lite.lastError().description.toStdString();
    ASSERT_TRUE(RestoreDatabase(pg, toServer, "Books")) << messages.lastText().toStdString();
    ASSERT_TRUE(pg.useDatabase("Books"));
    EXPECT_EQ(firstDifference(dumpSet(pg, tables), original), "");

    ASSERT_TRUE(pg.useDatabase("msdb"));
    const QString back = liteDir.filePath("back.dat");
    ASSERT_TRUE(BackupDatabase(pg, "Books", back)) << pg.lastError().description.toStdString();
    ASSERT_TRUE(RestoreDatabase(lite, back, "Books")) << messages.lastText().toStdString();
    ASSERT_TRUE(lite.useDatabase("Books"));
    EXPECT_EQ(firstDifference(dumpSet(lite, tables), original), "");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The target of the restore is either backend; the backup comes from an SQLite set made before its
// texts were held to their columns.
class ValueLimitsRestoreTest : public BackendTest {};

TEST_P(ValueLimitsRestoreTest, ARowThatDoesNotFitIsNamedAndTheTargetStaysAsItWas) {
    ProgramSchemaForRestore schema;
    QTemporaryDir liteDir;
    Connection lite;
    ASSERT_TRUE(lite.open(freshServer(Driver::SQLite, liteDir)));
    makeEmptySet(lite, "Old");
    ASSERT_TRUE(dropTextLengthGuards(lite));
    ASSERT_TRUE(lite.exec("INSERT INTO B_Supplier (SupplierId, Code, Name) VALUES (1, 'S1', '甲')"));
    ASSERT_TRUE(lite.exec("INSERT INTO B_Goods (GoodsId, Code, Name) VALUES (1, 'G1', '乙')"));
    ASSERT_TRUE(lite.exec(
        "INSERT INTO I_Buy (BillNo, BillDate, SupplierId, Memo) VALUES ('B-1', '2026-01-02', 1, :m)",
        {{"m", wide(200)}}));
    struct Misfit {
        const char* what;
        const char* sql;
        QVariant value;
        const char* message;
    };
    QList<Misfit> misfits = {
        {"a memo one past its length",
         "INSERT INTO I_Buy (BillNo, BillDate, SupplierId, Memo) VALUES ('B-2', '2026-01-02', 1, :v)",
         wide(201), "表I_Buy（BillNo=B-2）的列Memo有201个字符，超过了该列的长度200"},
    };
    // PostgreSQL's client library would cut the text at the NUL; SQLite keeps it as it is.
    if (driver() == Driver::PostgreSQL)
        misfits.append({"a NUL in a line's memo",
                        "INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId, Memo) VALUES ('B-1', 2, 1, :v)",
                        QString(QString("a") + QChar(0) + "b"),
                        "表I_BuyDetail（BillNo=B-1, ItemNo=2）的列Memo含有空字符（U+0000）"});

    // The target already holds a set of that name, which must survive every failed restore.
    makeEmptySet(*m_conn, "Books");
    ASSERT_TRUE(m_conn->exec("INSERT INTO B_Supplier (SupplierId, Code, Name) VALUES (7, 'S7', '原有')"));
    const QStringList tables = m_conn->getTableNames();
    const QStringList before = dumpSet(*m_conn, tables);
    ASSERT_TRUE(m_conn->useDatabase("msdb"));

    int n = 0;
    for (const Misfit& m : misfits) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(lite.useDatabase("Old"));
        ASSERT_TRUE(lite.exec(m.sql, {{"v", m.value}})) << lite.lastError().description.toStdString();
        ASSERT_TRUE(lite.useDatabase("msdb"));
        const QString file = liteDir.filePath(QString("old%1.dat").arg(++n));
        ASSERT_TRUE(BackupDatabase(lite, "Old", file));
        ScriptedMessages messages;
        EXPECT_FALSE(RestoreDatabase(*m_conn, file, "Books"));
        EXPECT_EQ(messages.lastText(), QString("还原数据库失败！原因：") + m.message);
        ASSERT_TRUE(lite.useDatabase("Old"));
        ASSERT_TRUE(lite.exec("DELETE FROM I_BuyDetail"));
        ASSERT_TRUE(lite.exec("DELETE FROM I_Buy WHERE BillNo <> 'B-1'"));
    }
    ASSERT_TRUE(m_conn->useDatabase("Books"));
    EXPECT_EQ(firstDifference(dumpSet(*m_conn, tables), before), "");
}

JXC_INSTANTIATE_BACKENDS(ValueLimitsRestoreTest);

} // namespace
