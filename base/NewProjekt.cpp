/*
 * Builds the new database under a temporary name, closes it, renames it over the target and opens
 * it again under its final name. A target held by another connection ends the work before anything
 * is created. The caller's pointer is assigned only after the last step has succeeded, so every
 * earlier return leaves it as it was.
 */
#include "NewProjekt.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "ProjectSchema.h"
#include "UserMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

namespace {

constexpr quint16 kTextFirstLanguage = 41875;

// True when another connection holds the file, which is then not to be replaced.
bool heldElsewhere(const QString& path, dao::Error* error)
{
    auto probe = dao::Database::open(path, error);
    if (probe && probe->hold(error))
        return false;
    // An error of another kind does not count as held, so a file that merely fails to open is
    // still replaced.
    return error->kind == dao::ErrorKind::HeldElsewhere;
}

// The file lies in the target's own folder because rename() cannot cross file systems. For
// plant.db the name looks like .plant.db.new-0012ab9f, with eight random hexadecimal digits drawn
// again while such a file exists.
QString temporaryBeside(const QFileInfo& target)
{
    QString name;
    do {
        name = QDir(target.absolutePath())
                   .filePath(QStringLiteral(".%1.new-%2")
                                 .arg(target.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(name));
    return name;
}

// Removing a file that does not exist does no harm, so this suits a build that stopped at any
// point.
void removeDatabaseFiles(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// VCOMMON with its project-information row, VLNGUDEFTAB with its default row and language 1.
bool buildTables(dao::Database& db)
{
    CDaoUserRecordset common(VCOMMON_Def, &db);
    if (common.CreateTable() != 0)
        return false;
    CDaoUserRecordset languages(VLNGUDEFTAB_Def, &db);
    if (languages.CreateTable() != 0 || languages.Open() != 0)
        return false;
    svLNGUDEFTAB language;
    // The row read here is the template of the new one: fields not set below keep its values.
    if (languages.Read(0, &language) != 0)
        return false;
    language.CommonID = 1;
    language.State = 1;
    language.PromID = 1;
    language.Name = languages.GetDefName(kTextFirstLanguage, QString()).left(32);
    return languages.Add(&language) == 0;
}

}  // namespace

int NewProjekt(const QString& path, std::unique_ptr<dao::Database>& db)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo target(path);
    dao::Error error;
    if (target.exists() && heldElsewhere(target.absoluteFilePath(), &error)) {
        DisplayDaoException(error);
        return 0;
    }

    const QString temporary = temporaryBeside(target);
    auto building = dao::Database::create(temporary, &error);
    if (!building) {
        DisplayDaoException(error);
        return 0;
    }
    const bool built = buildTables(*building);
    // The connection has to be closed before the file is renamed or deleted, so that nothing is
    // still working on it under the temporary name.
    building.reset();
    if (!built) {
        removeDatabaseFiles(temporary);
        return 0;
    }
    // rename() replaces the old project in one step; until here it was untouched.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
        0) {
        // The code is saved first because the removals below may overwrite errno.
        const int code = errno;
        removeDatabaseFiles(temporary);
        DisplayFileError(path, code);
        return 0;
    }
    auto opened = dao::Database::open(target.absoluteFilePath(), &error);
    if (!opened) {
        DisplayDaoException(error);
        return 0;
    }
    db = std::move(opened);
    return 1;
}
