#pragma once
// The general properties of one page row (VFTAST) without windows: name, comment, group,
// key number, headline of the current language, colour, base page, access level, the
// flag of the second family and the page type, which lives as a row of the definition
// "PageTypQPG.fct" among the page's functions. CPageFtast shows it; CSheetFtast stores it
// together with the page's conditions and functions.
//
//     PageFtastModel page;
//     page.Init(doc, doc->currentLanguage() - 1);   // the kind from the current object type
//     page.Read(id);                                // 0 for a new page
//     page.keyNumber = 12;  if (page.TakeData()) page.Store(key, true);
#include "CUpdateUseCount.h"
#include "SchemaPages.h"
#include "SchemaProject.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CVisuDoc;

class PageFtastModel {
public:
    static constexpr int TemplateId = 261;
    enum Control : int {
        IdName = 1632, IdComment = 1089, IdGroup = 1281, IdKey = 1088, IdKeyLabel = 1683, IdHeadline = 1087,
        IdHeadlineLabel = 1753, IdColour = 212, IdColourLabel = 249, IdColourLabel2 = 1754, IdBasePage = 1487,
        IdBasePageLabel = 1755, IdFlag = 1556, IdLevel = 2349, IdLevelLabel = 2350, IdForceBkTexts = 7437,
    };
    // The page-type radio buttons, type 0 to 6.
    static constexpr int TypeButtons[7] = {1786, 1790, 1791, 1792, 1637, 1638, 1793};
    static constexpr qint16 PageTypeFunction = 0x2104;
    enum Text : unsigned {
        TextCaption = 32786, TextNameEmpty = 51480, TextNameTaken = 51210, TextKeyTaken = 41882,
        TextKeyRange = 80013, TextLevelZero = 5709,
    };

    // What the window shows, hides and enables.
    struct Layout {
        bool flagShown = true, basePageShown = true, keyShown = true, keyEnabled = true, headlineShown = true,
             colourEnabled = true, forceShown = false, levelShown = false;
        bool typeEnabled[7] = {true, true, true, true, true, true, true};
        bool typesTouched = false;  // other object types leave the radios alone
    };

    PageFtastModel() = default;

    // 0; the kind from the document's current object type.
    int Init(CVisuDoc* doc, int languageIndex);
    // 0, or -1 when the row cannot be read.
    int Read(qint32 id);
    // The fill of the window: layout, page type, level entries.
    void Fill();
    // The dialog's data into the record; false with the failing control in *control after
    // its message.
    bool TakeData(int* control = nullptr);
    // 0 or -1; applyEnabled: the sheet's Apply button (the page was modified). Moves the
    // use of the base page.
    int Store(qint32 id, bool applyEnabled);

    // Another row (any kind) with that stored key; compared as 16-bit values.
    bool KeyTaken(qint16 stored) const;
    // The base page's [Flags] bit 0 fixes the flag: (enabled, checked) for a base page.
    QPair<bool, bool> FlagState(qint32 basePageId, bool checked) const;

    // Base pages of the kind the picker lists: (id, name), the empty entry first.
    QList<QPair<qint32, QString>> BasePages() const;
    // The base page chosen; its use moves when the data is taken.
    void SetBasePage(qint32 id) { basePageId = id; }
    // Project.ini of the project folder.
    QString ProjectIniPath() const;
    bool graphicPanel() const;

    CVisuDoc* document() const { return m_doc; }
    quint8 kind() const { return m_kind; }
    qint32 currentId() const { return m_currentId; }
    const Layout& layout() const { return m_layout; }
    CUpdateUseCount& uses() { return m_uses; }
    int typeAtFill() const { return m_typeAtFill; }
    int entryCommand() const { return m_entryCommand; }
    // The base page whose use the row holds (put back when a store is rolled back).
    qint32 countedBase() const { return m_countedBase; }
    void setCountedBase(qint32 id) { m_countedBase = id; }

    // The dialog's values.
    QString name, comment, group, headline;
    int keyNumber = 0;
    int colourIndex = 0;
    qint32 basePageId = 0;
    bool flag = false;
    bool flagEnabled = true;
    int level = 0;  // the selected entry of the level combo
    QStringList levelEntries;
    bool forceBkTexts = false;
    int pageType = 0;  // the checked radio, -1 none
    bool modified = false;

    svFTAST record;
    svHEADLINE_TEXT headlineRecord;

private:
    bool nameTaken(const QString& text) const;
    int storePageType();
    int readForceBkTexts() const;

    CVisuDoc* m_doc = nullptr;
    int m_language = 0;
    qint16 m_objectType = 5;
    quint8 m_kind = 0;
    quint8 m_nameKind = 0;
    qint32 m_currentId = -1;
    qint32 m_countedBase = 0;
    int m_typeAtFill = 0;
    int m_entryCommand = 0;
    Layout m_layout;
    CUpdateUseCount m_uses;
};
