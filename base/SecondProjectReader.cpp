/*
 * A second project is reached by one of two routes. open() asks the installed lookup first: a hit
 * borrows that database and switches its connection to query_only, a miss opens an own read-only
 * one. close() undoes whichever route was taken, and both open() and the destructor run it.
 */
#include "SecondProjectReader.h"

#include "Statement.h"

#include <sqlite3.h>

namespace {

constexpr unsigned TextNotFound = 51562;
constexpr unsigned TextHeldElsewhere = 53840;

bool queryOnly(dao::Database& db)
{
    dao::Error error;
    dao::Statement* st = db.statement("PRAGMA query_only", &error);
    if (!st)
        return false;
    dao::StatementScope scope(st);
    return st->step() == SQLITE_ROW && st->columnInt(0) != 0;
}

}  // namespace

SecondProjectReader::OpenProjectLookup& SecondProjectReader::openProjects()
{
    static OpenProjectLookup lookup;
    return lookup;
}

SecondProjectReader::~SecondProjectReader() { close(); }

bool SecondProjectReader::open(const QString& path, dao::Error* error)
{
    close();
    dao::Error local;
    dao::Error& e = error ? *error : local;
    e.clear();
    if (dao::Database* shared = openProjects() ? openProjects()(path) : nullptr) {
        // Remembered so that close() leaves the setting on when it was on before this reader came.
        m_wasQueryOnly = queryOnly(*shared);
        if (!m_wasQueryOnly && !shared->execute("PRAGMA query_only = ON", &e))
            return false;
        // Set only after the switch has worked, so a failed open() leaves nothing for close() to
        // undo.
        m_shared = shared;
        // Watches the owner's database without keeping it alive; once expired, m_shared must not
        // be touched.
        m_sharedAlive = shared->lifetime();
        return true;
    }
    m_own = dao::Database::open(path, &e, dao::Database::Access::ReadOnly);
    return m_own != nullptr;
}

void SecondProjectReader::close()
{
    m_own.reset();
    if (m_shared && !m_sharedAlive.expired() && !m_wasQueryOnly)
        m_shared->execute("PRAGMA query_only = OFF", nullptr);
    m_shared = nullptr;
    m_sharedAlive.reset();
}

dao::Database* SecondProjectReader::database() const
{
    if (m_shared)
        return m_sharedAlive.expired() ? nullptr : m_shared;
    return m_own.get();
}

unsigned SecondProjectReader::refusalText(const dao::Error& error)
{
    return error.kind == dao::ErrorKind::HeldElsewhere ? TextHeldElsewhere : TextNotFound;
}
