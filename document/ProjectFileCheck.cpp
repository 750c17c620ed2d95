#include "ProjectFileCheck.h"

#include "CaseBlindCollation.h"
#include "Database.h"
#include "TableCodes.h"
#include "Transaction.h"

#include <QtEndian>

namespace {

// The header tells the number of pages while its "valid for" counter matches the change
// counter; a shorter file lost its end.
// Read through the engine's own handle: a file of ours closed on it would drop its locks.
bool isCutShort(dao::Database& db)
{
    QByteArray head;
    qint64 fileSize = 0;
    if (!db.fileHead(100, &head, &fileSize))
        return false;
    if (head.size() < 100)
        return true;
    const auto be32 = [&](int at) { return qFromBigEndian<quint32>(head.constData() + at); };
    quint64 pageSize = qFromBigEndian<quint16>(head.constData() + 16);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = be32(28);
    if (pages == 0 || be32(92) != be32(24))
        return false;
    return quint64(fileSize) < pageSize * pages;
}

const char* const CutShort = "The file is shorter than its contents: it was cut off.";

// The engine's check of every page; true when it answers "ok".
bool quickCheck(dao::Database& db, QString* why)
{
    dao::Error error;
    dao::Statement* check = db.statement("PRAGMA quick_check(1)", &error);
    if (!check) {
        *why = error.message;
        return false;
    }
    dao::StatementScope scope(check);
    const int rc = check->step();
    if (rc != SQLITE_ROW) {
        *why = db.engineError(rc).message;
        return false;
    }
    const QString result = check->columnText(0);
    if (result != QLatin1String("ok")) {
        *why = result;
        return false;
    }
    return true;
}

}  // namespace

ProjectFileCheck::ProjectFileCheck(dao::Database& db) : m_db(db)
{
    if (isCutShort(db)) {
        m_answer = Answer{false, true, QLatin1String(CutShort)};
        return;
    }
    m_running = std::async(std::launch::async, [path = db.path()] {
        Answer answer;
        dao::Error error;
        std::unique_ptr<dao::Database> reader = dao::Database::openUnlockedReader(path, &error);
        if (!reader)
            return answer;
        answer.checked = true;
        // Pages read through a map are not copied once more; the file is held, so it does not
        // shrink under the map.
        reader->execute("PRAGMA mmap_size = 2147483648", &error);
        answer.whole = quickCheck(*reader, &answer.why);
        return answer;
    });
}

ProjectFileCheck::~ProjectFileCheck()
{
    if (m_running.valid())
        m_running.wait();
}

bool ProjectFileCheck::wait(QString* why)
{
    if (!m_answer)
        m_answer = m_running.get();
    if (!m_answer->checked)
        m_answer = Answer{quickCheck(m_db, &m_answer->why), true, m_answer->why};
    *why = m_answer->why;
    return m_answer->whole;
}

ForeignSchema FindForeignSchema(dao::Database& db)
{
    ForeignSchema found;
    QStringList views;
    dao::Error error;
    if (dao::Statement* list = db.statement("SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view')", &error)) {
        dao::StatementScope scope(list);
        while (list->step() == SQLITE_ROW) {
            if (list->columnText(0) == QLatin1String("trigger"))
                found.triggers << list->columnText(1);
            else
                views << list->columnText(1);
        }
    }
    for (const TableDefinition* table : ProjectSchemaDefinitions()) {
        if (views.contains(table->tableName(), Qt::CaseInsensitive))
            found.viewsForTables << table->tableName();
    }
    return found;
}

bool DropTriggers(dao::Database& db, const QStringList& triggers, dao::Error* error)
{
    dao::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    for (const QString& trigger : triggers) {
        // A name cannot be bound: it is quoted, its own quotes doubled.
        const QByteArray sql = "DROP TRIGGER IF EXISTS \"" + QString(trigger).replace(u'"', QStringLiteral("\"\"")).toUtf8() + '"';
        if (!db.execute(sql, error))
            return false;
    }
    if (transaction.commit())
        return true;
    *error = transaction.error();
    return false;
}

bool DropCollatedIndexes(dao::Database& db, dao::Error* error)
{
    QStringList indexes;
    dao::Statement* list = db.statement(
        "SELECT name FROM sqlite_schema WHERE type = 'index' AND instr(upper(sql), ?1) > 0", error);
    if (!list)
        return false;
    {
        dao::StatementScope scope(list);
        list->bindText(1, QString::fromLatin1(dao::kCaseBlindCollation));
        while (list->step() == SQLITE_ROW)
            indexes << list->columnText(0);
    }
    if (indexes.isEmpty())
        return true;
    dao::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    for (const QString& index : indexes)
        if (!db.execute("DROP INDEX IF EXISTS " + dao::quoteIdentifier(index), error))
            return false;
    if (transaction.commit())
        return true;
    *error = transaction.error();
    return false;
}
