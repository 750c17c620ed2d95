/*
 * Estimates memory by counting rows in the project tables and multiplying each count by a fixed
 * size per object. CountProjectStatistics first gathers the counts that are combined or summed,
 * then fills a table of kinds and turns each entry into a result row while adding up the total.
 * Every query goes through Counter::value, which answers 0 on failure, so one bad count does not
 * stop the others. All queries share the result's error string, which keeps the first message.
 */
#include "ProjectStatistics.h"

#include "Database.h"

#include <sqlite3.h>

namespace {

constexpr quint32 MostMessageObjects = 64;

class Counter {
public:
    explicit Counter(dao::Database* db, QString* error) : m_db(db), m_error(error) {}

    // One value of SQL text of our own; values only as bound parameters.
    qint64 value(const QByteArray& table, const QByteArray& sql, std::initializer_list<qint64> values)
    {
        // This test keeps a table the project lacks apart from a real failure: it counts 0 and
        // leaves the error string alone.
        if (!m_db || !m_db->tableExists(QString::fromLatin1(table)))
            return 0;
        dao::Error error;
        dao::Statement* st = m_db->statement(sql, &error);
        if (!st) {
            note(error.message);
            return 0;
        }
        dao::StatementScope scope(st);
        // SQLite numbers bound parameters from 1, but result columns from 0, as in the read below.
        int index = 1;
        for (const qint64 v : values)
            st->bindInt(index++, v);
        const int rc = st->step();
        // The queries passed here are COUNT or SUM aggregates without grouping, which give one row
        // even for an empty table. Anything but a row is therefore an error, not a count of
        // nothing.
        if (rc != SQLITE_ROW) {
            note(m_db->engineError(rc).message);
            return 0;
        }
        return st->columnInt(0);
    }
    // Both arguments are pasted into the SQL text, so pass only literals from the code. The
    // default condition leaves out rows whose CommonID is 0 or less.
    quint32 rows(const char* table, const char* where = "\"CommonID\" > 0")
    {
        return quint32(value(table, QByteArray("SELECT COUNT(*) FROM \"") + table + "\" WHERE " + where, {}));
    }
    quint32 used(const char* table) { return rows(table, "\"CommonID\" > 0 AND \"UseCount\" > 0"); }
    // The state is compared as a whole value, not bit by bit: a page with state 0x60 counts only
    // under 0x60, not under 0x20 or 0x40 as well.
    quint32 pages(qint64 state)
    {
        return quint32(value("VFTAST", "SELECT COUNT(*) FROM \"VFTAST\" WHERE \"CommonID\" > 0 AND \"State\" = ?", {state}));
    }

private:
    void note(const QString& message)
    {
        // Later failures often follow from the first, so the first message is kept.
        if (m_error->isEmpty())
            *m_error = message;
    }
    dao::Database* m_db;
    QString* m_error;
};

}  // namespace

const StatisticsRow* ProjectStatistics::row(unsigned kind) const
{
    // The result points into rows, so it is good only while that vector exists unchanged. An
    // unknown kind gives null.
    for (const StatisticsRow& r : rows)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

ProjectStatistics CountProjectStatistics(dao::Database* db)
{
    ProjectStatistics result;
    Counter c(db, &result.error);
    const quint32 errors = c.rows("VERRORMSG");
    const quint32 status = c.rows("VSTATUSMSG");
    const quint32 system = c.rows("VSYSTEMMSG");
    // Only the combined count is capped; the three separate rows keep their full counts. With 40,
    // 20 and 10 messages the sum 70 becomes 64, and since two rows of 22 bytes use it, they add 2
    // * 64 * 22 = 2816 bytes.
    const quint32 messages = std::min(errors + status + system, MostMessageObjects);
    // The value numbers are 16-bit signed, the recipe counts 16-bit unsigned.
    const qint64 valueNumbers = c.value(
        "VHMIB",
        "SELECT COALESCE(SUM(CAST(\"ValueNumber\" AS INTEGER) - ((CAST(\"ValueNumber\" AS INTEGER) & 32768) * 2)), 0) "
        "FROM \"VHMIB\" WHERE \"CommonID\" > 0 AND \"UseCount\" > 0",
        {});
    // The mask reads a stored -1 as 65535, while the sum above turns a stored 65535 into 65535 -
    // 65536 = -1. COALESCE is needed because SUM over no rows is NULL.
    const qint64 recipeCounts = c.value(
        "VRECIPE", "SELECT COALESCE(SUM(CAST(\"Count\" AS INTEGER) & 65535), 0) FROM \"VRECIPE\" WHERE \"CommonID\" > 0",
        {});
    // Each entry is kind, bytes per object and count, and the order here is the order of the
    // result rows. The value-number sum can be negative, so it is raised to 0 first; otherwise -1
    // would convert to 4294967295 objects.
    const struct {
        unsigned kind;
        quint32 bytes;
        quint32 count;
    } table[] = {
        {7185, 22, errors},
        {7186, 22, status},
        {7187, 16, system},
        {7188, 4, c.rows("VMIBLIST", "\"ParentID\" > 0")},
        {7189, 22, messages},
        {7190, 22, messages},
        {7191, 30, c.pages(0)},
        {7192, 30, c.pages(0x40)},
        {7193, 30, c.pages(0x20)},
        {7194, 30, c.pages(0x60)},
        {7195, 1, c.rows("VLNGUDEFTAB")},
        {7196, 6, c.used("VTMIB")},
        {7197, 8, c.used("VBMIB")},
        {7198, 18, c.used("VHMIB")},
        {7199, 26, c.used("VAMIB")},
        {7200, 14, c.used("VDMIB")},
        {7201, 14, c.used("VSMIB")},
        {7202, 14, c.used("VCURVE")},
        {7203, 4, quint32(std::max<qint64>(valueNumbers, 0))},
        {7204, 26, c.rows("VRECIPE")},
        {7205, 4, quint32(recipeCounts)},
        {7206, 28, c.used("VPC")},
        {7207, 40, c.used("VDRIVER")},
        {7212, 18, c.rows("VCONDITION", "\"ParentID\" > 0")},
    };
    for (const auto& entry : table) {
        StatisticsRow row;
        row.kind = entry.kind;
        row.nameText = entry.kind;
        row.bytesPerObject = entry.bytes;
        row.count = entry.count;
        // The total adds the same bytes() a row reports, so it always matches the sum of the rows.
        result.total += row.bytes();
        result.rows.append(row);
    }
    return result;
}
