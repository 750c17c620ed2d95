/*
 * Builds the list of usable panel fonts from two folders and answers width and line distance by
 * font name. A scan empties the catalogue, takes the program's fonts as they are and then the
 * project's fonts that have a partner file. Names and metrics are parallel lists, so both must
 * grow together for a lookup to find the right pair. The naming flag is held in a static map keyed
 * by the document's pointer, and the scan of a document reads it from there.
 */
#include "CFontCatalog.h"

#include "AppContext.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PrivateProfile.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

// The real path of the "Fonts" folder of a folder, whatever its letter case.
QString fontsFolder(const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    const QString found = findCaseBlind(folder, QStringLiteral("Fonts"));
    // A plain file called "Fonts" does not count as the folder.
    return !found.isEmpty() && QFileInfo(found).isDir() ? found : QString();
}

QStringList fontFiles(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // "*.zzz" in any letter case, as the panel's home system matched it.
    QStringList out;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        if (name.endsWith(QLatin1String(".zzz"), Qt::CaseInsensitive))
            out << dir.filePath(name);
    return out;
}

std::map<const CVisuDoc*, int>& namingFlags()
{
    static std::map<const CVisuDoc*, int> flags;
    return flags;
}

}  // namespace

int FontNamingFlag(const CVisuDoc* doc)
{
    const auto it = namingFlags().find(doc);
    return it == namingFlags().end() ? 0 : it->second;
}

void SetFontNamingFlag(const CVisuDoc* doc, int flag)
{
    // Zero is what an absent entry reads as, so it is stored by removing the entry.
    if (flag == 0)
        namingFlags().erase(doc);
    else
        namingFlags()[doc] = flag;
}

QPair<int, int> ReadFontMetrics(const QString& path)
{
    const PrivateProfile profile(path);
    const int pixels = profile.getInt(QStringLiteral("ASC_20"), QStringLiteral("HORPIXEL"), 0);
    const int bytes = profile.getInt(QStringLiteral("ASC_20"), QStringLiteral("HORBYTES"), 0);
    const int distance = profile.getInt(QStringLiteral("TABDEF"), QStringLiteral("LINEDISTANCE"), 0);
    // HORPIXEL 8 and HORBYTES 2 give a width of 16; if either key is missing the product is 0.
    return {pixels * bytes, distance};
}

void CFontCatalog::ScanFontCatalog(const QString& programFolder, const QString& projectFolder, bool fontNaming)
{
    m_names.clear();
    m_metrics.clear();
    // Real paths: the folders are not lower-cased, so the scan finds them on Linux.
    for (const QString& path : fontFiles(fontsFolder(programFolder))) {
        m_names << QFileInfo(path).completeBaseName();
        m_metrics << ReadFontMetrics(path);
    }
    const QString projectFonts = fontsFolder(projectFolder);
    for (const QString& path : fontFiles(projectFonts)) {
        const QString title = QFileInfo(path).completeBaseName();
        // For text.zzz the partner is i_text.fnt, or text.fnt when fontNaming is set.
        const QString partner = (fontNaming ? title : QStringLiteral("i_") + title) + QStringLiteral(".fnt");
        const QString found = findCaseBlind(projectFonts, partner);
        if (found.isEmpty()) {
            userPrompts().messageBox(QString(), formatMessage(loadText(TextNoPartner), {path, partner}),
                                     MessageBox::Ok);
            continue;
        }
        // The font is listed under its partner's name as found on disk, so a lookup needs "i_text"
        // and not "text"; the metrics still come from the ".zzz" file.
        m_names << QFileInfo(found).completeBaseName();
        m_metrics << ReadFontMetrics(path);
    }
}

void CFontCatalog::ScanFontCatalog(CVisuDoc* doc)
{
    ScanFontCatalog(appContext().programFolder, doc ? doc->GetProjectFolder() : QString(), FontNamingFlag(doc) != 0);
}

int CFontCatalog::GetCatalogFontWidth(const QString& name) const
{
    // The first match counts, and program fonts are scanned first, so they win over a project font
    // of the same name.
    const qsizetype at = m_names.indexOf(name);
    return at < 0 ? 0 : m_metrics[at].first;
}

int CFontCatalog::GetCatalogFontLineDistance(const QString& name) const
{
    const qsizetype at = m_names.indexOf(name);
    return at < 0 ? 0 : m_metrics[at].second;
}
