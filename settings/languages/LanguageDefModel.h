#pragma once
// The language definitions of a project (rows of VLNGUDEFTAB, numbers 1 to 32) as the three
// language pages edit them: the generic page, the graphic-panel page with its panel fonts
// and system languages, and the text-panel page with its fixed language sets. Every store
// is one transaction: the font-1 cell that all languages share changes everywhere or
// nowhere.
#include "SchemaProject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class CVisuDoc;

namespace langdef {
inline constexpr int MaxLanguages = 32;
inline constexpr unsigned TextCaption = 59;     // sheet caption
inline constexpr unsigned TextCellChanged = 51725; // the font-1 cell of all languages changes
inline constexpr unsigned TextHeightBelowWidth = 51731;
inline constexpr unsigned TextGraphicFontsChanged = 82106; // fonts 1 to 3 of all languages change
inline constexpr unsigned TextFontChange = 82107;          // "<language>, font n: <old> becomes <new>"
inline constexpr unsigned TextWideFont = 82103;
inline constexpr unsigned TextHighFont = 82104;
inline constexpr unsigned TextDefaultName = 41875;
inline constexpr unsigned TextNone = 51532;
inline constexpr unsigned TextWarningCaption = 51554;
inline constexpr int TextPanelSetCount = 5;

// The font identifiers of the three languages of a text-panel set; empty outside 0..4.
QStringList TextPanelSetFonts(int set);
// "Set n: German, English, French" style entry of the set combo (four leading characters
// before the three names, which the page takes apart again).
QString TextPanelSetEntry(int set);
// The three names of an entry made by TextPanelSetEntry.
QStringList TextPanelSetNames(const QString& entry);
}  // namespace langdef

// One entry of the device's message-language list: "name,key".
struct DeviceLanguage {
    QString name;
    QString key;  // at most three characters, else empty
};
QList<DeviceLanguage> ParseDeviceLanguages(const QStringList& lines);

class LanguageDefModel {
public:
    enum class Kind { Generic, Graphic, TextPanel };

    // mode 0: the language sheets; 1: the new-project wizard.
    LanguageDefModel(CVisuDoc* doc, Kind kind, int mode = 0);

    Kind kind() const { return m_kind; }
    int mode() const { return m_mode; }
    CVisuDoc* document() const { return m_doc; }

    // The rows of the language table, its default row counted.
    long RowCount() const;
    // New and copy are refused beyond this.
    bool Full() const { return RowCount() > langdef::MaxLanguages; }
    // The lowest number 1..32 no row uses; 0 when all are used.
    int FreeNumber() const;

    // Reads language id (0: a new language from the defaults). 0, or -1.
    int Read(qint32 id);
    // A copy of the language read: a new language with its values.
    void MakeCopy();
    // Stores the row (generic and graphic page): the stored number, or -1 (then nothing
    // of this store is kept).
    int Store();
    // Text panel: the document's language set, then language 1 (the defaults when it is
    // missing); the page starts modified. 0, or -1.
    int ReadTextPanel();
    // Stores the three languages of the text-panel set. 0, or -1.
    int StoreTextPanel();
    // The document's language set. A project keeps it only in the font identifiers its set
    // wrote to languages 1 to 3: when those name another set than the document's index
    // (a project opened again), the first set with those identifiers.
    static int DocumentLanguageSet(CVisuDoc* doc);
    // Removes the language row. 0, or -1.
    int Delete(qint32 id);
    // After OK on the graphic-panel sheet: fonts 1 to 3 with their cells of language number
    // go into every language. 0, or -1 (nothing changed).
    static int CopyGraphicFonts(CVisuDoc* doc, qint32 number);
    // What storing edited changes in the other languages (one line per font, for the
    // message before the store), and those rows as they become.
    static QStringList SharedFontChanges(CVisuDoc* doc, Kind kind, const svLNGUDEFTAB& edited,
                                         std::vector<svLNGUDEFTAB>* changedRows = nullptr);

    // The device's message languages, its number of font slots and of PROM languages.
    QList<DeviceLanguage> deviceLanguages() const;
    int fontSlots() const;

    svLNGUDEFTAB row;
    qint32 currentId = 0;
    bool modified = false;
    // Generic page: the key of the chosen device language, empty for none.
    QString deviceKey;
    // Graphic page: the three system languages (index in the device list, -1 none).
    std::array<int, 3> systemLanguages{-1, -1, -1};
    // Text panel: the set, whether it was chosen since the last store, the shown names.
    int languageSet = 0;
    bool setChanged = false;
    QStringList setNames;

    // The application's language key, taken in wizard mode without a device language.
    std::function<QString()> applicationLanguageKey;

private:
    int storeRow();
    int propagateCell();
    void writeSystemFile() const;

    CVisuDoc* m_doc;
    Kind m_kind;
    int m_mode;
    bool m_storedOnce = false;
    QString m_lastKey;
};
