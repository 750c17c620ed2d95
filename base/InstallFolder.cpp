#include "InstallFolder.h"

#include "ProgramOptions.h"

#include <QFileInfo>

namespace {

QString g_override;

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

}  // namespace

QString installationFolder() { return g_override.isEmpty() ? defaultDataFolder() : g_override; }

void setInstallationFolder(const QString& folder) { g_override = folder.isEmpty() ? QString() : withSlash(folder); }

QString pendingInstallFolder() { return installationFolder() + QLatin1String(PendingInstallName); }

QString installedOrProgramFile(const QString& programFolder, const QString& name)
{
    const QString installed = installationFolder() + name;
    if (QFileInfo::exists(installed))
        return installed;
    return withSlash(programFolder) + name;
}
