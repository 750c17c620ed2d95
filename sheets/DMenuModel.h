#pragma once
// The dynamic menu page without its window: a menu line of the panel, stored as a
// digital variable row with a shared text row, a function row of "DynMenu.fct" whose
// parameter names the target page, and the target page itself, which the page creates
// or renames. CPageDMenu shows it; CSheetDMIB runs it in its dynamic-menu mode.
#include "ProjectSchema.h"
#include "SheetPages.h"

#include <QString>

#include <memory>

class CDaoUserRecordset;
class CVisuDoc;

class DMenuModel {
public:
    static constexpr int IdName = 1123, IdPage = 1799, IdComment = 1798, IdText = 1800, IdGroup = 1207;
    static constexpr int DefinitionNumber = 8449;
    static constexpr const char* DefinitionFile = "DynMenu.fct";

    DMenuModel();
    ~DMenuModel();
    DMenuModel(const DMenuModel&) = default;
    DMenuModel& operator=(const DMenuModel&) = default;

    int Init(CVisuDoc* doc, const QString* name);
    // 0, or -1 when the entry or its text cannot be read.
    int Read(qint32 id);
    // Read, then the target page from the function row (the start page when it names none).
    int Load(qint32 id);
    int Check() { return 1; }
    // 0, or -1 when a write failed; a failed write ends the store (the caller's savepoint
    // undoes what was written before it).
    int Store(qint32 id);
    int Delete();

    // The target page as the function row names it, else the start page, else -1.
    void ReadTargetPage();
    // The menu commands of the name combo (the shown entry is stored first by the caller).
    void TurnIntoNew(const QString& typedName);
    void TurnIntoCopy();
    // New in the page combo: a unique page name under a new id.
    void NewTargetPage(const QString& typedName);
    // Rename in the page combo: the page keeps its id and takes the typed name at store.
    void RenameTargetPage(const QString& typedName);
    QString UniqueName(const QString& base) const;
    QString UniquePageName(const QString& base) const;

    CVisuDoc* document() const { return m_doc; }
    const QString& languageKey() const { return m_languageKey; }

    svDMIB entry;
    svFUNCT function;
    svDMIB_TEXT textRecord;
    svDMIB defaults;
    QString givenName;
    QString name;
    QString group;
    QString storedGroup;
    QString comment;
    QString text;
    qint32 textId = 0;
    qint32 storedTextId = 0;
    bool textChanged = false;
    bool localEdit = false;
    qint32 shownId = 0;
    qint32 storedId = 0;
    int command = 0;
    qint32 pageIdRead = 0;    // from the function parameter (or the start page)
    qint32 pageIdTyped = 0;   // typed or created in the page combo
    qint32 countedPageId = 0; // the page whose use the stored function row holds
    qint32 pageComboId = 0;   // the listed page the combo shows
    QString pageName;         // the page combo's text
    bool pageChanged = false;
    bool modified = false;

private:
    int storeText();
    int storeTargetPage(qint32 pageId);
    // Moves one use from the page from to the page to (0: none); false when a move failed.
    bool movePageUse(qint32 from, qint32 to);

    CVisuDoc* m_doc = nullptr;
    CDaoUserRecordset* m_set = nullptr;
    std::shared_ptr<FunctionPage> m_functions;  // never shown: reads the definition file
    QString m_languageKey = QStringLiteral("GB");
};
