/*
 * Checks a log of changed row ids that readers follow by stamp. A reader keeps the value of
 * stamp() and later passes it to changedSince, which either lists the rows changed after it or
 * returns false, and then the reader must go back to the table. Two tests feed the journal by
 * hand; the last lets a database feed it through statements, a rollback and a dropped table.
 */
#include "Database.h"
#include "RowJournal.h"
#include "Transaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Rows = std::vector<qint64>;

TEST(RowJournalTest, TellsEachChangedRowOnceUntilItFallsBehind)
{
    dao::RowJournal journal(4);
    const quint64 start = journal.stamp();
    journal.note(7);
    journal.note(3);
    journal.note(7);
    Rows rows;
    ASSERT_TRUE(journal.changedSince(start, &rows));
    // Row 7 was noted twice but is told once, at the place of its first change.
    EXPECT_EQ(rows, (Rows{7, 3}));
    ASSERT_TRUE(journal.changedSince(journal.stamp(), &rows));
    EXPECT_TRUE(rows.empty());

    journal.note(1);
    journal.note(2);  // five changes since start: more than the journal keeps
    EXPECT_FALSE(journal.changedSince(start, &rows));
    EXPECT_TRUE(rows.empty());
    // A stamp the journal has not reached yet is refused, not answered with an empty list that
    // would read as "no changes".
    EXPECT_FALSE(journal.changedSince(journal.stamp() + 1, &rows));
}

TEST(RowJournalTest, LossSendsEveryEarlierReaderBackToTheTable)
{
    dao::RowJournal journal;
    journal.note(5);
    const quint64 upToDate = journal.stamp();
    journal.loseAll();
    Rows rows;
    EXPECT_FALSE(journal.changedSince(upToDate, &rows));
    // A loss cuts off only the stamps taken before it; one taken afterwards works as usual.
    const quint64 after = journal.stamp();
    journal.note(9);
    ASSERT_TRUE(journal.changedSince(after, &rows));
    EXPECT_EQ(rows, (Rows{9}));
}

TEST(RowJournalTest, DatabaseJournalsWatchedTablesRowByRow)
{
    QTemporaryDir dir;
    dao::Error error;
    auto db = dao::Database::create(dir.filePath(QStringLiteral("j.mdb")), &error);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("CREATE TABLE T (A INTEGER); CREATE TABLE U (B INTEGER)", &error));
    // Asked for as t although the table is T: the journal is found whatever the case of the name.
    const dao::RowJournal& journal = db->rowJournal(u"t");
    quint64 seen = journal.stamp();

    dao::Statement* insert = db->statement("INSERT INTO T (A) VALUES (?)", &error);
    for (int i = 0; i < 3; ++i) {
        insert->bindInt(1, i);
        ASSERT_EQ(insert->step(), SQLITE_DONE);
        insert->reset();
    }
    dao::Statement* other = db->statement("INSERT INTO U (B) VALUES (1)", &error);
    ASSERT_EQ(other->step(), SQLITE_DONE);
    other->reset();
    dao::Statement* update = db->statement("UPDATE T SET A = 10 WHERE rowid = 2", &error);
    ASSERT_EQ(update->step(), SQLITE_DONE);
    update->reset();

    Rows rows;
    ASSERT_TRUE(journal.changedSince(seen, &rows));
    // Row 2 was inserted and then updated, yet appears once.
    EXPECT_EQ(rows, (Rows{1, 2, 3}));
    seen = journal.stamp();

    {
        dao::Transaction tx(*db);
        dao::Statement* del = db->statement("DELETE FROM T WHERE rowid = 1", &error);
        ASSERT_EQ(del->step(), SQLITE_DONE);
        del->reset();
        // Rolled back: which rows are as before is not told, so readers look again.
    }
    EXPECT_FALSE(journal.changedSince(seen, &rows));
    seen = journal.stamp();
    // A drop does not report its rows one by one, so earlier stamps must become useless.
    ASSERT_TRUE(db->dropTable(u"T", &error));
    EXPECT_FALSE(journal.changedSince(seen, &rows));
}

}  // namespace
