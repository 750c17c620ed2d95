#pragma once
// Whether an opened project database is whole: a file cut short (a broken copy, a full
// disk) or with damaged pages is refused before the program writes into it or copies
// it over the last good backup.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <memory>
#include <optional>

namespace dao {
class Database;
struct Error;
}

// The check, read on other threads through connections of its own while the open goes on
// with what only reads (the backup's copy). wait() answers true when the file is whole, else
// false with the reason (English, from the engine). The database must stay held and
// unwritten until then.
class ProjectFileCheck {
public:
    explicit ProjectFileCheck(dao::Database& db);
    ~ProjectFileCheck();
    ProjectFileCheck(const ProjectFileCheck&) = delete;
    ProjectFileCheck& operator=(const ProjectFileCheck&) = delete;
    bool wait(QString* why);

    // Starts the check of the file at path now, before this program opens it (at start,
    // while the main window is built, on another core). An open of that file takes the answer
    // over when the file is unchanged since; else, and for any other file, the open checks
    // for itself. One already running for that file goes on. Call on the thread that opens
    // projects.
    static void startEarly(const QString& path);
    // Ends a check started early that no open took over.
    static void dropEarly();
    // Waits until a check started early has read the file (its answer is kept for the open).
    static void finishEarly();
    struct Early;

private:
    struct Answer {
        bool whole = false;
        bool checked = false;  // false: no second connection; the check runs in wait()
        QString why;
        QByteArray head;       // the file's first bytes as the check's connection read them
    };
    // A check started before the open, on a file not held yet; it ends once cancelled.
    static Answer checkOnOwnConnection(const QString& path, const std::atomic<bool>* cancelled);
    // The open's own check of the held file, on two threads.
    static Answer checkInParts(const QString& path);
    void startOwnCheck();
    dao::Database& m_db;
    std::future<Answer> m_running;
    std::shared_ptr<Early> m_early;
    std::optional<Answer> m_answer;
};

// SQL of a foreign hand in a project: triggers (our schema defines none; they change or
// delete rows unseen) and views standing where the schema has a table. Other views are
// the engineer's stored queries and stay.
struct ForeignSchema {
    QStringList triggers;
    QStringList viewsForTables;
};
ForeignSchema FindForeignSchema(dao::Database& db);
// Drops the named triggers in one transaction; false with the engine's error.
bool DropTriggers(dao::Database& db, const QStringList& triggers, dao::Error* error);
// Drops the indexes an earlier build made with its own case-blind collation: no other
// SQLite tool could check the file or change a name in it. False with the engine's error.
bool DropCollatedIndexes(dao::Database& db, dao::Error* error);
