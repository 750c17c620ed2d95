#pragma once
// The editable combo box through which a property page names its object or refers to
// another one: it lists the names of one table from a name list (item data = id), takes
// a typed name that is not listed yet as one temporary entry (item data -1), checks
// typed names against the naming rules, offers New, Copy, Properties and Rename in its
// context menu (407) and tells its page about every change (CCBObjektNameOwner).
//
// The page calls one Init, lets the user work, calls Validate from its data exchange
// and reads GetID/GetName when it stores; ReInit and NewName re-point the control.
// The entries are built lazily by GetList (first drop-down, Validate, menu).
#include "CCBObjektNameOwner.h"

#include <QComboBox>
#include <QPointer>
#include <QString>

#include <memory>

class CDataExchange;
class CNameList;
class NameComboModel;
class QMenu;
class QTimer;

// Option bits (m_wOptions).
enum : unsigned short {
    OBJNAME_ALLOW_EMPTY = 0x0001,     // an empty name is valid (id 0)
    OBJNAME_ALLOW_VALUE = 0x0002,     // a numeric constant may stand for a name (id -2)
    OBJNAME_NO_OBJECT = 0x0004,       // no object chosen yet; the edit selection is left alone on focus
    OBJNAME_PROPERTIES = 0x0008,      // Properties may be enabled
    OBJNAME_NO_MENU = 0x0010,         // no context menu
    OBJNAME_LOCKED = 0x0020,          // the selection cannot be changed
    OBJNAME_NO_RENAME = 0x0040,
    OBJNAME_NONE_ENTRY = 0x0080,      // the list starts with "<none>" (item data 0)
    OBJNAME_UNIQUE = 0x0100,          // Validate: the name must not belong to another object
    OBJNAME_ACCEPT = 0x0200,          // Validate: any valid name passes
    OBJNAME_NO_COPY = 0x0400,
    OBJNAME_NO_APPLY_CHECK = 0x0800,  // never ask about unapplied changes
    OBJNAME_NO_CLICK = 0x1000,        // a left click on the combo box itself is ignored
    OBJNAME_NO_NEW = 0x2000,
};

class CCBObjektName : public QComboBox {
    Q_OBJECT
public:
    static constexpr int NameLength = 31;
    static constexpr unsigned DefaultMenu = 407;
    static constexpr int DeselectTimer = 4100;
    // Commands of the context menu.
    static constexpr int CmdNew = 32898;
    static constexpr int CmdCopy = 57634;
    static constexpr int CmdProperties = 32785;
    static constexpr int CmdRename = 32975;

    explicit CCBObjektName(QWidget* parent = nullptr);
    ~CCBObjektName() override;

    // Binds the list and selects the object with the id.
    virtual void Init(CNameList* list, long id, int controlId, unsigned short options);
    // Binds the list and shows the name.
    virtual void Init(CNameList* list, const QString& name, int controlId, unsigned short options);
    // Empties the box, marks it for a new fill and continues as NewName.
    void ReInit(const QString& name, long id);
    // Makes (name, id) the current object; the current index.
    int NewName(const QString& name, long id);
    // Builds the entries when they are due.
    virtual void GetList();
    virtual long GetID() const { return m_lID; }
    const QString& GetName() const { return m_strName; }
    // The listed name of the row with the id; empty when none.
    QString GetName(long id);
    double GetValue() const { return m_dValue; }
    virtual void SetCMenuID(unsigned menuId) { m_nCMenuID = menuId; }
    // Whole-text search from after start, letter case ignored; -1 when none.
    virtual int FindStringExact(int start, const QString& text) const;
    // Selects the entry of the text (exact, or the first starting with it); without one
    // the edit shows the text.
    void SetTheText(const QString& text, bool exact);
    // Takes the name as the current object: its entry, else the temporary entry.
    void SelectObj();
    // Dialog-data check; 1 accepted.
    virtual int Validate(long ownId, CDataExchange* dx);
    int TestSymbolName(CDataExchange* dx);
    int TestValue(CDataExchange* dx);
    // Counts the text (the name when null) up until no entry has it and shows it.
    void MakeNameUnique(QString* text = nullptr);
    // Clears the highlight of a picked text after 10 ms.
    void DeSelectEditField();
    void DoPopupMenu(unsigned menuId);
    // The context menu with every item enabled or not.
    std::unique_ptr<QMenu> BuildPopupMenu(unsigned menuId);
    void SendCharMapMessage();

    // The page told about changes; by default the first parent that is one.
    void SetOwner(CCBObjektNameOwner* owner) { m_owner = owner; }
    CCBObjektNameOwner* owner() const;
    int controlId() const { return m_nCtrlID; }
    int currentEntry() const { return m_nCurrent; }
    int temporaryEntry() const { return m_nTempIndex; }
    int fillState() const { return m_nFillState; }
    bool deselectPending() const;

    // The drop-down list: OnDropdown first; a close without a pick is OnSelendcancel.
    void showPopup() override;
    void hidePopup() override;

    // A key-down, double-click or right press handed over by the name-field filter
    // before its target sees it; true when the combo box consumed it.
    virtual bool FieldMessage(QEvent* event);

    // Handlers of the combo box's notifications and commands.
    void OnSetfocus();
    void OnDropdown();
    virtual void OnEditchange();
    void OnKillfocus();
    void OnSelendcancel();
    virtual void OnSelchange();
    virtual void OnEditCopy();
    virtual void OnEditNew();
    virtual void OnEditRename();
    virtual void OnEditProperties();
    void OnTimer();
    virtual bool OnLButtonDblClk();
    virtual bool OnRButtonDown();
    // Keys that reach the combo box: none is consumed here.
    virtual bool OnKeyDown(int key);

    // Option bits; the pages read and change them directly.
    unsigned short m_wOptions = 0;

protected:
    // Whether the page has unapplied changes.
    int TestApply();
    // An entry of the list other than the temporary one.
    bool isListedEntry(int index) const { return index >= 0 && index != m_nTempIndex; }
    // Sends a notification to the owner; CHECKCHANGE answers 1 or 0.
    long SendOwner(int message, long value);
    // Whether the combo box or the command route handles a menu command.
    virtual bool HasCommandHandler(int id) const;
    // Runs a menu command of the context menu.
    virtual void OnMenuCommand(int id);
    // Shows the menu; the chosen action or null.
    virtual QAction* ExecPopup(QMenu& menu, const QPoint& globalPos);
    // Adds the items of a menu resource; false for a menu this class does not know.
    virtual bool FillPopupMenu(QMenu& menu, unsigned menuId);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    CNameList* m_pNameList = nullptr;
    int m_nEntryCount = 0;
    int m_nCtrlID = 0;
    int m_nCurrent = -1;
    int m_nFillState = -2;
    QString m_strName;
    long m_lID = 0;
    double m_dValue = 0;
    int m_nTempIndex = -1;
    unsigned m_nCMenuID = DefaultMenu;

private:
    void limitText();
    void addTemporary(const QString& name);
    void removeTemporary();
    void openMenuAtCentre();
    void warn(unsigned textId, const QString& insert = QString());

    NameComboModel* m_model = nullptr;
    CCBObjektNameOwner* m_owner = nullptr;
    QTimer* m_deselect = nullptr;
    bool m_activatedSincePopup = false;
    bool m_menuFromPress = false;
};
