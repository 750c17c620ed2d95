/*
 * Keeps user queries as SQLite views and reads them back from sqlite_master. A text passes
 * checkName and checkSelect before create or replace builds the CREATE VIEW statement, and runOne
 * executes it. checkSelect and createSql both use trimmedText, so what is compiled as a check is
 * what gets stored. text() undoes createSql by cutting off the same prefix, so the two must change
 * together.
 */
#include "StoredQueries.h"

#include "Database.h"
#include "DaoTypes.h"
#include "Transaction.h"

#include <sqlite3.h>

namespace {

constexpr unsigned TextNotOneSelect = 82753;
constexpr unsigned TextNoName = 82754;

QString trimmedText(const QString& sql)
{
    // One closing semicolon goes, along with the blanks on either side of it: "SELECT 1 ; "
    // becomes "SELECT 1".
    QString text = sql.trimmed();
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    return text.trimmed();
}

QByteArray createSql(const QString& name, const QString& sql)
{
    return "CREATE VIEW " + dao::quoteIdentifier(name) + " AS " + trimmedText(sql).toUtf8();
}

// Runs exactly one statement; anything after it is refused, not run.
int runOne(dao::Database* db, const QByteArray& sql, dao::Error* error)
{
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // Prepare compiles only the first statement and sets tail to whatever follows it.
    int rc = sqlite3_prepare_v2(db->handle(), sql.constData(), int(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        *error = db->engineError(rc);
        sqlite3_finalize(stmt);
        return -1;
    }
    // A null statement with SQLITE_OK means the text held nothing to run, such as only blanks or a
    // comment.
    if (!stmt || (tail && *tail)) {
        sqlite3_finalize(stmt);
        return TextNotOneSelect;
    }
    rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // DROP VIEW and CREATE VIEW return no rows, so SQLITE_DONE is the only success.
    if (rc != SQLITE_DONE) {
        *error = db->engineError(rc);
        return -1;
    }
    return 0;
}

int checkName(const QString& name)
{
    // The length is taken from the untrimmed name, so outer blanks count: 45 characters pass, 46
    // are refused.
    return name.trimmed().isEmpty() || name.size() > StoredQueries::NameLength ? int(TextNoName) : 0;
}

}  // namespace

namespace StoredQueries {

QStringList names(dao::Database* db)
{
    // A null database or a query that cannot be prepared gives an empty list. SQLite's default
    // order compares bytes, so "Z" comes before "a".
    QStringList result;
    if (!db)
        return result;
    dao::Error error;
    dao::Statement* st = db->statement("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name", &error);
    if (!st)
        return result;
    dao::StatementScope scope(st);
    while (st->step() == SQLITE_ROW)
        result.append(st->columnText(0));
    return result;
}

bool text(dao::Database* db, const QString& name, QString* sql)
{
    if (!db)
        return false;
    dao::Error error;
    // The name must match exactly, including upper and lower case. On every false return *sql
    // keeps its old value.
    dao::Statement* st = db->statement("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?", &error);
    if (!st)
        return false;
    dao::StatementScope scope(st);
    st->bindText(1, name);
    if (st->step() != SQLITE_ROW)
        return false;
    // The view keeps the statement as we wrote it: our prefix, then the user's text.
    const QString stored = st->columnText(0);
    // A view whose stored statement starts differently, for instance one made by another tool, is
    // handed back whole.
    const QString prefix = QString::fromUtf8("CREATE VIEW " + dao::quoteIdentifier(name) + " AS ");
    *sql = stored.startsWith(prefix) ? stored.mid(prefix.size()) : stored;
    return true;
}

int checkSelect(dao::Database* db, const QString& sql, dao::Error* error)
{
    // The statement is only compiled, never stepped, so checking changes no data. Missing tables
    // or columns already show up here as -1. The database must not be null; create and replace
    // test that before calling.
    const QByteArray text = trimmedText(sql).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db->handle(), text.constData(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        *error = db->engineError(rc);
        sqlite3_finalize(stmt);
        return -1;
    }
    const QByteArray head = text.left(6).toUpper();
    const bool select = stmt && !(tail && *tail) && sqlite3_stmt_readonly(stmt) && sqlite3_column_count(stmt) > 0
                        && (head.startsWith("SELECT") || head.startsWith("WITH"));
    sqlite3_finalize(stmt);
    return select ? 0 : int(TextNotOneSelect);
}

int create(dao::Database* db, const QString& name, const QString& sql, dao::Error* error)
{
    if (!db)
        return -1;
    if (const int rc = checkName(name); rc != 0)
        return rc;
    if (const int rc = checkSelect(db, sql, error); rc != 0)
        return rc;
    // A name already in use makes CREATE VIEW fail, so it comes back as -1 and not as a refusal
    // number.
    return runOne(db, createSql(name, sql), error);
}

int replace(dao::Database* db, const QString& name, const QString& sql, dao::Error* error)
{
    if (!db)
        return -1;
    if (const int rc = checkName(name); rc != 0)
        return rc;
    // Checked before the transaction starts, so a refused text never touches the existing view.
    if (const int rc = checkSelect(db, sql, error); rc != 0)
        return rc;
    dao::Transaction tx(*db);
    if (!tx.isActive()) {
        *error = tx.error();
        return -1;
    }
    // Without IF EXISTS, dropping an unknown name fails, so replace cannot create a new query by
    // mistake. Returns from here on skip commit(), which is what keeps the old view in place.
    if (const int rc = runOne(db, "DROP VIEW " + dao::quoteIdentifier(name), error); rc != 0)
        return rc;
    if (const int rc = runOne(db, createSql(name, sql), error); rc != 0)
        return rc;
    if (!tx.commit()) {
        *error = tx.error();
        return -1;
    }
    return 0;
}

}  // namespace StoredQueries
