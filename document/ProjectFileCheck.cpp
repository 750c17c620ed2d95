#include "ProjectFileCheck.h"

#include "CaseBlindCollation.h"
#include "Database.h"
#include "PageUse.h"
#include "TableCodes.h"
#include "Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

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
constexpr int HeadLength = 100;

// The engine's check of every page, or of one table's pages with its indexes; true when it
// answers "ok".
bool quickCheck(dao::Database& db, QString* why, const QString& table = QString())
{
    dao::Error error;
    // A name cannot be bound: it is quoted, its own quotes doubled.
    const QByteArray sql =
        table.isEmpty() ? QByteArray("PRAGMA quick_check(1)")
                        : "PRAGMA quick_check('" + QString(table).replace(u'\'', QStringLiteral("''")).toUtf8() + "')";
    dao::Statement* check = db.statement(sql, &error);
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

// What tells one state of a file from another without opening it (a descriptor of ours
// closed on a held project would drop its locks): every write moves the modification and
// change times, a replaced file has another inode.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

QString absolutePath(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

ProjectFileCheck::Answer ProjectFileCheck::checkOnOwnConnection(const QString& path, const std::atomic<bool>* cancelled)
{
    Answer answer;
    dao::Error error;
    std::unique_ptr<dao::Database> reader = dao::Database::openUnlockedReader(path, &error);
    if (!reader)
        return answer;
    // An early check nobody wants any more ends at once.
    sqlite3_progress_handler(
        reader->handle(), 1000,
        [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool>*>(cancelled));
    qint64 size = 0;
    if (!reader->fileHead(HeadLength, &answer.head, &size))
        return answer;
    // Started before the open, on a file not held yet, it reads the pages as they come: a
    // file that shrank under a map would end the program at a read past its end.
    answer.whole = quickCheck(*reader, &answer.why);
    answer.checked = !cancelled->load();
    return answer;
}

namespace {

// A share of the tables checked on a connection of its own.
struct TablesAnswer {
    bool opened = false;
    bool whole = true;
    QString why;
};

bool checkTables(dao::Database& db, const QStringList& tables, QString* why)
{
    for (const QString& table : tables) {
        if (!quickCheck(db, why, table))
            return false;
    }
    return true;
}

TablesAnswer checkTablesOnOwnConnection(const QString& path, const QStringList& tables)
{
    TablesAnswer answer;
    if (tables.isEmpty()) {
        answer.opened = true;
        return answer;
    }
    dao::Error error;
    std::unique_ptr<dao::Database> reader = dao::Database::openUnlockedReader(path, &error);
    if (!reader)
        return answer;
    answer.opened = true;
    reader->execute("PRAGMA mmap_size = 2147483648", &error);
    answer.whole = checkTables(*reader, tables, &answer.why);
    return answer;
}

// Two shares of about the same pages, the larger tables first; the first share starts
// with the walk's own part of the work.
void shareOut(std::vector<std::pair<QString, qint64>> tables, QStringList* first, QStringList* second)
{
    std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    qint64 total = 0;
    for (const auto& table : tables)
        total += table.second;
    qint64 firstPages = total / 8;
    qint64 secondPages = 0;
    for (const auto& [table, pages] : tables) {
        if (firstPages <= secondPages) {
            first->append(table);
            firstPages += pages;
        } else {
            second->append(table);
            secondPages += pages;
        }
    }
}

}  // namespace

// The open's own check, on two connections and threads: the walk of every page's use,
// which a check of single tables leaves out, then the tables in two shares. A file the
// walk cannot read, or finds damaged, is checked whole by the engine, which then has the
// last word and its own text.
ProjectFileCheck::Answer ProjectFileCheck::checkInParts(const QString& path)
{
    std::promise<QStringList> handed;
    std::future<TablesAnswer> other =
        std::async(std::launch::async, [path, tables = handed.get_future()]() mutable {
            return checkTablesOnOwnConnection(path, tables.get());
        });
    Answer answer;
    dao::Error error;
    std::unique_ptr<dao::Database> reader = dao::Database::openUnlockedReader(path, &error);
    qint64 size = 0;
    const bool opened = reader && reader->fileHead(HeadLength, &answer.head, &size);
    QStringList mine, theirs;
    bool inParts = false;
    if (opened) {
        reader->execute("PRAGMA mmap_size = 2147483648", &error);
        const dao::PageUse use = dao::WalkPageUse(*reader);
        if (use.result == dao::PageUse::Result::Whole) {
            shareOut(use.tablePages, &mine, &theirs);
            inParts = true;
        }
    }
    handed.set_value(theirs);
    if (!opened) {
        other.wait();
        return answer;
    }
    answer.checked = true;
    if (!inParts) {
        other.wait();
        answer.whole = quickCheck(*reader, &answer.why);
        return answer;
    }
    answer.whole = checkTables(*reader, mine, &answer.why);
    TablesAnswer rest = other.get();
    // Without a second connection this one checks the rest too.
    if (!rest.opened)
        rest.whole = checkTables(*reader, theirs, &rest.why);
    if (answer.whole && !rest.whole) {
        answer.whole = false;
        answer.why = rest.why;
    }
    return answer;
}

struct ProjectFileCheck::Early {
    QString path;
    std::optional<FileStamp> stamp;
    std::atomic<bool> cancelled{false};
    std::future<Answer> running;

    ~Early()
    {
        cancelled = true;
        if (running.valid())
            running.wait();
    }
};

namespace {

// The check started before the open, on the thread that opens projects.
std::shared_ptr<ProjectFileCheck::Early>& earlyCheck()
{
    static std::shared_ptr<ProjectFileCheck::Early> early;
    return early;
}

}  // namespace

void ProjectFileCheck::startEarly(const QString& path)
{
    if (earlyCheck() && earlyCheck()->path == absolutePath(path))
        return;
    dropEarly();
    auto early = std::make_shared<Early>();
    early->path = absolutePath(path);
    // Taken before the check reads: any write from here on moves the stamp.
    early->stamp = stampOf(early->path);
    if (!early->stamp)
        return;
    early->running = std::async(std::launch::async, [path = early->path, cancelled = &early->cancelled] {
        return checkOnOwnConnection(path, cancelled);
    });
    earlyCheck() = std::move(early);
}

void ProjectFileCheck::dropEarly() { earlyCheck().reset(); }

void ProjectFileCheck::finishEarly()
{
    if (earlyCheck() && earlyCheck()->running.valid())
        earlyCheck()->running.wait();
}

ProjectFileCheck::ProjectFileCheck(dao::Database& db) : m_db(db)
{
    std::shared_ptr<Early> early = std::exchange(earlyCheck(), nullptr);
    if (isCutShort(db)) {
        m_answer = Answer{false, true, QLatin1String(CutShort), {}};
        return;
    }
    // The file is held by now: what the early check read is this open's file when nothing
    // changed it since the check began.
    if (early && early->path == absolutePath(db.path()) && early->stamp == stampOf(early->path)) {
        m_early = std::move(early);
        return;
    }
    early.reset();
    startOwnCheck();
}

void ProjectFileCheck::startOwnCheck()
{
    m_running = std::async(std::launch::async,
                           [path = m_db.path()] { return checkInParts(path); });
}

ProjectFileCheck::~ProjectFileCheck()
{
    if (m_running.valid())
        m_running.wait();
}

bool ProjectFileCheck::wait(QString* why)
{
    if (!m_answer && m_early) {
        Answer early = m_early->running.get();
        m_early.reset();
        // The header carries the change counter that every commit moves, even one within the
        // same tick of the file clock.
        QByteArray head;
        qint64 size = 0;
        if (early.checked && m_db.fileHead(HeadLength, &head, &size) && head == early.head)
            m_answer = early;
        else
            m_answer = Answer{};
    }
    if (!m_answer)
        m_answer = m_running.get();
    if (!m_answer->checked)
        m_answer = Answer{quickCheck(m_db, &m_answer->why), true, m_answer->why, {}};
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
