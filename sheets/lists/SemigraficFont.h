#pragma once
// The characters of a panel font as the semigraphic sheet offers them: comments and
// bitmaps of the codes 32 to 255 read through the font editor library, and the file a
// character set's name stands for ("i_" names in the project's Fonts folder, others in
// the program's).
#include <QString>
#include <QStringList>

class CVisuDoc;

struct SemigraficFontData {
    QStringList comments;  // code - 32
    QStringList glyphs;    // code - 32
    int horBytes = 0;
    int horPixel = 0;
    int verPixel = 0;
};

namespace SemigraficText {
inline constexpr unsigned NoDescription = 81603, LibraryMissing = 81604, OldLibrary = 81605, ReadError = 81606,
                          EmptyName = 81607, CaptionError = 81608, CaptionWarning = 81609;
}

// The font's file: the name up to its first blank, found case-blind in the Fonts folder
// (as written, else with ".zzz"). Empty for an empty name or one with a separator or "..".
QString SemigraficFontPath(const QString& charSetName, const QString& projectFolder, const QString& programFolder);

// The library file that reads the fonts (libGlyphen.so of the program folder).
QString GlyphenLibraryPath();
// Tests point it elsewhere; empty restores the program's.
void SetGlyphenLibraryPath(const QString& path);

// Reads a font through the library. A missing library or an unreadable font shows its
// box and answers false; an old library without Convert_B warns and goes on. Empty
// comments become "Keine Beschreibung".
bool LoadSemigraficFont(const QString& fontPath, SemigraficFontData* out);

// The document's semigraphic font (0 to 2), shared by all semigraphic sheets of it.
int SemigraficFontIndex(const CVisuDoc* doc);
void SetSemigraficFontIndex(const CVisuDoc* doc, int index);
