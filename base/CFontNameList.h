#pragma once
// The installed fixed-pitch font families, once per script: the list the character-set
// pages offer and the code generator looks stored face names up in. A family shows its
// face name for Western (character set 0) and "face (script)" for every other script it
// covers, as the names were stored in projects. Widget-free, but the list is made only
// once a GUI application exists (it stays empty until then).
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// What the list keeps of one font, in the terms of the stored face names.
struct sLogFont {
    QString faceName;
    int charSet = 0;         // Windows character-set number: 0 Western, 204 Cyrillic, ...
    int height = 0;
    int width = 0;
    int pitchAndFamily = 1;  // bit 0: fixed pitch
    int outPrecision = 0;
    int quality = 0;
};

// Font type bits as the font enumeration reported them.
inline constexpr int RasterFontType = 1;
inline constexpr int DeviceFontType = 2;
inline constexpr int TrueTypeFontType = 4;

class CFontNameList {
public:
    // Runs once: the system's fixed-pitch families per script, the files of the font
    // registry, and the registered panel bitmap faces.
    void Enumerate();
    // Forgets the list; the next use enumerates again.
    void Reset();
    // Takes a font of one of the known character sets; a later font with the same
    // display name replaces the name's entry in the map.
    void AddFont(const sLogFont& font, int fontType);
    // Null name: the first entry. Null when the name is not listed.
    const sLogFont* FindFont(const QString* name);
    int fontTypeOf(const QString& displayName);

    bool isEnumerated() const { return m_bEnumerated; }
    const QStringList& displayNames() const { return m_names; }

    // The character sets taken from the enumeration.
    static bool isKnownCharSet(int charSet);
    // The script a display name adds for a character set ("Cyrillic"); empty for 0.
    static QString scriptName(int charSet);
    static QString displayName(const sLogFont& font);
    // The face and character set a display name stands for, read by the script names
    // alone ("Courier New (Cyrillic)" -> "Courier New", 204), for fonts not installed here.
    static void SplitDisplayName(const QString& name, QString* face, int* charSet);

    // The one list of the program.
    static CFontNameList& application();

private:
    QStringList m_names;
    QHash<QString, int> m_index;
    std::vector<sLogFont> m_fonts;
    std::vector<int> m_fontTypes;
    bool m_bEnumerated = false;
};
