/*
 * Maps face names to a replacement family and code page. The constructor lays down the defaults,
 * and readFile() and set() then replace entries whole, so sources have to be applied from weakest
 * to strongest. All writes go through set(), which folds the face as find() does.
 */
#include "FontSubstitutes.h"

#include "PrivateProfile.h"

#include <QFileInfo>

namespace fonts {

FontSubstitutes::FontSubstitutes()
{
    const struct {
        const char* face;
        const char* family;
        int codePage;
    } defaults[] = {
        {"Courier New", "Liberation Mono", 0},   {"Arial", "Liberation Sans", 0},
        {"Times New Roman", "Liberation Serif", 0}, {"MS Sans Serif", "DejaVu Sans", 0},
        {"MS Serif", "DejaVu Serif", 0},         {"Small Fonts", "DejaVu Sans", 0},
        {"System", "DejaVu Sans", 0},            {"Courier", "DejaVu Sans Mono", 0},
        {"Fixedsys", "DejaVu Sans Mono", 0},     {"Terminal", "DejaVu Sans Mono", 0},
        {"Lucida Console", "DejaVu Sans Mono", 0},
        // The fonts a new project names: the code page 437 font keeps its layout; the
        // graphic panels' default panel font and the text panels' font sets are drawn in a
        // fixed-width face.
        {"IBM437", "DejaVu Sans Mono", 437},       {"FON6X12", "DejaVu Sans Mono", 0},
        {"QPT_DE", "DejaVu Sans Mono", 0},       {"QPT_EN", "DejaVu Sans Mono", 0},
        {"QPT_FR", "DejaVu Sans Mono", 0},       {"QPT_RU", "DejaVu Sans Mono", 0},
        {"QPT_NS", "DejaVu Sans Mono", 0},       {"QPT_EU", "DejaVu Sans Mono", 0},
    };
    for (const auto& d : defaults)
        set(QString::fromLatin1(d.face), {QString::fromLatin1(d.family), d.codePage});
}

void FontSubstitutes::readFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const PrivateProfile file(path);
    const QString section = QString::fromLatin1(Section);
    // A face listed twice comes up twice here, but getString() reads its first line both times, so
    // the first value holds.
    for (const QString& face : file.sectionKeys(section)) {
        // "Foo Sans; 437" has its semicolon at 8, giving family "Foo Sans" and code page 437.
        // Without a semicolon, or with text that is no number, the code page is 0.
        const QString value = file.getString(section, face).trimmed();
        const qsizetype semicolon = value.indexOf(u';');
        Substitute s;
        s.family = (semicolon < 0 ? value : value.left(semicolon)).trimmed();
        if (semicolon >= 0)
            s.codePage = value.mid(semicolon + 1).trimmed().toInt();
        // A value without a family leaves an earlier entry standing. Otherwise nothing is merged:
        // "IBM437=Foo" also resets the default's 437 to 0.
        if (!s.family.isEmpty())
            set(face.trimmed(), s);
    }
}

void FontSubstitutes::set(const QString& face, const Substitute& substitute)
{
    m_entries.insert(face.toLower(), substitute);
}

std::optional<Substitute> FontSubstitutes::find(const QString& face) const
{
    const auto it = m_entries.constFind(face.toLower());
    if (it == m_entries.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace fonts
