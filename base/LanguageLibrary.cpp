#include "LanguageLibrary.h"

#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"

#include <QDir>

#include <mutex>

namespace {

std::mutex g_nameMutex;
QString g_libraryName;

// Makes the pack current and keeps its name in the settings.
void takePack(std::shared_ptr<LanguagePack> pack, const QString& fileName, const QString& stored)
{
    setCurrentLanguagePack(std::move(pack));
    setLanguageLibraryName(fileName);
    if (fileName != stored)
        ProgramSettings::writeString(SettingsKeys::ApplicationLanguage, SettingsKeys::DLLName, fileName);
}

}  // namespace

std::shared_ptr<LanguagePack> LoadLanguagePackFile(const CLanguageDllList& list, const QString& fileName,
                                                   QString* error)
{
    const QString found = list.findFile(fileName);
    if (found.isEmpty()) {
        if (error)
            *error = QStringLiteral("No language pack %1 in %2").arg(fileName, list.folder());
        return nullptr;
    }
    auto pack = std::make_shared<LanguagePack>();
    if (!pack->load(QDir(list.folder()).filePath(found), error))
        return nullptr;
    return pack;
}

QString languageLibraryName()
{
    std::lock_guard lock(g_nameMutex);
    return g_libraryName;
}

void setLanguageLibraryName(const QString& fileName)
{
    std::lock_guard lock(g_nameMutex);
    g_libraryName = fileName;
}

QString LocaleLanguagePack(const QString& locale)
{
    return locale.startsWith(u"de", Qt::CaseInsensitive) ? QStringLiteral("LNGD.lng") : QStringLiteral("LNGGB.lng");
}

QString UserLocaleName()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

bool ChooseStartupLanguage(CLanguageDllList& list, QString* error)
{
    const QString stored =
        ProgramSettings::getString(SettingsKeys::ApplicationLanguage, SettingsKeys::DLLName, QString());
    // A first start speaks the user's language when a pack for it is there.
    const QString first = stored.isEmpty() ? LocaleLanguagePack(UserLocaleName()) : stored;
    const QString candidates[] = {first, QStringLiteral("LNGD.lng"), QStringLiteral("LNGGB.lng"),
                                  QStringLiteral("LNGF.lng")};
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty() || list.TestByName(candidate) != 1)
            continue;
        const QString name = list.Current().fileName;
        if (auto pack = LoadLanguagePackFile(list, name, error)) {
            takePack(std::move(pack), name, stored);
            return true;
        }
        break;
    }

    // None of the known names: the first usable pack of the folder decides.
    sLanguageDllInfo info;
    list.GetNext(info, true);
    bool loaded = false;
    for (int more = list.GetNext(info, false); more != -2; more = list.GetNext(info, false)) {
        list.Current() = info;
        if (info.usable) {
            if (auto pack = LoadLanguagePackFile(list, info.fileName, error)) {
                takePack(std::move(pack), info.fileName, stored);
                loaded = true;
            }
            break;
        }
        if (more == -1)
            break;
    }
    list.GetNext(info, true);
    if (!loaded && error && error->isEmpty())
        *error = QStringLiteral("No usable language pack in %1").arg(list.folder());
    return loaded;
}
