/*
 * Accounts for the pages of a database file by following its structure and marking each page
 * reached in one table of flags. WalkPageUse() opens a read transaction, collects the root pages
 * from the schema, checks the file header and hands the rest to Walk. Walk claims the pages of the
 * trees with their overflow chains, then the freelist, and last looks for pages nobody claimed. A
 * page claimed twice, out of range or left over ends the walk with a reason. Files whose layout
 * the walk does not follow come back as Unknown.
 */
#include "PageUse.h"

#include "Database.h"

#include <QHash>
#include <QtEndian>

#include <sqlite3.h>

#include <cstring>

namespace dao {

namespace {

quint32 be16(const unsigned char* p) { return qFromBigEndian<quint16>(p); }
quint32 be32(const unsigned char* p) { return qFromBigEndian<quint32>(p); }

// The engine's variable-length integer; false when it runs past end.
bool readVarint(const unsigned char* p, const unsigned char* end, quint64* value, int* length)
{
    // Seven bits come from each byte, high bits first, and a set top bit means more follow: 0x81
    // 0x00 gives (1 << 7) | 0 = 128 with length 2.
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return false;
        // The ninth byte gives all its eight bits, which makes 8 * 7 + 8 = 64.
        if (i == 8) {
            v = (v << 8) | p[i];
            *value = v;
            *length = 9;
            return true;
        }
        v = (v << 7) | (p[i] & 0x7F);
        if (!(p[i] & 0x80)) {
            *value = v;
            *length = i + 1;
            return true;
        }
    }
    return false;
}

// The kind of a b-tree page, as the first byte of its page header.
constexpr unsigned char InteriorIndex = 2;
constexpr unsigned char InteriorTable = 5;
constexpr unsigned char LeafIndex = 10;
constexpr unsigned char LeafTable = 13;
constexpr quint64 PendingByte = 0x40000000;

// The flags in m_used are shared by all calls on one Walk, so a page claimed by one tree is
// refused to the next tree, chain or freelist. allUsed() means something only after all of them
// have been walked. After a false result, why() holds the reason and the walk must not go on.
class Walk {
public:
    Walk(sqlite3_file* file, quint32 pageSize, quint32 usable, quint32 pages)
        : m_file(file), m_pageSize(pageSize), m_usable(usable), m_pages(pages), m_used(std::size_t(pages) + 1, 0),
          m_page(pageSize)
    {
        // The page that holds the engine's lock bytes belongs to nothing.
        const quint64 lockPage = PendingByte / pageSize + 1;
        // With 4096-byte pages this is page 262145; a file of fewer pages has no such page.
        if (lockPage <= pages)
            m_used[std::size_t(lockPage)] = 1;
    }

    ~Walk() { release(); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    const QString& why() const { return m_why; }

    // Gives back the page the last read mapped.
    void release()
    {
        if (m_mapped)
            m_file->pMethods->xUnfetch(m_file, m_mappedAt, m_mapped);
        m_mapped = nullptr;
    }

    // Marks every page of the tree at root; false at the first page that is out of range,
    // used before or not read as a tree page.
    bool tree(quint32 root, qint64* count)
    {
        // A stack of our own instead of recursion, so a damaged file cannot exhaust the call
        // stack. The loop ends even when pages point in a circle, because take() refuses a page
        // the second time.
        std::vector<quint32> pending{root};
        while (!pending.empty()) {
            const quint32 page = pending.back();
            pending.pop_back();
            // Claimed before it is read, so a page number out of range never becomes a file
            // offset. p holds only until the next read().
            const unsigned char* p = take(page) ? read(page) : nullptr;
            if (!p)
                return false;
            ++*count;
            const unsigned char* end = p + m_usable;
            // Page 1 starts with the 100-byte file header. Only the page header moves behind it;
            // cell offsets still count from the start of the page.
            const quint32 head = page == 1 ? 100 : 0;
            const unsigned char kind = p[head];
            const bool interior = kind == InteriorIndex || kind == InteriorTable;
            if (!interior && kind != LeafIndex && kind != LeafTable)
                return fail(QStringLiteral("Page %1 is not a b-tree page").arg(page));
            // Interior pages have four bytes more, for the rightmost child.
            const quint32 headLength = interior ? 12 : 8;
            const quint32 cells = be16(p + head + 3);
            const quint32 pointers = head + headLength;
            if (pointers + 2 * quint64(cells) > m_usable)
                return fail(QStringLiteral("Page %1 holds more cells than fit").arg(page));
            for (quint32 i = 0; i < cells; ++i) {
                const quint32 at = be16(p + pointers + 2 * i);
                // A cell may start neither inside the pointer array nor in the reserved bytes at
                // the page's end.
                if (at < pointers + 2 * cells || at >= m_usable)
                    return fail(QStringLiteral("Page %1 has a cell outside its content").arg(page));
                const unsigned char* cell = p + at;
                if (interior) {
                    if (cell + 4 > end)
                        return fail(QStringLiteral("Page %1 has a cell outside its content").arg(page));
                    // An interior cell starts with its left child. In a table's tree only a key
                    // follows, so nothing can spill; an index's interior cells carry payload and
                    // go on below.
                    pending.push_back(be32(cell));
                    if (kind == InteriorTable)
                        continue;
                    cell += 4;
                }
                quint64 payload = 0;
                int length = 0;
                if (!readVarint(cell, end, &payload, &length))
                    return fail(QStringLiteral("Page %1 has a cell outside its content").arg(page));
                cell += length;
                if (kind == LeafTable) {
                    quint64 rowid = 0;
                    // The rowid is read only to step over it to the payload.
                    if (!readVarint(cell, end, &rowid, &length))
                        return fail(QStringLiteral("Page %1 has a cell outside its content").arg(page));
                    cell += length;
                }
                if (!overflow(page, kind == LeafTable, payload, cell, end, count))
                    return false;
            }
            // The rightmost child has no cell of its own; its number is in the page header.
            if (interior)
                pending.push_back(be32(p + head + 8));
        }
        return true;
    }

    // The freelist from its first trunk page; its length must be what the header says.
    bool freelist(quint32 trunk, quint32 expected)
    {
        // A trunk page holds the next trunk's number, the count of its leaves and then their
        // numbers. Leaves are claimed but not read, and trunks and leaves both count towards the
        // header's total.
        quint64 counted = 0;
        while (trunk != 0) {
            const unsigned char* p = take(trunk) ? read(trunk) : nullptr;
            if (!p)
                return false;
            ++counted;
            const quint32 next = be32(p);
            const quint32 leaves = be32(p + 4);
            // Two of the page's four-byte slots are taken by the link and the count: 4096 usable
            // bytes leave room for 1022 leaves. The test keeps the loop below inside the page.
            if (leaves > m_usable / 4 - 2)
                return fail(QStringLiteral("Freelist trunk page %1 lists too many pages").arg(trunk));
            for (quint32 i = 0; i < leaves; ++i) {
                if (!take(be32(p + 8 + 4 * i)))
                    return false;
            }
            counted += leaves;
            trunk = next;
        }
        if (counted != expected)
            return fail(QStringLiteral("Freelist: size is %1 but should be %2").arg(counted).arg(expected));
        return true;
    }

    bool allUsed()
    {
        for (quint32 page = 1; page <= m_pages; ++page) {
            if (!m_used[page])
                return fail(QStringLiteral("Page %1 is never used").arg(page));
        }
        return true;
    }

private:
    // Returns false so that a caller can record the reason and give up in one statement.
    bool fail(const QString& why)
    {
        m_why = why;
        return false;
    }

    bool take(quint32 page)
    {
        if (page < 1 || page > m_pages)
            return fail(QStringLiteral("Page %1 is out of range").arg(page));
        if (m_used[page])
            return fail(QStringLiteral("2nd reference to page %1").arg(page));
        m_used[page] = 1;
        return true;
    }

    // The page through the engine's map of the file when the connection has one, else a copy;
    // valid until the next read.
    const unsigned char* read(quint32 page)
    {
        // At most one page is mapped at a time, and it must go back before m_mapped is
        // overwritten.
        release();
        const sqlite3_int64 at = sqlite3_int64(page - 1) * m_pageSize;
        const sqlite3_io_methods* methods = m_file->pMethods;
        // The fetch methods exist from version 3 of the engine's method table; in an older one
        // they must not even be looked at.
        if (methods->iVersion >= 3 && methods->xFetch && methods->xUnfetch) {
            void* mapped = nullptr;
            // A fetch can succeed and still give no pointer, and then the page is copied instead.
            if (methods->xFetch(m_file, at, int(m_pageSize), &mapped) == SQLITE_OK && mapped) {
                m_mapped = mapped;
                m_mappedAt = at;
                return static_cast<const unsigned char*>(mapped);
            }
        }
        if (methods->xRead(m_file, m_page.data(), int(m_pageSize), at) != SQLITE_OK) {
            fail(QStringLiteral("Page %1 cannot be read").arg(page));
            return nullptr;
        }
        return m_page.data();
    }



    // The pages a cell's payload spills into, by the engine's rule for what stays on the page.
    bool overflow(quint32 page, bool table, quint64 payload, const unsigned char* local, const unsigned char* end,
                  qint64* count)
    {
        const quint64 usable = m_usable;
        // The largest payload kept whole on the page: for 4096 usable bytes 4061 in a table leaf
        // and 1002 in an index.
        const quint64 most = table ? usable - 35 : (usable - 12) * 64 / 255 - 23;
        if (payload <= most)
            return true;
        const quint64 least = (usable - 12) * 32 / 255 - 23;
        // Chosen so that the spilled part fills its overflow pages where possible. With 4096
        // usable bytes, a table payload of 5000 keeps 489 + 4511 % 4092 = 908 and spills 4092,
        // exactly one page. For 4500 the sum is 4500, above 4061, so only 489 stay.
        quint64 kept = least + (payload - least) % (usable - 4);
        if (kept > most)
            kept = least;
        if (local + kept + 4 > end)
            return fail(QStringLiteral("Page %1 has a cell outside its content").arg(page));
        quint32 next = be32(local + kept);
        // Rounded up: each overflow page gives four bytes to the link and the rest to payload.
        for (quint64 left = (payload - kept + usable - 5) / (usable - 4); left > 0; --left) {
            if (next == 0)
                return fail(QStringLiteral("Page %1: an overflow list is too short").arg(page));
            if (!take(next))
                return false;
            ++*count;
            unsigned char link[4];
            // Read straight from the file, not through read(), which would give up the page whose
            // cells tree() is still going through.
            if (m_file->pMethods->xRead(m_file, link, 4, sqlite3_int64(next - 1) * m_pageSize) != SQLITE_OK)
                return fail(QStringLiteral("Page %1 cannot be read").arg(next));
            next = be32(link);
        }
        return true;
    }

    // Belongs to the connection, which must outlive the walk.
    sqlite3_file* m_file;
    quint32 m_pageSize;
    // Page size less the reserved bytes at each page's end; the bounds of cells and chains go by
    // this.
    quint32 m_usable;
    quint32 m_pages;
    // Indexed by page number, so slot 0 stays unused.
    std::vector<unsigned char> m_used;
    std::vector<unsigned char> m_page;
    void* m_mapped = nullptr;
    sqlite3_int64 m_mappedAt = 0;
    QString m_why;
};

// For an index, table is the table it belongs to, so its pages are counted there.
struct SchemaTree {
    QString table;
    quint32 root = 0;
};

// The trees the schema names, read in one transaction; false when the schema cannot be read.
bool schemaTrees(sqlite3* db, std::vector<SchemaTree>* trees, QStringList* tables)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, rootpage FROM sqlite_schema", -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const sqlite3_int64 root = sqlite3_column_int64(st, 3);
        // Views, triggers and virtual tables have no tree of their own.
        if (root <= 0)
            continue;
        const auto text = [st](int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                     sqlite3_column_bytes(st, column));
        };
        const QString type = text(0);
        if (type == QLatin1String("table"))
            tables->append(text(1));
        // Capped, so that an oversized root is refused as out of range instead of wrapping round
        // to a low page number.
        trees->push_back({text(2), quint32(std::min<sqlite3_int64>(root, 0xFFFFFFFF))});
    }
    sqlite3_finalize(st);
    // A loop ended by an error must not pass a partial list off as the schema.
    return rc == SQLITE_DONE;
}

}  // namespace

PageUse WalkPageUse(Database& db)
{
    // Starts as Unknown, which is what the early returns hand back.
    PageUse use;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return use;
    // One read transaction: the schema and the pages are of the same state.
    if (sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return use;
    std::vector<SchemaTree> trees;
    QStringList tables;
    const bool schemaRead = schemaTrees(db.handle(), &trees, &tables);
    unsigned char head[100];
    sqlite3_int64 fileSize = 0;
    // BEGIN alone takes no lock; the schema query before this does, and the transaction keeps it
    // while the file is read directly.
    const bool headRead = schemaRead && file->pMethods->xFileSize(file, &fileSize) == SQLITE_OK && fileSize >= 100
                          && file->pMethods->xRead(file, head, 100, 0) == SQLITE_OK;
    // An error may already have ended the transaction, and then there is nothing to commit.
    const auto end = [&db] {
        if (!sqlite3_get_autocommit(db.handle()))
            sqlite3_exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr);
    };
    if (!headRead) {
        end();
        return use;
    }
    // 65536 does not fit the two-byte field, so the format writes it as 1.
    quint32 pageSize = be16(head + 16);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 reserved = head[20];
    // With a write-ahead log the newest pages may be outside the file; with auto-vacuum the file
    // has pointer-map pages that belong to no tree.
    const bool writeAheadLog = head[18] == 2 || head[19] == 2;
    const bool autoVacuum = be32(head + 52) != 0;
    // The lower bound of 480 usable bytes also keeps the subtractions in overflow() and freelist()
    // from going below zero.
    const bool sizeValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0
                           && pageSize - reserved >= 480;
    quint64 pages = be32(head + 28);
    // The header's page count holds only if the change counter stored with it matches the current
    // one; otherwise the file's size decides.
    if (pages == 0 || be32(head + 92) != be32(head + 24))
        pages = sizeValid ? quint64(fileSize) / pageSize : 0;
    // What this walk does not follow, or a header it cannot trust, is left to the whole check.
    if (writeAheadLog || autoVacuum || !sizeValid || pages == 0 || pages * pageSize > quint64(fileSize)) {
        end();
        return use;
    }
    // Incremental vacuum without the pointer maps it needs: the engine's whole check says so.
    if (be32(head + 64) != 0) {
        end();
        use.result = PageUse::Result::Damaged;
        use.why = QStringLiteral("incremental_vacuum enabled with a max rootpage of zero");
        return use;
    }
    Walk walk(file, pageSize, pageSize - reserved, quint32(pages));
    QHash<QString, qint64> counts;
    // An index may name its table in other letter case than the table's own row, so lookups go
    // through the lower-case name.
    QHash<QString, QString> names;
    for (const QString& table : std::as_const(tables))
        names.insert(table.toLower(), table);
    const QString schema = QStringLiteral("sqlite_schema");
    // The schema does not list its own tree, which is rooted at page 1. The pointer into counts
    // serves this call only, as a later insert may move the entries.
    bool whole = walk.tree(1, &counts[schema]);
    for (std::size_t i = 0; whole && i < trees.size(); ++i) {
        // A tree of no table would be left out of every table's check.
        const QString table = names.value(trees[i].table.toLower());
        if (table.isEmpty()) {
            walk.release();
            end();
            return use;
        }
        // tree() adds to the count, so a table and its indexes sum up in one entry.
        whole = walk.tree(trees[i].root, &counts[table]);
    }
    // allUsed() comes last, since pages of a tree or freelist not yet walked would look unused.
    // The first failure skips the rest and keeps its reason.
    whole = whole && walk.freelist(be32(head + 32), be32(head + 36)) && walk.allUsed();
    // The mapped page goes back while the transaction still holds the file.
    walk.release();
    end();
    if (!whole) {
        use.result = PageUse::Result::Damaged;
        use.why = walk.why();
        return use;
    }
    use.result = PageUse::Result::Whole;
    use.tablePages.emplace_back(schema, counts.value(schema));
    for (const QString& table : std::as_const(tables))
        use.tablePages.emplace_back(table, counts.value(table));
    return use;
}

}  // namespace dao
