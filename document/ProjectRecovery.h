#pragma once
// At the open of a project, what a program that stopped (killed, crashed, power cut)
// left beside it is settled before anything is written: the previous project a File ›
// New was replacing, and the backup of the last save from a session that never closed.
// The engineer decides; nothing is overwritten before the answer.
#include <QString>

#include <memory>

namespace dao {
class Database;
}

struct ProjectFiles {
    QString database;  // absolute
    QString backup;
    QString backupIni;
    QString projectFolder;
};

// Each holds the database (*db) and may reopen it. False when the open is to stop: the
// engineer cancelled, or a failure that was said.
bool SettleReplacedProject(std::unique_ptr<dao::Database>& db, const ProjectFiles& files);
bool SettleUnclosedSession(std::unique_ptr<dao::Database>& db, const ProjectFiles& files);
