#pragma once
// One database file named as the program names it (<name>.mdb, Symbol_<station>.mdb, ...)
// holding SQLite. A file that begins like an Access database, or like nothing known, is
// refused with a clear error before SQLite reads it.
//
//     dao::Error error;
//     auto db = dao::Database::open(path, &error);      // or Database::create(path, &error)
//     if (!db) { show(error); return; }
//     dao::Transaction tx(*db);
//     ... writes through record sets or db->statement(sql) ...
//     tx.commit();
//     db->backupTo(copyPath, &error);                   // consistent copy; old copy kept on failure
//
// The journal stays in rollback mode with full syncs: the project is one file that users
// copy and archive, and a crash or power cut never leaves it half written. Opened for
// writing, the file is held exclusively until it is closed (from the first write, or from
// hold()); read-only opens share it, and fail at once with HeldElsewhere while a writer
// holds it.
#include "DaoError.h"
#include "DaoTypes.h"
#include "RowJournal.h"
#include "Statement.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

struct sqlite3;

namespace dao {

// One column as the database holds it.
struct ColumnInfo {
    QString name;
    QString declaredType;    // as written at creation, e.g. "TEXT(31)"
    DeclaredType dao;        // declaredType read back; invalid for foreign columns
    QByteArray defaultSql;   // the default as SQL text ("75", "'abc'"), empty for none
};

// One column to create.
struct ColumnDef {
    QString name;             // without brackets
    int type = 0;             // DAO field type
    int size = 0;
    int attributes = 0;
    QString defaultValue;     // DAO default expression ("\"abc\"", "75"); empty: none
};

// Counts writes per table so that caches (keysets, name lists) can skip re-reading.
struct TableCounter {
    quint64 changes = 0;  // every write, update or delete
    quint64 rowSet = 0;   // only inserts and deletes: the set of rows changed
};

// Settles the engine's global options; every connection made here calls it, and code that
// opens the engine directly calls it first.
void tuneEngine();

class Database {
public:
    enum class Access { ReadWrite, ReadOnly };
    // An existing file. Missing, Access, empty and foreign files fail with a matching error.
    static std::unique_ptr<Database> open(const QString& path, Error* error, Access access = Access::ReadWrite);
    // A second, read-only connection to the file of a database this process holds open,
    // taking no file locks: for reading on another thread while nothing writes the file.
    static std::unique_ptr<Database> openUnlockedReader(const QString& path, Error* error);
    // A new file; fails when the path exists.
    static std::unique_ptr<Database> create(const QString& path, Error* error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }
    bool isReadOnly() const;
    // Expires when the database closes; record sets hold it to notice a closed database.
    std::weak_ptr<const int> lifetime() const { return m_alive; }

    // Schema. Table and column names are our own definitions' names, always quoted.
    bool tableExists(QStringView table, Error* error = nullptr);
    // false when the table does not exist (error left clear) or on a database error.
    bool columns(QStringView table, std::vector<ColumnInfo>* out, Error* error);
    bool createTable(QStringView table, std::span<const ColumnDef> columns, Error* error);
    bool addColumn(QStringView table, const ColumnDef& column, Error* error);
    // Index "<table>_<column>", duplicates allowed, in the column's own collation: an index
    // naming a collation of ours would leave a file that no other SQLite tool can check.
    bool createIndex(QStringView table, QStringView column, Error* error);
    bool dropTable(QStringView table, Error* error);
    std::vector<QString> indexedColumns(QStringView table, Error* error);
    QStringList tableNames(Error* error);
    // Runs SQL text of our own making; values never go into it. Rows it changes move the
    // counters of every table.
    bool execute(const QByteArray& sql, Error* error);

    // A prepared statement from the cache (one per SQL text); null with the error when the
    // text does not compile. Owned by the database.
    Statement* statement(const QByteArray& sql, Error* error);
    // Resets every statement that is still running.
    void resetStatements();
    // The error the connection reports for result code rc.
    Error engineError(int rc) const;

    // Transactions nest: the outermost is BEGIN/COMMIT, inner ones are savepoints.
    bool begin(Error* error);
    bool commit(Error* error);
    bool rollback(Error* error = nullptr);
    int transactionDepth() const { return m_depth; }

    // A consistent copy into another file through SQLite's backup; the copy is written
    // beside the target and renamed over it only when complete.
    bool backupTo(const QString& target, Error* error);
    // The file's bytes as they stand, copied through the engine's own handle (no file of
    // ours is opened on the database, which would drop its locks); outside a transaction.
    // A beforeReplacing that answers false keeps the target as it was (false, no error).
    bool copyFileTo(const QString& target, Error* error, const std::function<bool()>& beforeReplacing = {});
    // The file's size and first bytes through the engine's handle, for the same reason;
    // false when the engine gives no file.
    bool fileHead(int length, QByteArray* head, qint64* size);

    // Takes the write hold now rather than at the first write: another program holding
    // the file fails with HeldElsewhere, and nothing has been written.
    bool hold(Error* error);
    // The project can take writes: the engine opened the file for writing and its folder
    // takes the journal.
    bool isWritable() const;

    // A statement of the caller's own (not shared through the cache). Closing the database
    // finalizes it whoever holds it; the holder's object then stays harmless.
    std::shared_ptr<Statement> privateStatement(const QByteArray& sql, Error* error);

    // The counter of a table (case-blind name); stable for the database's lifetime.
    TableCounter* counter(QStringView table);
    quint64 changeCount(QStringView table) { return counter(table)->changes; }
    void noteChanged(TableCounter* table, bool rowSetChanged)
    {
        ++table->changes;
        if (rowSetChanged)
            ++table->rowSet;
    }
    // After a rollback or foreign SQL nobody knows what changed.
    void noteAllChanged();

    // The rows of a table changed since a reader last looked (case-blind name). The table
    // is journaled from the first call on; the journal lives as long as the database.
    const RowJournal& rowJournal(QStringView table);

    // Rows inserted between start and take (table as the engine names it, rowid), so that
    // what one operation added can be taken away again when the user discards it.
    struct InsertedRow {
        QString table;
        qint64 rowid = 0;
    };
    void startRecordingInserts();
    std::vector<InsertedRow> takeRecordedInserts();

private:
    Database(sqlite3* db, const QString& path);
    static std::unique_ptr<Database> connect(const QString& path, bool create, Access access, Error* error);
    bool setup(bool readOnly, Error* error);
    static constexpr int kBusyTimeout = 1000;
    static void onRowChanged(void* self, int op, const char* database, const char* table, sqlite3_int64 rowid);
    void loseRows(QStringView table);
    Error fail(int rc) const { return engineError(rc); }
    // A savepoint statement, prepared once: a paste or delete of many objects sets one per
    // object.
    bool savepointStep(const QByteArray& sql, Error* error);

    sqlite3* m_db = nullptr;
    mutable int m_readOnly = -1;  // not asked yet
    QString m_path;
    int m_depth = 0;
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
    QHash<QByteArray, Statement*> m_statements;
    std::vector<std::weak_ptr<Statement>> m_private;
    std::deque<TableCounter> m_counterStore;
    QHash<QString, TableCounter*> m_counters;
    // Journaled tables: few, so the engine's per-row report compares names one by one.
    struct WatchedTable {
        QByteArray name;
        std::unique_ptr<RowJournal> journal;
    };
    std::vector<WatchedTable> m_watched;
    bool m_recordingInserts = false;
    std::vector<InsertedRow> m_inserted;
};

}  // namespace dao
