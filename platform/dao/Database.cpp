/*
 * Wraps one SQLite connection: opening and checking the file, statements, schema changes, nested
 * transactions, copies of the file and the record of what changed. open() and create() meet in
 * connect(), which opens the handle and runs setup() before the caller gets the Database. Changes
 * reach caches by two roads: the engine's update hook notes single rows in journals, while
 * rollbacks and free SQL that changed rows mark every table as changed. Copies are built in a
 * temporary file and renamed over the target, and are refused while a transaction is open.
 */
#include "Database.h"

#include "CaseBlindCollation.h"
#include "FileSignature.h"
#include "HeldTemporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace dao {

// No one reads the engine's memory statistics; keeping them takes a global lock on every
// allocation, which a read of many rows pays per row (and two threads reading at once
// contend for). Only possible before the engine starts, so every way in comes here first.
void tuneEngine()
{
    // The local static makes the call run once per process, even when two threads open databases
    // together. An engine that is already running refuses the setting; that is ignored.
    static const bool tuned = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    Q_UNUSED(tuned);
}

namespace {

// Marks files written by this program ("VSTR"); nothing depends on it being present.
constexpr int kApplicationId = 0x56535452;

QString engineMessage(sqlite3* db, int rc)
{
    // The connection's text is the more exact one, but without a handle or a recorded error only
    // the general text of the code is left.
    if (db && sqlite3_errcode(db) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// The system's reason for a failed write (a full disk, a file size limit), which says more
// than the engine's class; 0 when there is none. The engine keeps no errno for a full disk.
int systemReason(sqlite3* db, int rc)
{
    // The low byte of an extended code is its primary class: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF is 10, SQLITE_IOERR.
    if ((rc & 0xFF) == SQLITE_FULL)
        return ENOSPC;
    if ((rc & 0xFF) != SQLITE_IOERR || !db)
        return 0;
    return sqlite3_system_errno(db);
}

bool isBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

// The engine's unix layer refuses paths from this length on, whatever handle leads to them.
bool pathTooLong(const QString& path)
{
    // Counts the encoded bytes of the absolute path, not its characters: in UTF-8 an umlaut takes
    // two.
    return QFile::encodeName(QFileInfo(path).absoluteFilePath()).size() >= kEnginePathLimit;
}

}  // namespace

Database::Database(sqlite3* db, const QString& path) : m_db(db), m_path(path) {}

// The order matters: m_alive goes before any statement is freed, an open transaction is taken back
// while the connection still works, and the statements are finalized before the close.
Database::~Database()
{
    m_alive.reset();
    if (m_depth > 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    qDeleteAll(m_statements);
    m_statements.clear();
    // A statement still held elsewhere would keep the file open after the close.
    for (const std::weak_ptr<Statement>& held : m_private)
        if (const std::shared_ptr<Statement> statement = held.lock())
            statement->finalize();
    m_private.clear();
    sqlite3_close_v2(m_db);
}

// The file's signature is looked at before SQLite sees it, so that a foreign file gets an error of
// its own kind. SQLite itself would accept a file of zero length as a new, empty database.
std::unique_ptr<Database> Database::open(const QString& path, Error* error, Access access)
{
    Error local;
    Error& e = error ? *error : local;
    e.clear();
    switch (detectFileFormat(path)) {
    case FileFormat::Missing:
        e = Error::make(ErrorKind::FileMissing, path);
        return nullptr;
    case FileFormat::Jet3:
    case FileFormat::Jet4:
    case FileFormat::Ace:
        e = Error::make(ErrorKind::JetDatabase, path);
        return nullptr;
    case FileFormat::Empty:
    case FileFormat::Unknown:
        e = Error::make(ErrorKind::NotADatabase, path);
        return nullptr;
    case FileFormat::Unreadable:
        e = Error::engine(SQLITE_CANTOPEN, QStringLiteral("The file cannot be read."), path);
        return nullptr;
    case FileFormat::SQLite:
        break;
    }
    return connect(path, false, access, &e);
}

// Reads without taking or respecting any file lock, so it gets in even where another connection
// holds the file exclusively. Whoever calls it has to know that nobody writes meanwhile, or the
// pages read may not fit together.
std::unique_ptr<Database> Database::openUnlockedReader(const QString& path, Error* error)
{
    Error local;
    Error& e = error ? *error : local;
    e.clear();
    tuneEngine();
    // The URL encoding turns a '?', '#' or '%' in the file name into an escape; left bare, the
    // engine would read it as URI syntax.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?mode=ro&nolock=1";
    sqlite3* handle = nullptr;
    const int rc =
        sqlite3_open_v2(uri.constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        e = Error::engine(rc, engineMessage(handle, rc), path);
        // SQLite usually gives a handle even when opening fails. It has to be closed, but only
        // after its message was read.
        sqlite3_close_v2(handle);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 1);
    // From here the object owns the handle, so a failed setup closes it through the destructor.
    std::unique_ptr<Database> db(new Database(handle, path));
    if (!db->setup(true, &e))
        return nullptr;
    return db;
}

std::unique_ptr<Database> Database::create(const QString& path, Error* error)
{
    Error local;
    Error& e = error ? *error : local;
    e.clear();
    // SQLITE_OPEN_CREATE would quietly open a file that is already there, so an existing one is
    // refused first.
    if (QFileInfo::exists(path)) {
        e = Error::make(ErrorKind::FileExists, path);
        return nullptr;
    }
    return connect(path, true, Access::ReadWrite, &e);
}

std::unique_ptr<Database> Database::connect(const QString& path, bool create, Access access, Error* error)
{
    tuneEngine();
    sqlite3* handle = nullptr;
    const int flags = (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The engine reports a path that is too long merely as "cannot open"; the length is
        // measured afterwards to give the real reason.
        if ((rc & 0xFF) == SQLITE_CANTOPEN && pathTooLong(path))
            *error = Error::make(ErrorKind::PathTooLong, path);
        else
            *error = Error::engine(rc, engineMessage(handle, rc), path);
        sqlite3_close_v2(handle);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 1);
    std::unique_ptr<Database> db(new Database(handle, path));
    if (!db->setup(access == Access::ReadOnly, error))
        return nullptr;
    // A database we write is ours alone while it is open: no other
    // program changes it under us, and reads need no file lock each.
    if (access == Access::ReadWrite && !db->execute("PRAGMA locking_mode = EXCLUSIVE", error))
        return nullptr;
    // This is the first write, and it gives the new file its header; a SQLite file that nothing
    // was written to stays at zero length.
    if (create && !db->execute(QByteArray("PRAGMA application_id = ") + QByteArray::number(kApplicationId),
                               error)) {
        // The connection is closed before its file is removed. The file is ours to delete, because
        // create() refuses a path that exists.
        db.reset();
        QFile::remove(path);
        return nullptr;
    }
    return db;
}

// Prepares a fresh connection and makes the first access to its file. On false the caller drops
// the Database. A reader's timeout is 0 for that first access only and is raised afterwards.
bool Database::setup(bool readOnly, Error* error)
{
    // A file held for writing by another program stays held while that program runs:
    // a reader is told at once instead of waiting on it.
    sqlite3_busy_timeout(m_db, readOnly ? 0 : kBusyTimeout);
    // The engine keeps this pointer, so the object must stay at its address as long as the
    // connection is open.
    sqlite3_update_hook(m_db, &Database::onRowChanged, this);
    if (!registerCaseBlindCollation(m_db)) {
        *error = fail(SQLITE_ERROR);
        return false;
    }
    // Reading the schema is the first real access: a damaged header shows up here.
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        // A wrong header and a corrupt schema are told alike; a lock held by somebody else gets
        // its own kind, so that the user can close the other program.
        const int primary = rc & 0xFF;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            *error = Error::make(ErrorKind::NotADatabase, m_path);
        else if (isBusy(rc))
            *error = Error::make(ErrorKind::HeldElsewhere, m_path);
        else
            *error = Error::engine(rc, engineMessage(m_db, rc), m_path);
        return false;
    }
    // Another program holding the file gives up soon with "database is locked", not after a long hang.
    sqlite3_busy_timeout(m_db, kBusyTimeout);
    // FULL makes a commit wait until the data is on the disk. A negative cache size counts KiB
    // rather than pages: 16384 KiB are 16 MiB.
    static const char* const pragmas[] = {
        "PRAGMA journal_mode = DELETE",
        "PRAGMA synchronous = FULL",
        "PRAGMA cache_size = -16384",
        "PRAGMA temp_store = MEMORY",
        "PRAGMA foreign_keys = OFF",
    };
    for (const char* pragma : pragmas) {
        // A read-only file cannot switch its journal; that is no reason to refuse it.
        const int prc = sqlite3_exec(m_db, pragma, nullptr, nullptr, nullptr);
        if (prc != SQLITE_OK && (prc & 0xFF) != SQLITE_READONLY) {
            *error = Error::engine(prc, engineMessage(m_db, prc), m_path);
            return false;
        }
    }
    return true;
}

// Can be true even for a connection opened with Access::ReadWrite: SQLite falls back to reading
// when the system refuses to open the file for writing.
bool Database::isReadOnly() const
{
    // Settled when the connection opened its file; every write asks.
    if (m_readOnly < 0)
        m_readOnly = sqlite3_db_readonly(m_db, "main") == 1 ? 1 : 0;
    return m_readOnly == 1;
}

bool Database::isWritable() const
{
    if (isReadOnly())
        return false;
    // The journal is made beside the file: a folder that refuses it refuses every write.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    // Tells only how things stand now; a later write can still fail and has to be checked on its
    // own.
    return ::access(folder.constData(), W_OK) == 0;
}

// Takes the write lock by an empty exclusive transaction, which changes no data. Inside a
// transaction there is nothing to do, since begin() has already taken the write lock with BEGIN
// IMMEDIATE.
bool Database::hold(Error* error)
{
    if (m_depth > 0)
        return true;
    // In exclusive locking mode the lock taken here stays until the database closes.
    if (execute("BEGIN EXCLUSIVE", error))
        return execute("COMMIT", error);
    // execute() has put the engine's code into the error; a busy or locked one is replaced by the
    // kind that names the cause.
    if (error && isBusy(error->code))
        *error = Error::make(ErrorKind::HeldElsewhere, m_path);
    return false;
}

// Unlike statement(), this gives each caller a statement of its own, so the same SQL can be
// stepped in several places at once. The caller owns it; the database keeps a weak reference, just
// enough to finalize it when closing.
std::shared_ptr<Statement> Database::privateStatement(const QByteArray& sql, Error* error)
{
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                      nullptr);
    // SQL that holds only blanks or a comment prepares without an error but yields no statement;
    // it counts as a failure.
    if (rc != SQLITE_OK || !stmt) {
        if (error)
            *error = fail(rc == SQLITE_OK ? SQLITE_ERROR : rc);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // Entries whose owner has let go are cleared at each request, so the list does not grow with
    // every statement ever made.
    std::erase_if(m_private, [](const std::weak_ptr<Statement>& held) { return held.expired(); });
    auto statement = std::make_shared<Statement>(stmt);
    m_private.push_back(statement);
    return statement;
}

// The text comes from the connection's last error, so this has to be called before another engine
// call replaces it.
Error Database::engineError(int rc) const
{
    return Error::engine(rc, engineMessage(m_db, rc), m_path);
}

bool Database::execute(const QByteArray& sql, Error* error)
{
    char* message = nullptr;
    // The counter covers all rows the connection has changed, also those of statements that ran
    // before a later one in the same text failed. That is why it is compared before the result is
    // looked at.
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &message);
    // Which tables free SQL touched is not known: every cache has to look again.
    if (sqlite3_total_changes64(m_db) != before)
        noteAllChanged();
    if (rc == SQLITE_OK)
        return true;
    if (error)
        *error = Error::engine(rc, message ? QString::fromUtf8(message) : engineMessage(m_db, rc), m_path);
    sqlite3_free(message);
    return false;
}

// Statements are cached under their exact SQL text and belong to the database; callers must not
// delete them. Two users of the same text share one statement, so one must be finished before the
// next begins.
Statement* Database::statement(const QByteArray& sql, Error* error)
{
    if (Statement* cached = m_statements.value(sql))
        return cached;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                      nullptr);
    if (rc != SQLITE_OK || !stmt) {
        if (error)
            *error = fail(rc == SQLITE_OK ? SQLITE_ERROR : rc);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    auto* wrapped = new Statement(stmt);
    m_statements.insert(sql, wrapped);
    return wrapped;
}

// Schema changes and copies call this first, because a statement still halfway through its rows
// can make the engine refuse with "locked". It reaches private statements too: a reader in the
// middle of its rows loses its place.
void Database::resetStatements()
{
    for (sqlite3_stmt* s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s))
        if (sqlite3_stmt_busy(s))
            sqlite3_reset(s);
}

// False means absent or failed; only the error tells the two apart, and it is not cleared here.
// Case is ignored for ASCII letters only, as SQLite does for table names.
bool Database::tableExists(QStringView table, Error* error)
{
    Statement* st = statement("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                              error);
    if (!st)
        return false;
    StatementScope scope(st);
    st->bindText(1, table);
    const int rc = st->step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && error)
        *error = fail(rc);
    return rc == SQLITE_ROW;
}

bool Database::columns(QStringView table, std::vector<ColumnInfo>* out, Error* error)
{
    out->clear();
    if (!tableExists(table, error))
        return false;
    // table_info takes the table as a bound value: no name reaches the SQL text.
    Statement* st = statement("SELECT name, type, dflt_value FROM pragma_table_info(?1) ORDER BY cid", error);
    if (!st)
        return false;
    StatementScope scope(st);
    st->bindText(1, table);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        ColumnInfo info;
        info.name = st->columnText(0);
        info.declaredType = st->columnText(1);
        // A type that declaredType() did not write leaves dao invalid; the raw text stays
        // available in declaredType.
        info.dao = parseDeclaredType(info.declaredType);
        if (!st->isNull(2))
            info.defaultSql = st->columnText(2).toUtf8();
        out->push_back(std::move(info));
    }
    // Rows read before the failure remain in out, so its content counts only when true is
    // returned.
    if (rc != SQLITE_DONE) {
        if (error)
            *error = fail(rc);
        return false;
    }
    return true;
}

namespace {

// A text column Name of size 31 with the DAO default "x" gives "Name" TEXT(31) DEFAULT 'x'. For an
// auto-increment column a default is left out.
QByteArray columnSql(const ColumnDef& column)
{
    QByteArray sql = quoteIdentifier(column.name) + ' ' + declaredType(column.type, column.size).toLatin1();
    const bool autoIncrement = (column.attributes & dbAutoIncrField) != 0;
    if (!autoIncrement) {
        const QByteArray literal = defaultLiteral(column.defaultValue);
        if (!literal.isEmpty())
            sql += " DEFAULT " + literal;
    }
    return sql;
}

}  // namespace

// The table is marked as changed even when the statement failed; that costs a cache one needless
// look, whereas a missed change would leave it with old data.
bool Database::createTable(QStringView table, std::span<const ColumnDef> columns, Error* error)
{
    QByteArray sql = "CREATE TABLE " + quoteIdentifier(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i)
            sql += ", ";
        sql += columnSql(columns[i]);
    }
    sql += ')';
    resetStatements();
    const bool ok = execute(sql, error);
    noteChanged(counter(table), true);
    loseRows(table);
    return ok;
}

bool Database::addColumn(QStringView table, const ColumnDef& column, Error* error)
{
    resetStatements();
    const bool ok = execute("ALTER TABLE " + quoteIdentifier(table) + " ADD COLUMN " + columnSql(column), error);
    // Adding a column leaves the set of rows as it was, so the journal is not told to lose its
    // rows.
    noteChanged(counter(table), false);
    return ok;
}

bool Database::createIndex(QStringView table, QStringView column, Error* error)
{
    // Table Motor and column Name give the index Motor_Name. As the name is fixed, a second call
    // finds it and does nothing.
    const QString name = table.toString() + u'_' + column.toString();
    resetStatements();
    return execute("CREATE INDEX IF NOT EXISTS " + quoteIdentifier(name) + " ON " + quoteIdentifier(table) + " (" +
                       quoteIdentifier(column) + ')',
                   error);
}

// Dropping a table that does not exist succeeds.
bool Database::dropTable(QStringView table, Error* error)
{
    resetStatements();
    const bool ok = execute("DROP TABLE IF EXISTS " + quoteIdentifier(table), error);
    // SQLite neither counts the rows removed by DROP TABLE as changes nor reports them to the
    // update hook, so the counter and the journal have to be told here.
    noteChanged(counter(table), true);
    loseRows(table);
    return ok;
}

// A column that belongs to several indexes appears once for each. An empty list can also mean a
// failure, which only the error shows.
std::vector<QString> Database::indexedColumns(QStringView table, Error* error)
{
    std::vector<QString> result;
    Statement* st = statement("SELECT ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) AS ii",
                              error);
    if (!st)
        return result;
    StatementScope scope(st);
    st->bindText(1, table);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW)
        result.push_back(st->columnText(0));
    if (rc != SQLITE_DONE && error)
        *error = fail(rc);
    return result;
}

QStringList Database::tableNames(Error* error)
{
    QStringList names;
    // Leaves out the engine's own tables, such as sqlite_sequence. The order is by bytes: capital
    // letters come before small ones.
    Statement* st = statement(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name", error);
    if (!st)
        return names;
    StatementScope scope(st);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW)
        names << st->columnText(0);
    if (rc != SQLITE_DONE && error)
        *error = fail(rc);
    return names;
}

namespace {

// The values index the verbs array in savepointSql(), so both must keep the same order.
enum class SavepointVerb { Set, Release, RollbackTo };

// "<verb> sp<level>": a delete or paste of many objects sets a savepoint per object, so the
// texts of the usual levels are made once.
QByteArray savepointSql(SavepointVerb verb, int level)
{
    static constexpr const char* verbs[] = {"SAVEPOINT sp", "RELEASE sp", "ROLLBACK TO sp"};
    constexpr int kKept = 16;
    static const auto texts = [] {
        std::array<std::array<QByteArray, kKept>, 3> made;
        for (std::size_t v = 0; v < made.size(); ++v)
            for (int l = 0; l < kKept; ++l)
                made[v][std::size_t(l)] = verbs[v] + QByteArray::number(l);
        return made;
    }();
    const auto v = std::size_t(verb);
    // Release at level 2 gives "RELEASE sp2" from the kept texts; from level 16 on the text is put
    // together at each call.
    if (level >= 0 && level < kKept)
        return texts[v][std::size_t(level)];
    return verbs[v] + QByteArray::number(level);
}

}  // namespace

// Goes through the statement cache, so a savepoint set for each of many objects is parsed only
// once.
bool Database::savepointStep(const QByteArray& sql, Error* error)
{
    Statement* st = statement(sql, error);
    if (!st)
        return false;
    StatementScope scope(st);
    const int rc = st->step();
    if (rc == SQLITE_DONE)
        return true;
    if (error)
        *error = fail(rc);
    return false;
}

// Nested calls become savepoints: three in a row run BEGIN IMMEDIATE, SAVEPOINT sp1 and SAVEPOINT
// sp2, leaving the depth at 3. IMMEDIATE takes the write lock at once, so a busy file shows up
// here and not at some later write.
bool Database::begin(Error* error)
{
    const bool ok = m_depth == 0 ? execute("BEGIN IMMEDIATE", error)
                                 : savepointStep(savepointSql(SavepointVerb::Set, m_depth), error);
    if (!ok)
        return false;
    ++m_depth;
    return true;
}

bool Database::commit(Error* error)
{
    if (m_depth == 0) {
        if (error)
            *error = Error::engine(SQLITE_MISUSE, QStringLiteral("No transaction to commit."), m_path);
        return false;
    }
    // The savepoint to release bears the depth before it was set: at depth 3 that is sp2. Only the
    // outermost commit writes to the disk; until then an outer rollback still undoes the inner
    // work.
    const bool ok = m_depth == 1 ? execute("COMMIT", error)
                                 : savepointStep(savepointSql(SavepointVerb::Release, m_depth - 1), error);
    if (!ok) {
        // A commit that cannot finish leaves nothing half done: take the whole level back.
        rollback();
        return false;
    }
    --m_depth;
    return true;
}

// Undoes the innermost level only. Without an open transaction it returns false and sets no error.
bool Database::rollback(Error* error)
{
    if (m_depth == 0)
        return false;
    bool ok;
    if (m_depth == 1) {
        ok = execute("ROLLBACK", error);
        // Even when ROLLBACK reports an error, SQLite has ended the transaction unless
        // autocommit is still off; keep our depth in step with it.
        if (!ok && !sqlite3_get_autocommit(m_db))
            return false;
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint standing; the release removes it,
        // so that the engine's nesting matches m_depth again.
        ok = savepointStep(savepointSql(SavepointVerb::RollbackTo, m_depth - 1), error) &&
             savepointStep(savepointSql(SavepointVerb::Release, m_depth - 1), error);
    }
    --m_depth;
    // The update hook does not report rows that a rollback restores, and caches may have read
    // values that are now undone.
    noteAllChanged();
    return ok;
}

// Copies page by page through SQLite's backup interface into a temporary file and puts that in the
// target's place only when it is complete. Up to the rename a failure leaves an existing target as
// it was.
bool Database::backupTo(const QString& target, Error* error)
{
    Error local;
    Error& e = error ? *error : local;
    e.clear();
    if (m_depth > 0) {
        e = Error::make(ErrorKind::Busy, target, QStringLiteral("A copy cannot be made while a transaction is open."));
        return false;
    }
    const QFileInfo targetInfo(target);
    // Canonical paths resolve symbolic links, so a link to the open database is recognized as the
    // same file. A missing target has no canonical path, hence the question whether it exists.
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(m_path).canonicalFilePath()) {
        e = Error::make(ErrorKind::Busy, target, QStringLiteral("A database cannot be copied onto itself."));
        return false;
    }
    HeldTemporary copy(target);
    copy.narrowToFile(m_path);
    if (!copy.isValid()) {
        e = pathTooLong(target) ? Error::make(ErrorKind::PathTooLong, target)
                                : Error::engine(SQLITE_CANTOPEN, QString::fromLocal8Bit(std::strerror(copy.error())),
                                                target);
        return false;
    }
    resetStatements();

    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(copy.path()).constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", m_db, "main");
        if (!backup) {
            // The engine stores a failure to start the backup in the destination's connection, not
            // in ours.
            rc = sqlite3_errcode(dest);
        } else {
            // -1 copies all remaining pages in one step; success is SQLITE_DONE, not SQLITE_OK.
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            // A failed step keeps its own code; what finishing reports counts only after a full
            // copy.
            if (rc == SQLITE_DONE)
                rc = finish;
        }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        if ((rc & 0xFF) == SQLITE_CANTOPEN && pathTooLong(copy.path()))
            e = Error::make(ErrorKind::PathTooLong, target);
        else if (const int system = systemReason(dest, rc))
            e = Error::engine(rc, QString::fromLocal8Bit(std::strerror(system)), target);
        else
            e = Error::engine(rc, engineMessage(dest, rc), target);
        sqlite3_close_v2(dest);
        return false;
    }
    // Closed before the rename, so the engine is done with the file when it gets its final name.
    sqlite3_close_v2(dest);
    // rename() replaces the target in one step: readers see the old copy or the new one.
    if (const int code = copy.renameOver(target)) {
        e = Error::engine(code == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN, QString::fromLocal8Bit(std::strerror(code)),
                          target);
        return false;
    }
    return true;
}

// Reads through the engine's own file handle. On Unix, opening the file a second time and closing
// it again would drop the locks this process holds on it.
bool Database::fileHead(int length, QByteArray* head, qint64* size)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return false;
    sqlite3_int64 total = 0;
    if (file->pMethods->xFileSize(file, &total) != SQLITE_OK)
        return false;
    *size = total;
    // A file of 40 bytes gives 40 even when 100 are asked for, because the engine treats a short
    // read as an error.
    head->resize(int(std::min<sqlite3_int64>(length, total)));
    return head->isEmpty() || file->pMethods->xRead(file, head->data(), int(head->size()), 0) == SQLITE_OK;
}

// Copies the file's bytes as they are, without going through the engine's pages. beforeReplacing
// is asked last, when the copy is complete but the target still untouched; if it says no, the
// result is false with no error set.
bool Database::copyFileTo(const QString& target, Error* error, const std::function<bool()>& beforeReplacing)
{
    Error local;
    Error& e = error ? *error : local;
    e.clear();
    // An open transaction may already have written pages to the file that are not committed, and
    // the BEGIN below would fail inside it.
    if (m_depth > 0) {
        e = Error::make(ErrorKind::Busy, target, QStringLiteral("A copy cannot be made while a transaction is open."));
        return false;
    }
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods) {
        e = Error::engine(SQLITE_CANTOPEN, QStringLiteral("The database file cannot be read."), m_path);
        return false;
    }
    HeldTemporary copy(target);
    copy.narrowToFile(m_path);
    if (!copy.isValid()) {
        e = Error::engine(copy.error() == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN,
                          QString::fromLocal8Bit(std::strerror(copy.error())), target);
        return false;
    }
    resetStatements();
    // The bytes are read under the engine's read lock, so no writer changes them meanwhile.
    int rc = sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    sqlite3_int64 size = 0;
    if (rc == SQLITE_OK)
        rc = file->pMethods->xFileSize(file, &size);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; rc == SQLITE_OK && offset < size; offset += chunk.size()) {
        // The last piece is shorter: 150000 bytes are read as 65536, 65536 and 18928.
        const int length = int(std::min<sqlite3_int64>(chunk.size(), size - offset));
        rc = file->pMethods->xRead(file, chunk.data(), length, offset);
        const char* data = chunk.constData();
        // write() may take fewer bytes than offered, so the rest is offered again until the piece
        // is through. A call interrupted by a signal is simply repeated.
        for (int left = length; rc == SQLITE_OK && left > 0;) {
            const ssize_t written = ::write(copy.handle(), data, std::size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                e = Error::engine(errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE,
                                  QString::fromLocal8Bit(std::strerror(errno)), target);
                // Ends the outer loop as well. The error already names the target and the system's
                // reason, and the check after the loop leaves it alone.
                rc = SQLITE_IOERR_WRITE;
                break;
            }
            data += written;
            left -= int(written);
        }
    }
    // Autocommit is off when the BEGIN worked, even if reading failed later; the transaction must
    // not outlive the copy.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (!e)
            e = Error::engine(rc, QString::fromUtf8(sqlite3_errstr(rc)), m_path);
        return false;
    }
    // The copy goes to the disk while the caller's answer may still be on its way (the
    // check of the file on another thread); a failure is told after that answer, as before.
    const int flushed = copy.flush();
    if (beforeReplacing && !beforeReplacing())
        return false;
    // A failed flush comes first and prevents the rename, so a copy that may not be on the disk
    // never replaces the target.
    if (const int code = flushed ? flushed : copy.renameOver(target)) {
        e = Error::engine(code == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN, QString::fromLocal8Bit(std::strerror(code)),
                          target);
        return false;
    }
    return true;
}

// Makes the counter at the first request and returns the same one from then on, whatever the case
// of the name. Callers and m_counters keep the pointer, so m_counterStore must not move its
// elements when it grows.
TableCounter* Database::counter(QStringView table)
{
    const QString key = table.toString().toLower();
    if (TableCounter* existing = m_counters.value(key))
        return existing;
    TableCounter* created = &m_counterStore.emplace_back();
    m_counters.insert(key, created);
    return created;
}

// For changes that cannot be pinned to a table: all counters advance and all journals give up
// their rows.
void Database::noteAllChanged()
{
    for (TableCounter& c : m_counterStore) {
        ++c.changes;
        ++c.rowSet;
    }
    for (WatchedTable& w : m_watched)
        w.journal->loseAll();
}

// Watching starts with the first call for a table; earlier changes are not in the journal. The
// reference stays good when m_watched grows, because each journal is allocated on its own.
const RowJournal& Database::rowJournal(QStringView table)
{
    const QByteArray name = table.toString().toUtf8();
    for (const WatchedTable& w : m_watched)
        if (qstricmp(w.name.constData(), name.constData()) == 0)
            return *w.journal;
    m_watched.push_back({name, std::make_unique<RowJournal>()});
    return *m_watched.back().journal;
}

// Does nothing for a table that nobody watches.
void Database::loseRows(QStringView table)
{
    const QByteArray name = table.toString().toUtf8();
    for (WatchedTable& w : m_watched)
        if (qstricmp(w.name.constData(), name.constData()) == 0)
            w.journal->loseAll();
}

// Starts with an empty list: rows of an earlier recording that were never taken are dropped.
void Database::startRecordingInserts()
{
    m_inserted.clear();
    m_recordingInserts = true;
}

// Ends the recording and hands the list over, so a second call gives an empty one.
std::vector<Database::InsertedRow> Database::takeRecordedInserts()
{
    m_recordingInserts = false;
    return std::exchange(m_inserted, {});
}

// The engine calls this in the middle of a running statement, so it must not use the connection
// itself; it only notes table and row number.
void Database::onRowChanged(void* self, int op, const char*, const char* table, sqlite3_int64 rowid)
{
    auto* db = static_cast<Database*>(self);
    if (db->m_recordingInserts && op == SQLITE_INSERT)
        db->m_inserted.push_back({QString::fromUtf8(table), qint64(rowid)});
    for (WatchedTable& w : db->m_watched) {
        if (qstricmp(w.name.constData(), table) == 0) {
            w.journal->note(rowid);
            // A table is watched at most once, since rowJournal() looks for an existing entry
            // first, so the search can stop here.
            return;
        }
    }
}

}  // namespace dao
