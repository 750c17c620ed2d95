#pragma once
// The language text of a digital variable (VDMIB_TEXT): lists the document's texts of
// the current language in that language's font. A text can be shared by several
// objects, so the first keystroke into an existing text asks (menu 415) whether the
// change renames it everywhere (global) or for this object only (local); the owning
// page reads the rename mode when it stores.
#include "CCBObjektName.h"

class CVisuDoc;

class CCBObjektText : public CCBObjektName {
    Q_OBJECT
public:
    static constexpr unsigned TextMenu = 415;
    static constexpr int CmdGlobalRename = 33004;
    static constexpr int CmdLocalRename = 33005;
    static constexpr int CmdCharMap = 846;
    static constexpr int TextLength = 100;
    enum RenameMode { RenameGlobal = 0, RenameLocal = 1 };

    explicit CCBObjektText(QWidget* parent = nullptr);

    // Binds the document's text list and shows the text (id 0: a new text).
    virtual void Init(CVisuDoc* document, long id, const QString& text);
    using CCBObjektName::Init;

    void GetList() override;
    // Re-points a combo box that shows an object; one without an object stays.
    void NewText(const QString& text, long id);
    // 0 for a text with a control character (message 51463); else 1, id 0 for a new text.
    int Validate(long ownId, CDataExchange* dx) override;
    // Whole-text search that tells "On" from "ON"; -1 when no entry matches exactly.
    int FindStringExact(int start, const QString& text) const override;

    void OnEditGlobalRename();
    void OnEditLocalRename();
    void OnEditCharMap();
    // Menu 415 whatever the option bits say.
    bool OnRButtonDown() override;

    int renameMode() const { return m_nRenameMode; }
    int matchingIndex() const { return m_nMatch; }
    short language() const { return m_nLanguage; }

protected:
    bool HasCommandHandler(int id) const override;
    void OnMenuCommand(int id) override;
    bool FillPopupMenu(QMenu& menu, unsigned menuId) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A first keystroke: true when it is swallowed.
    bool firstKeystroke(const QKeyEvent* key);

private:
    void applyLanguageFont();

    CVisuDoc* m_pDoc = nullptr;
    short m_nLanguage = 1;
    int m_nMatch = -1;
    int m_nRenameMode = RenameGlobal;
};
