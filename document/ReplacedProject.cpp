/*
 * Restores or drops the files of a replaced project, using nothing but their names as the record
 * of what was set aside. KeptName encodes a file's place in a hidden name beside it, and the
 * search decodes that name again, so both must change together. FindReplacedProject scans the
 * database's folder and the folder named after it, then hands one list to either
 * BringBackReplacedProject or DropReplacedProject. Both treat the database as the deciding file,
 * restoring it last and deleting it first.
 */
#include "ReplacedProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// The kept file stands for the file itself or its backup (any language's prefix ending in "_").
bool namesFile(const QString& keptOf, const QString& fileName)
{
    if (keptOf.compare(fileName, Qt::CaseInsensitive) == 0)
        return true;
    // For "Plant.mdb", "Backup_Plant.mdb" passes because index 16 - 9 - 1 = 6 holds the
    // underscore, while "MyPlant.mdb" fails. The size test comes first so that this index cannot
    // be negative.
    return keptOf.size() > fileName.size() && keptOf.endsWith(fileName, Qt::CaseInsensitive) &&
           keptOf.at(keptOf.size() - fileName.size() - 1) == u'_';
}

void collectIn(const QString& folder, const QString& fileName, ReplacedProject* project, bool database)
{
    static const QRegularExpression keptName(QStringLiteral("^\\.(.+)\\.old-[0-9a-f]{8}$"));
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    // Names with a leading dot count as hidden on Unix, so they are listed only with QDir::Hidden.
    // The wildcard is wider than the real form; the expression below demands exactly eight
    // lowercase hex digits.
    const QStringList names =
        dir.entryList({QStringLiteral(".*.old-*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = keptName.match(name);
        if (!match.hasMatch() || !namesFile(match.captured(1), fileName))
            continue;
        project->kept.append({dir.filePath(name), dir.filePath(match.captured(1))});
        // A backup is collected too but must not pass for the database, hence the full comparison.
        // With several kept databases the first in name order is taken.
        if (database && match.captured(1).compare(fileName, Qt::CaseInsensitive) == 0 && project->database.isEmpty())
            project->database = dir.filePath(name);
    }
}

bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

const QStringList& ReplacedProjectFolderFiles()
{
    static const QStringList files = {QStringLiteral("Project.ini"), QStringLiteral("PASSWORD.DAT"),
                                      QStringLiteral("PASSWORD.DA0"), QStringLiteral("PROJ.SDT")};
    return files;
}

QString NewReplacementTag()
{
    // Padding to eight digits matters: 0x2f becomes "0000002f", and a shorter tag would not match
    // the search expression.
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

QString KeptName(const QString& place, const QString& tag)
{
    const QFileInfo info(place);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".old-") + tag;
}

ReplacedProject FindReplacedProject(const QString& databasePath)
{
    const QFileInfo database(databasePath);
    // Only the last suffix is cut, so "Plant.v2.mdb" has its project folder at "Plant.v2".
    const QString projectFolder = database.absolutePath() + u'/' + database.completeBaseName();
    ReplacedProject project;
    collectIn(database.absolutePath(), database.fileName(), &project, true);
    for (const QString& file : ReplacedProjectFolderFiles())
        collectIn(projectFolder, file, &project, false);
    return project;
}

int BringBackReplacedProject(const ReplacedProject& project, const QString& databasePath,
                             const QStringList& discard)
{
    QFile::remove(databasePath + QStringLiteral("-journal"));
    for (const QString& file : discard) {
        QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner);
        QFile::remove(file);
    }
    // The database last: until it is back, the next open asks again.
    QList<std::pair<QString, QString>> order = project.kept;
    std::stable_partition(order.begin(), order.end(),
                          [&](const std::pair<QString, QString>& entry) { return entry.first != project.database; });
    QStringList placed;
    for (const auto& [kept, place] : order) {
        // Two kept copies of one file (never made by us): the first found is brought back.
        if (placed.contains(place, Qt::CaseInsensitive)) {
            QFile::remove(kept);
            continue;
        }
        QFile::setPermissions(place, QFile::permissions(place) | QFile::WriteOwner);
        // An early return leaves this file and the later ones, the database among them, under
        // their kept names, so a new search finds them again.
        if (!renameFile(kept, place))
            return errno ? errno : EIO;
        // Two names of one file (stopped before the new project took the place): the
        // rename leaves both.
        QFile::remove(kept);
        placed.append(place);
    }
    return 0;
}

void DropReplacedProject(const ReplacedProject& project)
{
    // The database first: without it what is left is no project and goes unasked.
    if (project.hasDatabase())
        QFile::remove(project.database);
    // The database is in this list as well; removing it a second time merely fails, and that
    // result is ignored.
    for (const auto& entry : project.kept)
        QFile::remove(entry.first);
}
