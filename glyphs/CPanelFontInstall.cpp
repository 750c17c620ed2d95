// The Windows fonts built from a panel font: the temporary one the editor shows it with,
// and the project font beside the panel font file.
#include "CFntFile.h"
#include "CFntWriter.h"
#include "CPanelFont.h"
#include "CaseBlindLookup.h"
#include "FontResources.h"

#include <QFileInfo>

int CPanelFont::InstallTempFont(PanelFontPainter* normal, PanelFontPainter* doubled)
{
    if (!m_loaded)
        return 0;
    m_tempFont.reset();
    RemoveTempFontFile();
    const QString folder = GetTempFontFolder();
    {
        CFntWriter writer(m_owner, this, m_italic, m_underline, m_strikeOut);
        if (!writer.WriteWindowsFnt(folder, QStringLiteral("$$001")))
            return 0;
    }
    m_tempFont = std::make_unique<CFntFile>(m_owner, folder + TempFontFileName());
    m_tempFaceName = m_tempFont->GetFaceName();
    return m_tempFont->CreateDisplayFonts(normal, doubled);
}

QStringList CPanelFont::ProjectFontPaths(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString title = dot < 0 ? name : name.left(dot);
    QStringList paths;
    for (const QString& file : {title + QStringLiteral(".fnt"), QStringLiteral("i_") + title + QStringLiteral(".fnt")}) {
        // A project font of another letter case is the same font: it is replaced.
        const QString existing = findCaseBlind(info.absolutePath(), file);
        paths << (existing.isEmpty() ? info.absolutePath() + u'/' + file : existing);
    }
    return paths;
}

int CPanelFont::InstallProjectFont()
{
    // Both files are rebuilt every time, so neither keeps an older face in the font table.
    for (const QString& target : ProjectFontPaths(m_path)) {
        const QFileInfo info(target);
        const QString name = info.fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        // The font table tells the windows itself (fontsChanged), both times.
        g_RemoveFontResource(target);
        CFntWriter writer(m_owner, this, m_italic, m_underline, m_strikeOut);
        const int written = writer.WriteWindowsFnt(info.absolutePath() + u'/', name.left(dot), name.mid(dot));
        g_AddFontResource(target);
        // A font that cannot be built says so once.
        if (!written)
            return 0;
    }
    return 1;
}
