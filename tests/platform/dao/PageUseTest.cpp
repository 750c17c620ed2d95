// The walk that tells which tree, overflow chain or freelist every page of a file belongs to.
#include "Database.h"
#include "PageUse.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <random>

namespace {

// Each test builds a database with make, may alter its raw bytes, and hands it to walk. The
// helpers close what they open before they return, so the bytes on disk are complete when a test
// reads or edits them.
class PageUseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A file made by the engine with the given settings, then filled with tables whose rows
    // and index keys spill into overflow pages, and with free pages from deleted rows.
    QString make(const char* name, const char* settings, int reserved = 0)
    {
        const QString file = path(name);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, settings, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // This too comes while the file is still empty and its page layout open. The engine also
        // writes the previous setting back into reserved, which is why it takes a pointer to a
        // variable.
        if (reserved)
            sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved);
        // Sizes vary by row: row 1 gets 57 letters and a blob of 53 bytes, row 169 a blob of 8957.
        // The delete takes 100 of the 300 rows of A. The blob in C is larger than four pages even
        // at 65536 bytes a page, so dropping C frees pages at each page size used here, unless
        // auto-vacuum gives them back.
        const char* fill =
            "CREATE TABLE \"A\" (\"x\" TEXT, \"y\" BLOB);"
            "CREATE INDEX \"A_x\" ON \"A\" (\"x\");"
            "CREATE TABLE \"B\" (\"n\" INTEGER);"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300)"
            " INSERT INTO \"A\" SELECT printf('%.*c', 20 + (i * 37) % 3000, 'k') || i, zeroblob((i * 53) % 9000) FROM c;"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 3000)"
            " INSERT INTO \"B\" SELECT i FROM c;"
            "DELETE FROM \"A\" WHERE rowid % 3 = 0;"
            "CREATE TABLE \"C\" (\"z\" BLOB); INSERT INTO \"C\" VALUES (zeroblob(300000)); DROP TABLE \"C\";";
        EXPECT_EQ(sqlite3_exec(db, fill, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        return file;
    }

    // Through the engine's map of the file, or through copies of its pages.
    static dao::PageUse walk(const QString& file, bool mapped = false)
    {
        // If the reader does not open, the test is marked as failed but an empty PageUse still
        // comes back, so the callers' checks go on without a null reader.
        dao::Error error;
        auto reader = dao::Database::openUnlockedReader(file, &error);
        EXPECT_TRUE(reader) << qPrintable(error.message);
        if (reader && mapped) {
            // The limit is 256 MiB, far more than the files made here take, so no page lies beyond
            // it.
            EXPECT_TRUE(reader->execute("PRAGMA mmap_size = 268435456", &error));
        }
        return reader ? dao::WalkPageUse(*reader) : dao::PageUse{};
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // SQLite stores the numbers in its file header big-endian on every machine. Offset 28 holds
    // the count of pages and offset 36 the count of free ones. The caller must make sure that four
    // bytes are there.
    static quint32 be32At(const QByteArray& bytes, int at) { return qFromBigEndian<quint32>(bytes.constData() + at); }
};

TEST_F(PageUseTest, EveryPageOfAWholeFileBelongsToOneTableOrTheFreelist)
{
    struct Case {
        const char* name;
        const char* settings;
        int reserved;
    };
    const Case cases[] = {
        {"small pages", "PRAGMA page_size = 512", 0},
        {"default pages", "", 0},
        {"large pages", "PRAGMA page_size = 65536", 0},
        {"reserved bytes", "PRAGMA page_size = 1024", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = make("whole.db", c.settings, c.reserved);
        const QByteArray bytes = bytesOf(file);
        // With no free pages, the sum below could not show that the walk keeps them out of the
        // tables' counts.
        EXPECT_GT(be32At(bytes, 36), 0u);
        for (const bool mapped : {false, true}) {
            SCOPED_TRACE(mapped ? "mapped" : "copied");
            const dao::PageUse use = walk(file, mapped);
            ASSERT_EQ(use.result, dao::PageUse::Result::Whole) << qPrintable(use.why);
            qint64 counted = be32At(bytes, 36);  // the free pages
            QStringList names;
            for (const auto& [table, pages] : use.tablePages) {
                names << table;
                counted += pages;
            }
            // The schema table comes first, then the tables. The index A_x has no entry of its
            // own; its pages count for A, or the sum below would fall short. The dropped C must
            // not appear.
            EXPECT_EQ(names, (QStringList{QStringLiteral("sqlite_schema"), QStringLiteral("A"), QStringLiteral("B")}));
            // Table pages and free pages together must give the header's page count: a page left
            // out lowers the sum, and one counted twice raises it.
            EXPECT_EQ(counted, qint64(be32At(bytes, 28)));
        }
        // The next case uses the same name and needs a new file, since CREATE TABLE would fail on
        // the old one and its page size would stay.
        QFile::remove(file);
    }
}

TEST_F(PageUseTest, APageOutsideTheTreesOrInTwoOfThemIsDamage)
{
    // damage edits a sound file in place, and why is a piece of the message the walk must then
    // give. Matching only a piece leaves page numbers and other wording open.
    struct Case {
        const char* name;
        std::function<void(const QString&)> damage;
        const char* why;
    };
    // Asks the engine through a connection of its own, which is closed again before the caller
    // edits any bytes. Pages count from 1, so 0 can mean that the table was not found.
    const auto rootOf = [](const QString& file, const char* table) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
        const int root = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return root;
    };
    const Case cases[] = {
        {"a page nobody uses",
         [this](const QString& file) {
             QByteArray bytes = bytesOf(file);
             // The header's count and the file grow by one page together, so the two still agree
             // and the unused page is the only thing wrong. Dividing the old size by the old count
             // gives the page size, here 4096.
             const quint32 pages = be32At(bytes, 28);
             qToBigEndian<quint32>(pages + 1, bytes.data() + 28);
             bytes += QByteArray(bytes.size() / int(pages), '\0');
             write(file, bytes);
         },
         "is never used"},
        {"a table on another table's root",
         [&](const QString& file) {
             sqlite3* db = nullptr;
             sqlite3_open(QFile::encodeName(file).constData(), &db);
             // The engine refuses changes to its schema table unless writable_schema is on.
             // Afterwards both entries name A's root, so the walk comes to that page a second
             // time.
             const QByteArray sql = "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET rootpage = "
                                    + QByteArray::number(rootOf(file, "A")) + " WHERE name = 'B'";
             EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(db);
         },
         "2nd reference to page"},
        {"incremental vacuum without pointer maps",
         [this](const QString& file) {
             QByteArray bytes = bytesOf(file);
             // Offset 64 is the header's flag for incremental vacuum. The field at 52, which is
             // nonzero in files with pointer maps, stays zero, so the header contradicts itself.
             qToBigEndian<quint32>(1, bytes.data() + 64);
             write(file, bytes);
         },
         "incremental_vacuum"},
        {"a freelist shorter than the header says",
         [this](const QString& file) {
             QByteArray bytes = bytesOf(file);
             // The chain itself stays as it was; only the header now promises one free page more
             // than the chain holds.
             qToBigEndian<quint32>(be32At(bytes, 36) + 1, bytes.data() + 36);
             write(file, bytes);
         },
         "Freelist"},
        {"a child beyond the end",
         [&](const QString& file) {
             QByteArray bytes = bytesOf(file);
             // Must equal the page size given to make in the loop below, because the place of B's
             // root is computed from it.
             const int pageSize = 4096;
             const int root = rootOf(file, "B");
             // B's root is an interior page; its right-most child now points past the file.
             ASSERT_EQ(bytes[(root - 1) * pageSize], char(5));
             // Page n starts at (n - 1) * pageSize. In an interior page the right-most child is
             // stored 8 bytes into the head; in a leaf, cell pointers begin there, which is why
             // the page type is checked first.
             qToBigEndian<quint32>(be32At(bytes, 28) + 5, bytes.data() + (root - 1) * pageSize + 8);
             write(file, bytes);
         },
         "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = make("damaged.db", "PRAGMA page_size = 4096");
        c.damage(file);
        const dao::PageUse use = walk(file, true);
        EXPECT_EQ(use.result, dao::PageUse::Result::Damaged);
        EXPECT_TRUE(use.why.contains(QLatin1String(c.why))) << qPrintable(use.why);
        QFile::remove(file);
    }
}

// Copies damaged at random places, most of them in the pages' heads and cell pointers: the
// walk reads each without harm, and where it calls a file whole, the checks of its tables
// one by one find whatever the engine's whole check finds.
TEST_F(PageUseTest, RandomDamageIsReadSafelyAndTheWalkWithTheTableChecksMissesNothing)
{
    const QString original = make("random.db", "PRAGMA page_size = 1024");
    const QByteArray bytes = bytesOf(original);
    const int pageSize = 1024;
    const int pages = int(bytes.size() / pageSize);
    const QString file = path("random-damaged.db");
    // "ok", or the first line of the engine's answer.
    const auto quickCheck = [](sqlite3* db, const QString& table) {
        const QByteArray sql = table.isEmpty() ? QByteArray("PRAGMA quick_check")
                                               : "PRAGMA quick_check('" + table.toUtf8() + "')";
        sqlite3_stmt* st = nullptr;
        // This text stays when the check cannot be prepared or gives no row, so a check that fails
        // to run counts as a finding and not as "ok".
        QString answer = QStringLiteral("cannot check");
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return answer;
    };
    // The fixed seed repeats the same sequence in each run, so the round number in the trace is
    // enough to build a failing copy again from the same file.
    std::mt19937 random(20261217);
    int whole = 0;
    int damaged = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray copy = bytes;
        const int changes = 1 + int(random() % 6);
        for (int i = 0; i < changes; ++i) {
            const int page = int(random() % quint32(pages));
            // The first page begins with the 100-byte file header, so its tree head starts only
            // behind that.
            const int head = page == 0 ? 100 : 0;
            // One change in four lands anywhere in the page. The others land in the first 24 bytes
            // from the head, which cover its 8 or 12 bytes and the first cell pointers. On page
            // index 2 with within = 5, the byte at 2 * 1024 + 5 = 2053 is replaced.
            const int within = random() % 4 == 0 ? int(random() % quint32(pageSize)) : head + int(random() % 24);
            copy[page * pageSize + within] = char(random() % 256);
        }
        write(file, copy);
        SCOPED_TRACE(round);
        // A head the engine does not take leaves nothing to walk.
        dao::Error error;
        auto reader = dao::Database::openUnlockedReader(file, &error);
        if (!reader)
            continue;
        // Odd rounds ask for the mapped file and even ones read copies, so both ways of reading
        // meet damage. The answer of execute is not needed, as the walk must cope either way.
        if (round % 2 == 1)
            reader->execute("PRAGMA mmap_size = 268435456", &error);
        const dao::PageUse use = dao::WalkPageUse(*reader);
        // Closes the file before the engine opens it again below. The result in use is still read
        // after this.
        reader.reset();
        if (use.result == dao::PageUse::Result::Damaged) {
            EXPECT_FALSE(use.why.isEmpty());
            ++damaged;
            continue;
        }
        // What remains is Unknown: the walk makes no claim about the file, so there is nothing to
        // compare.
        if (use.result != dao::PageUse::Result::Whole)
            continue;
        ++whole;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QString tablesFound = QStringLiteral("ok");
        for (const auto& [table, count] : use.tablePages) {
            const QString answer = quickCheck(db, table);
            if (answer != QLatin1String("ok")) {
                tablesFound = answer;
                break;
            }
        }
        const QString wholeFound = quickCheck(db, QString());
        sqlite3_close(db);
        // Only one direction is demanded. The table checks may find something where the whole
        // check says "ok", but a finding of the whole check must show up in at least one table's
        // check.
        if (wholeFound != QLatin1String("ok")) {
            EXPECT_NE(tablesFound, QLatin1String("ok")) << "missed: " << qPrintable(wholeFound);
        }
    }
    // The damage reaches both answers.
    EXPECT_GT(whole, 0);
    EXPECT_GT(damaged, 0);
}

// Pointer-map pages belong to no tree: such a file is left to the engine's whole check.
TEST_F(PageUseTest, AFileWithAutoVacuumIsLeftToTheWholeCheck)
{
    for (const char* settings : {"PRAGMA auto_vacuum = FULL", "PRAGMA auto_vacuum = INCREMENTAL"}) {
        SCOPED_TRACE(settings);
        const QString file = make("other.db", settings);
        // The file is sound, so Damaged would be wrong, and Whole would claim more than the walk
        // can tell about pointer-map pages.
        EXPECT_EQ(walk(file).result, dao::PageUse::Result::Unknown);
        QFile::remove(file);
    }
}

}  // namespace
