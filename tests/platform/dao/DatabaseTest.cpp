/*
 * Exercises the SQLite-backed database layer on real files: recognising formats, creating and
 * opening, column definitions, locks, nested transactions, change counters, backups and the
 * statement cache. Each test works in its own temporary folder, mostly on a database it has just
 * created, and reads the result back through the same layer or a fresh open. Failures are checked
 * by the kind in dao::Error as well as by the result. Closing matters throughout: a database open
 * for writing keeps others out until its pointer is reset or leaves its block.
 */
#include "Database.h"
#include "FileSignature.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The table name is pasted into the SQL as it stands, so it must be a plain identifier. An
    // aggregate without GROUP BY gives one row even for an empty table, hence SQLITE_ROW. The
    // scope object is destroyed after the return value has been read from the row.
    static qint64 count(dao::Database& db, const QByteArray& table)
    {
        dao::Statement* st = db.statement("SELECT count(*) FROM " + table, nullptr);
        EXPECT_NE(st, nullptr);
        dao::StatementScope scope(st);
        EXPECT_EQ(st->step(), SQLITE_ROW);
        return st->columnInt(0);
    }
    static std::unique_ptr<dao::Database> makeDb(const QString& file)
    {
        dao::Error error;
        auto db = dao::Database::create(file, &error);
        EXPECT_TRUE(db) << qPrintable(error.message);
        return db;
    }
};

TEST_F(DatabaseTest, RefusesFilesThatAreNoSqliteDatabase)
{
    QByteArray jet(4096, '\0');
    // The explicit length is needed because the bytes contain zeros, and a plain C string would
    // end at the first. Each replacement is as long as what it replaces, so the array stays at
    // 4096 bytes and later offsets do not move.
    jet.replace(0, 4, QByteArray("\x00\x01\x00\x00", 4));
    jet.replace(4, 15, "Standard Jet DB");
    QByteArray ace = jet;
    ace.replace(4, 15, "Standard ACE DB");
    QByteArray noise(8192, '\0');
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator generator(42);
    for (char& c : noise)
        c = char(generator.bounded(256));
    // Length 16 takes in the terminating zero, which is part of SQLite's file signature; the text
    // alone has 15 characters.
    QByteArray badPages("SQLite format 3", 16);
    badPages += noise;

    // The last case has the right signature but random bytes behind it, so a look at the first 16
    // bytes is not enough to accept a file.
    struct Case {
        const char* file;
        QByteArray bytes;
        dao::ErrorKind kind;
    } cases[] = {
        {"jet.mdb", jet, dao::ErrorKind::JetDatabase},
        {"ace.mdb", ace, dao::ErrorKind::JetDatabase},
        {"x.mdb", noise, dao::ErrorKind::NotADatabase},
        {"empty.mdb", QByteArray(), dao::ErrorKind::NotADatabase},
        {"header.mdb", badPages, dao::ErrorKind::NotADatabase},
    };
    for (const Case& c : cases) {
        writeFile(path(c.file), c.bytes);
        dao::Error error;
        EXPECT_EQ(dao::Database::open(path(c.file), &error), nullptr) << c.file;
        EXPECT_EQ(error.kind, c.kind) << c.file << ": " << qPrintable(error.message);
        EXPECT_EQ(error.path, path(c.file));
        // This matters most for the empty file. SQLite itself takes one for a new, empty database
        // and could fill it, but here it must be refused and keep its size of 0.
        EXPECT_EQ(QFile(path(c.file)).size(), c.bytes.size()) << "file left as it was: " << c.file;
    }
    dao::Error error;
    EXPECT_EQ(dao::Database::open(path("missing.mdb"), &error), nullptr);
    EXPECT_EQ(error.kind, dao::ErrorKind::FileMissing);
    EXPECT_EQ(dao::detectFileFormat(jet), dao::FileFormat::Jet3);
    EXPECT_EQ(dao::detectFileFormat(ace), dao::FileFormat::Ace);
    QByteArray jet4 = jet;
    // The byte at 0x14 tells the Jet versions apart: 0 was Jet3 above, 1 is Jet4, and 7 is Unknown
    // although the text still matches.
    jet4[0x14] = 1;
    EXPECT_EQ(dao::detectFileFormat(jet4), dao::FileFormat::Jet4);
    jet4[0x14] = 7;
    EXPECT_EQ(dao::detectFileFormat(jet4), dao::FileFormat::Unknown);
    EXPECT_EQ(dao::detectFileFormat(QByteArray("SQLite format 3", 16)), dao::FileFormat::SQLite);
}

TEST_F(DatabaseTest, CreatesOnlyNewFilesAndReopensThem)
{
    {
        auto db = makeDb(path("p.mdb"));
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->execute("CREATE TABLE t (a INTEGER)", nullptr));
    }
    dao::Error error;
    // The database was closed at the end of the block, so this refusal is due to the existing file
    // and not to a lock.
    EXPECT_EQ(dao::Database::create(path("p.mdb"), &error), nullptr);
    EXPECT_EQ(error.kind, dao::ErrorKind::FileExists);
    auto db = dao::Database::open(path("p.mdb"), &error);
    ASSERT_TRUE(db) << qPrintable(error.message);
    // The table was created as t and is found as T, so the lookup ignores case.
    EXPECT_TRUE(db->tableExists(u"T"));
    EXPECT_FALSE(db->tableExists(u"other"));
}

TEST_F(DatabaseTest, ColumnsKeepDaoTypeSizeAndDefault)
{
    auto db = makeDb(path("c.mdb"));
    // Defaults are written the DAO way, with texts in double quotes and inner quotes doubled. An
    // empty string means no default, which is not the same as a quoted empty text.
    const std::vector<dao::ColumnDef> wanted = {
        {"ID", dbLong, 4, dbFixedField | dbAutoIncrField, "5"},  // auto-increment: no default
        {"Name", dbText, 31, dbVariableField, "\"it's \"\"x\"\"\""},
        {"Kind", dbByte, 1, dbFixedField, "75"},
        {"Scale", dbSingle, 4, dbFixedField, "2.5"},
        {"Note", dbMemo, 0, dbVariableField, "\"\""},
        {"Count", dbInteger, 2, dbFixedField, ""},
        {"Cash", dbCurrency, 8, dbFixedField, "\"1\""},
    };
    dao::Error error;
    ASSERT_TRUE(db->createTable(u"T", wanted, &error)) << qPrintable(error.message);
    std::vector<dao::ColumnInfo> columns;
    ASSERT_TRUE(db->columns(u"T", &columns, &error));
    ASSERT_EQ(columns.size(), wanted.size());
    // The default "it's ""x""" stands for it's "x" and becomes 'it''s "x"' in SQL. Numbers stay
    // bare, a quoted 1 stays the text '1', and a quoted empty text becomes ''. The 5 given for ID
    // is dropped because that column counts up by itself.
    const char* defaults[] = {"", "'it''s \"x\"'", "75", "2.5", "''", "", "'1'"};
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(columns[i].name, wanted[i].name);
        EXPECT_TRUE(columns[i].dao.valid) << qPrintable(columns[i].declaredType);
        EXPECT_EQ(columns[i].dao.type, wanted[i].type) << qPrintable(columns[i].declaredType);
        EXPECT_EQ(columns[i].dao.size, wanted[i].size);
        EXPECT_EQ(columns[i].defaultSql, QByteArray(defaults[i])) << qPrintable(wanted[i].name);
    }
    // Type and size are kept in the declared type's text, from which they can be parsed back. A
    // type name outside the layer's own set, like VARCHAR, comes back as not valid.
    EXPECT_EQ(columns[1].declaredType, QStringLiteral("TEXT(31)"));
    EXPECT_FALSE(dao::parseDeclaredType(u"VARCHAR(20)").valid);

    // A default that is no number stays a text and cannot inject anything.
    ASSERT_TRUE(db->addColumn(u"T", {"Odd", dbLong, 4, dbFixedField, "1); DROP TABLE T; --"}, &error))
        << qPrintable(error.message);
    EXPECT_TRUE(db->tableExists(u"T"));
    ASSERT_TRUE(db->columns(u"T", &columns, &error));
    // The whole input ends up inside one pair of single quotes, even though the column is numeric,
    // so nothing in it runs as SQL.
    EXPECT_EQ(columns.back().defaultSql, QByteArray("'1); DROP TABLE T; --'"));

    // A name with quotes is one identifier.
    ASSERT_TRUE(db->createTable(u"we\"ird", std::vector<dao::ColumnDef>{{"a\"b", dbLong, 4, 1, "0"}}, &error))
        << qPrintable(error.message);
    // Names are passed and returned raw. Callers must not quote them beforehand, or the quotes
    // would become part of the name.
    ASSERT_TRUE(db->columns(u"we\"ird", &columns, &error));
    EXPECT_EQ(columns.front().name, QStringLiteral("a\"b"));
}

TEST_F(DatabaseTest, AFileOpenForWritingIsHeldUntilClosed)
{
    auto db = makeDb(path("held.mdb"));
    ASSERT_TRUE(db->execute("CREATE TABLE t (a INTEGER)", nullptr));
    dao::Error error;
    // No explicit hold is taken here, and the second open comes from the same process, yet it is
    // refused while the first database is open for writing.
    EXPECT_EQ(dao::Database::open(path("held.mdb"), &error), nullptr);
    EXPECT_EQ(error.kind, dao::ErrorKind::HeldElsewhere) << qPrintable(error.message);
    db.reset();

    auto reader = dao::Database::open(path("held.mdb"), &error, dao::Database::Access::ReadOnly);
    ASSERT_TRUE(reader) << qPrintable(error.message);
    EXPECT_TRUE(reader->isReadOnly());
    auto second = dao::Database::open(path("held.mdb"), &error, dao::Database::Access::ReadOnly);
    EXPECT_TRUE(second) << "readers share the file";
    EXPECT_FALSE(reader->execute("INSERT INTO t VALUES (1)", &error));
    // SQLite's extended codes keep the primary code in the low byte. For example, 264 & 0xFF is 8,
    // which is SQLITE_READONLY.
    EXPECT_EQ(error.code & 0xFF, SQLITE_READONLY);
}

TEST_F(DatabaseTest, NestedTransactionsRollBackTheirOwnPart)
{
    auto db = makeDb(path("t.mdb"));
    ASSERT_TRUE(db->execute("CREATE TABLE t (a INTEGER)", nullptr));
    {
        dao::Transaction outer(*db);
        ASSERT_TRUE(outer.isActive());
        ASSERT_TRUE(db->execute("INSERT INTO t VALUES (1)", nullptr));
        {
            dao::Transaction inner(*db);
            ASSERT_TRUE(inner.isActive());
            // The outer transaction counts as 1 and the inner one as 2. Leaving the block without
            // a commit rolls back the inner part alone, so row 2 goes and row 1 stays.
            EXPECT_EQ(db->transactionDepth(), 2);
            ASSERT_TRUE(db->execute("INSERT INTO t VALUES (2)", nullptr));
        }  // inner rolled back
        EXPECT_EQ(db->transactionDepth(), 1);
        {
            dao::Transaction inner(*db);
            ASSERT_TRUE(db->execute("INSERT INTO t VALUES (3)", nullptr));
            EXPECT_TRUE(inner.commit());
        }
        // An inner commit just hands its rows to the outer transaction, and this commit makes them
        // last. Rows 1 and 3 remain, hence the count of 2.
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(count(*db, "t"), 2);
    {
        // Without a commit, the destructor undoes the DELETE, so the count is still 2.
        dao::Transaction dropped(*db);
        ASSERT_TRUE(db->execute("DELETE FROM t", nullptr));
    }
    EXPECT_EQ(count(*db, "t"), 2);
}

TEST_F(DatabaseTest, RollbackAndWritesMoveChangeCounters)
{
    auto db = makeDb(path("n.mdb"));
    dao::TableCounter* t = db->counter(u"T");
    EXPECT_EQ(db->counter(u"t"), t) << "table names are case-blind";
    // Each call raises changes by one, and the flag decides whether rowSet rises too: first 1 and
    // 0, then 2 and 1.
    db->noteChanged(t, false);
    EXPECT_EQ(t->changes, 1u);
    EXPECT_EQ(t->rowSet, 0u);
    db->noteChanged(t, true);
    EXPECT_EQ(t->rowSet, 1u);
    ASSERT_TRUE(db->begin(nullptr));
    // The transaction was empty, but a rollback still raises both numbers, to 3 and 2. Whoever
    // read the table inside the transaction must treat those rows as outdated.
    ASSERT_TRUE(db->rollback());
    EXPECT_EQ(t->changes, 3u);
    EXPECT_EQ(t->rowSet, 2u);
    ASSERT_TRUE(db->execute("CREATE TABLE other (a INTEGER)", nullptr));
    EXPECT_EQ(t->changes, 3u) << "no rows changed";
    ASSERT_TRUE(db->execute("INSERT INTO other VALUES (1)", nullptr));
    // Plain SQL text is not traced to a table, so changed rows in other also move the counter of
    // T. Creating a table changes no rows and leaves it alone.
    EXPECT_EQ(t->changes, 4u) << "rows changed somewhere";
}

TEST_F(DatabaseTest, BackupCopiesCommittedDataAndKeepsOldCopyOnFailure)
{
    auto db = makeDb(path("src.mdb"));
    ASSERT_TRUE(db->execute("CREATE TABLE t (a INTEGER)", nullptr));
    ASSERT_TRUE(db->execute("INSERT INTO t VALUES (1), (2), (3)", nullptr));
    // A running statement must not block the copy.
    dao::Statement* running = db->statement("SELECT a FROM t", nullptr);
    // The statement stays on its first row and is not reset, so its read is still under way when
    // the backup starts.
    ASSERT_EQ(running->step(), SQLITE_ROW);

    dao::Error error;
    ASSERT_TRUE(db->backupTo(path("copy.mdb"), &error)) << qPrintable(error.message);
    {
        auto copy = dao::Database::open(path("copy.mdb"), &error);
        ASSERT_TRUE(copy) << qPrintable(error.message);
        EXPECT_EQ(count(*copy, "t"), 3);
    }
    // No copy while a transaction is open; onto itself never. The old copy stays.
    ASSERT_TRUE(db->begin(nullptr));
    ASSERT_TRUE(db->execute("INSERT INTO t VALUES (4)", nullptr));
    EXPECT_FALSE(db->backupTo(path("copy.mdb"), &error));
    // The open transaction holds row 4, which is not yet committed, so the copy is refused instead
    // of waiting.
    EXPECT_EQ(error.kind, dao::ErrorKind::Busy);
    ASSERT_TRUE(db->commit(nullptr));
    EXPECT_FALSE(db->backupTo(path("src.mdb"), &error));
    // A target in a folder that does not exist fails cleanly.
    EXPECT_FALSE(db->backupTo(path("no/such/folder/x.mdb"), &error));
    EXPECT_EQ(error.kind, dao::ErrorKind::Engine);

    auto copy = dao::Database::open(path("copy.mdb"), &error);
    ASSERT_TRUE(copy);
    // The source has four rows by now. A count of 3 shows that none of the refused backups touched
    // the earlier copy.
    EXPECT_EQ(count(*copy, "t"), 3);
    // A failed backup must not leave a temporary file behind; hidden ones are counted too.
    EXPECT_EQ(QDir(dir.path()).entryList(QStringList() << "*.tmp", QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(DatabaseTest, StatementsAreCachedPerSqlText)
{
    auto db = makeDb(path("s.mdb"));
    dao::Error error;
    // The database hands out the same object for the same text, so two users of one text share its
    // position and bound values. The pointer is not owned by the caller.
    dao::Statement* a = db->statement("SELECT 1", &error);
    EXPECT_EQ(db->statement("SELECT 1", &error), a);
    EXPECT_NE(db->statement("SELECT 2", &error), a);
    // SQL that cannot be prepared gives nullptr with the Engine kind, so callers must test the
    // pointer before they step.
    EXPECT_EQ(db->statement("SELECT FROM nowhere", &error), nullptr);
    EXPECT_EQ(error.kind, dao::ErrorKind::Engine);
}

}  // namespace
