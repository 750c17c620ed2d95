/*
 * Reads and writes the access level names in Project.ini and joins each with its number for
 * display; loading and storing both find the file through ProjectIniPath, so they work on the same
 * one.
 */
#include "UserLevels.h"

#include "CaseBlindLookup.h"
#include "PrivateProfile.h"

namespace {

const QString Section = QStringLiteral("LevelName");
// The names are read into a buffer of 200 characters.
constexpr int NameBuffer = 200;

}  // namespace

QString ProjectIniPath(const QString& projectFolder)
{
    return resolveCaseBlind(projectFolder, QStringLiteral("Project.ini"));
}

QStringList LoadLevelNames(const QString& projectFolder)
{
    const PrivateProfile ini(ProjectIniPath(projectFolder));
    QStringList names;
    for (int level = 0; level <= 9; ++level) {
        const QString name = ini.getString(Section, QString::number(level), QString(), NameBuffer);
        names << (name.isEmpty() ? QStringLiteral("Level %1").arg(level) : name);
    }
    return names;
}

// The number is filled in first, so a name that itself contains %1 or %2 is inserted as it stands.
QString LevelText(int level, const QString& name) { return QStringLiteral("%1 - %2").arg(level).arg(name); }

QStringList LoadLevelTexts(const QString& projectFolder)
{
    const QStringList names = LoadLevelNames(projectFolder);
    QStringList texts;
    for (int level = 0; level <= 9; ++level)
        texts << LevelText(level, names.at(level));
    return texts;
}

// The list starts at level 1, unlike the one LoadLevelNames returns: names[0] goes to key 1.
// Levels past the end of a shorter list are not written.
bool StoreLevelNames(const QString& projectFolder, const QStringList& names)
{
    PrivateProfile ini(ProjectIniPath(projectFolder));
    PrivateProfile::Batch batch(ini);
    for (int level = 1; level <= 9 && level - 1 < names.size(); ++level)
        batch.writeString(Section, QString::number(level), names.at(level - 1));
    return batch.commit();
}
