/*
 * Builds the list of selectable fonts on first lookup and finds entries by display name. FindFont
 * and fontTypeOf call Enumerate, which feeds the system families and then the bitmap faces through
 * AddFont; displayNames alone does not trigger it. m_fonts, m_fontTypes and m_names grow in step,
 * and m_index maps a display name to a position in them. Reset empties all four, so a pointer from
 * FindFont must not be kept across it.
 */
#include "CFontNameList.h"

#include "BitmapFaces.h"
#include "FontRegistry.h"
#include "FontResources.h"

#include <QFileInfo>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>

namespace {

// One row serves both directions: scriptName writes the text into a display name, and
// SplitDisplayName recognises it there.
struct ScriptInfo {
    int charSet;
    const char* name;
};

// The names the stored face names carry for the scripts.
constexpr ScriptInfo Scripts[] = {
    {0, "Western"},      {1, "Default"},          {2, "Symbol"},           {77, "Mac"},
    {128, "Japanese"},   {129, "Hangul"},         {130, "Johab"},          {134, "CHINESE_GB2312"},
    {136, "CHINESE_BIG5"}, {161, "Greek"},        {162, "Turkish"},        {163, "Vietnamese"},
    {177, "Hebrew"},     {178, "Arabic"},         {186, "Baltic"},         {204, "Cyrillic"},
    {222, "Thai"},       {238, "Central European"}, {255, "OEM/DOS"},
};

// Gives -1 for writing systems without a character set here, which Enumerate skips. Turkish,
// Baltic and Central European have no case, so the system enumeration adds no entries for them.
int charSetOf(QFontDatabase::WritingSystem system)
{
    switch (system) {
    case QFontDatabase::Latin: return 0;
    case QFontDatabase::Greek: return 161;
    case QFontDatabase::Cyrillic: return 204;
    case QFontDatabase::Hebrew: return 177;
    case QFontDatabase::Arabic: return 178;
    case QFontDatabase::Thai: return 222;
    case QFontDatabase::Vietnamese: return 163;
    case QFontDatabase::SimplifiedChinese: return 134;
    case QFontDatabase::TraditionalChinese: return 136;
    case QFontDatabase::Japanese: return 128;
    case QFontDatabase::Korean: return 129;
    case QFontDatabase::Symbol: return 2;
    default: return -1;
    }
}

bool guiAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The files of the font registry become known to Qt once each; bitmap font files are
// panel bitmap faces of their own and never reach Qt.
void addRegistryFiles()
{
    // The set outlives CFontNameList::Reset, so a repeated enumeration hands Qt just the paths it
    // has not had yet. A path is noted before loading and tried once, whatever the result.
    static QSet<QString> added;
    for (const QString& path : g_FontResources()) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("fnt") || suffix == QLatin1String("fon"))
            continue;
        if (!added.contains(path)) {
            added.insert(path);
            QFontDatabase::addApplicationFont(path);
        }
    }
}

}  // namespace

bool CFontNameList::isKnownCharSet(int charSet)
{
    for (const ScriptInfo& s : Scripts)
        if (s.charSet == charSet)
            return true;
    return false;
}

QString CFontNameList::scriptName(int charSet)
{
    if (charSet == 0)
        return QString();
    for (const ScriptInfo& s : Scripts)
        if (s.charSet == charSet)
            return QString::fromLatin1(s.name);
    // A number outside the table stands for itself, so 200 gives "200".
    return QString::number(charSet);
}

QString CFontNameList::displayName(const sLogFont& font)
{
    if (font.charSet == 0)
        return font.faceName;
    return font.faceName + QStringLiteral(" (") + scriptName(font.charSet) + QLatin1Char(')');
}

// Both outputs start as the whole name and 0 and change only for a known script suffix with a face
// before it. "Terminal (OEM/DOS)" has 18 characters and its suffix 10, leaving "Terminal" and 255.
// "X (200)" and "X (Western)" stay whole with 0, since display names carry no suffix for Western.
void CFontNameList::SplitDisplayName(const QString& name, QString* face, int* charSet)
{
    *face = name;
    *charSet = 0;
    if (!name.endsWith(QLatin1Char(')')))
        return;
    for (const ScriptInfo& s : Scripts) {
        const QString suffix = QStringLiteral(" (") + QString::fromLatin1(s.name) + QLatin1Char(')');
        if (s.charSet != 0 && name.endsWith(suffix) && name.size() > suffix.size()) {
            *face = name.left(name.size() - suffix.size());
            *charSet = s.charSet;
            return;
        }
    }
}

void CFontNameList::Enumerate()
{
    // Without a GUI application the system cannot be asked yet: a later call does it.
    if (m_bEnumerated || !guiAvailable())
        return;
    m_bEnumerated = true;
    {
        // Must come before families() is asked, or the families of the registry's files would be
        // absent from this enumeration.
        addRegistryFiles();
        for (const QString& family : QFontDatabase::families()) {
            if (!QFontDatabase::isFixedPitch(family))
                continue;
            const bool scalable = QFontDatabase::isSmoothlyScalable(family);
            // A family covering Latin, Greek and Cyrillic yields three entries: "X", "X (Greek)"
            // and "X (Cyrillic)".
            for (QFontDatabase::WritingSystem system : QFontDatabase::writingSystems(family)) {
                const int charSet = charSetOf(system);
                if (charSet < 0)
                    continue;
                sLogFont font;
                font.faceName = family;
                font.charSet = charSet;
                font.pitchAndFamily = 1;
                AddFont(font, scalable ? TrueTypeFontType : RasterFontType);
            }
        }
    }
    // These carry character set 0, so their display name is the bare face. Coming last, they win
    // the lookup over a system family of the same name.
    for (const QString& face : g_BitmapFaceNames()) {
        sLogFont font;
        font.faceName = face;
        AddFont(font, RasterFontType);
    }
}

void CFontNameList::AddFont(const sLogFont& font, int fontType)
{
    if (!isKnownCharSet(font.charSet) || font.faceName.isEmpty())
        return;
    // Vertical faces of the double-byte scripts are not offered.
    if (font.faceName.startsWith(QLatin1Char('@')))
        return;
    const QString name = displayName(font);
    m_fonts.push_back(font);
    m_fontTypes.push_back(fontType);
    m_names.append(name);
    // A repeated display name moves only the map to the new position; the earlier font and its
    // name stay in the lists.
    m_index.insert(name, int(m_fonts.size()) - 1);
}

// The pointer leads into a vector, so a later AddFont can invalidate it as well.
const sLogFont* CFontNameList::FindFont(const QString* name)
{
    Enumerate();
    if (!name)
        return m_fonts.empty() ? nullptr : &m_fonts.front();
    const auto it = m_index.constFind(*name);
    return it == m_index.constEnd() ? nullptr : &m_fonts[std::size_t(*it)];
}

int CFontNameList::fontTypeOf(const QString& displayName)
{
    Enumerate();
    const auto it = m_index.constFind(displayName);
    // 0 is none of the font type bits and means the name is not listed.
    return it == m_index.constEnd() ? 0 : m_fontTypes[std::size_t(*it)];
}

void CFontNameList::Reset()
{
    m_names.clear();
    m_index.clear();
    m_fonts.clear();
    m_fontTypes.clear();
    m_bEnumerated = false;
}

CFontNameList& CFontNameList::application()
{
    static CFontNameList list;
    // Fonts added or removed for the run show in the next enumeration.
    static const bool connected = [] {
        QObject::connect(&FontRegistry::instance(), &FontRegistry::fontsChanged, [] { list.Reset(); });
        return true;
    }();
    (void)connected;
    return list;
}
