#pragma once
// The symbol list: an editable combo box that a PLC driver plug-in places on its page to
// pick a symbol of one symbol table, show and edit its address in up to five controls of
// the page, type a new name, and copy, rename and delete symbols from its context menu.
// The symbol database changes only when the page applies (OnApply), in one transaction.
//
//     m_symbols = new CListOfSymbols(this, this, "Symbol_Station1.mdb", "Symbol_Offs", IdCombo,
//                                    pc.Symbol_Offs, IdOffset, pc.Adr_Offs, "Adr_Offs", 2, IdBit, 0,
//                                    pc.Adr_Bit, "Adr_Bit");
//     ... the page's Apply: m_symbols->OnApply();
#include "SymbolTableStore.h"
#include "SymbolValueLayout.h"

#include <QComboBox>
#include <QString>

#include <memory>
#include <vector>

class CListOfSymbols;
class CVisuDoc;
class QMenu;

// What the symbol list asks of and tells the page that holds it.
class CListOfSymbolsOwner {
public:
    virtual ~CListOfSymbolsOwner() = default;
    // Before initialising, dropping down and the context menu; the answer comes back after.
    virtual intptr_t OnSymbolsBeginLoad() { return 0; }
    virtual void OnSymbolsEndLoad(intptr_t /*begin*/) {}
    // The project document: its project folder holds the symbol database.
    virtual CVisuDoc* OnSymbolsDocument() = 0;
    // For every symbol while loading: true leaves it out of the list.
    virtual bool OnSymbolsLeaveOut(const SymbolDataTable& /*symbol*/, CListOfSymbols* /*list*/) { return false; }
    // After an edit change and every change of the read-only state.
    virtual void OnSymbolsStateChanged() {}
    // Address type 11: the page selects value in its third control.
    virtual void OnSymbolsSelectValue3(int /*controlId*/, quint32 /*value*/) {}
    // The page's value control with that id (a line edit, or for type 11 control 3 a combo box).
    virtual QWidget* GetSymbolControl(int id) = 0;
};

class CListOfSymbols : public QComboBox {
    Q_OBJECT
public:
    static constexpr unsigned ContextMenu = 407;
    static constexpr int CmdNew = 32898;
    static constexpr int CmdCopy = 57634;
    static constexpr int CmdRename = 32975;
    static constexpr int CmdDelete = 57632;

    CListOfSymbols(CListOfSymbolsOwner* owner, QWidget* parent, const QString& fileName, const QString& table,
                   int comboId, const QString& initialName, int control1, quint32 value1, const QString& field1,
                   int addressType, int control2 = 0, quint32 offset = 0, quint32 value2 = 0,
                   const QString& field2 = QString(), int control3 = 0, quint32 value3 = 0,
                   const QString& field3 = QString(), int control4 = 0, quint32 value4 = 0,
                   const QString& field4 = QString(), int control5 = 0, quint32 value5 = 0,
                   const QString& field5 = QString());
    ~CListOfSymbols() override;

    // Makes the symbol database at path with its five tables; false (nothing left behind)
    // when it cannot be made or the path exists.
    static bool CreateSysmbolDB(const QString& path);
    // [Status] of the symbol in Symbol_Msg_Bit of the file (relative to the document's project
    // folder); 0 when missing, unknown, stored twice or unreadable.
    static quint32 GetStateOf(const QString& name, const QString& fileName, CVisuDoc* document);
    static quint32 GetStateOf(const QString& name, const QString& fileName, const QString& projectFolder);
    // How the library finds a document's project folder; the program installs it.
    static void SetProjectFolderOf(QString (*folderOf)(const CVisuDoc*));

    // Another database for the same table; values of -1 keep the former ones.
    void SetNewDatabase(const QString& fileName, quint32 offset, quint32 value1, quint32 value2, quint32 value3,
                        quint32 value4, quint32 value5);
    // Writes the pending deletions and the current symbol; false when nothing could be written.
    bool OnApply();
    void GetDbValueFromEdits();
    void SetValueInEdit();
    void SetReadOnlyState(int readOnly);

    // Keyboard and mouse filter (installed on the box and its edit); true = handled.
    bool DispatchPcMsg(QObject* target, QEvent* event);

    // Handlers of the box's notifications and menu commands.
    void OnSelchange();
    void OnDropdown();
    void OnEditchange();
    void OnSetfocus();
    void OnEditNew();
    void OnEditCopy();
    void OnEditRename();
    void OnEditClear();
    // The context menu at a screen point (outside entry mode only).
    void ShowContextMenu(const QPoint& globalPos);
    // Menu 407 with Delete in place of Properties, items enabled for the current entry.
    std::unique_ptr<QMenu> BuildContextMenu();

    void showPopup() override;

    // State the tests and the page look at.
    bool entryMode() const { return m_entryMode; }
    const QString& databasePath() const { return m_databasePath; }
    const QString& currentName() const { return m_currentName; }
    quint32 value(int index) const { return m_values[index]; }
    const QStringList& pendingDeletions() const { return m_pendingDeletions; }
    int listState() const { return m_listState; }
    // The entry's record; null for no entry.
    const SymbolDataTable* entryData(int index) const;
    // The entry with exactly this text (letter case counts); -1 when none.
    int findExact(const QString& text) const;

protected:
    // Shows the menu; the chosen action or null (tests choose without a menu loop).
    virtual QAction* ExecPopup(QMenu& menu, const QPoint& globalPos);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Init(const QString& fileName, const QString& initialName);
    void Destruct();
    void LoadList(bool addCurrent);
    void ResetContent();
    // Adds a sorted entry with a fresh record; its index.
    int AddString(const QString& text);
    int AddString(const QString& text, std::unique_ptr<SymbolDataTable> record);
    void DeleteString(int index);
    std::unique_ptr<SymbolDataTable> takeRecord(int index);
    static bool IsCopy(const QString& name);
    void runMenuCommand(int id);
    QWidget* control(int slot) const;
    SymbolValueLayout layout() const;
    void selectEntry(int index);
    QString comboText() const;
    void setComboText(const QString& text);

    CListOfSymbolsOwner* m_owner;
    int m_comboId;
    QString m_fileName;
    QString m_databasePath;
    QString m_table;
    QString m_fields[5];
    int m_controls[5] = {};
    quint32 m_values[5] = {};
    int m_addressType = 0;
    quint32 m_offset = 0;
    unsigned m_renameCaption;
    QString m_copySource;
    QStringList m_pendingDeletions;
    QString m_currentName;
    int m_listState = 0;
    bool m_entryMode = false;
    bool m_currentFound = false;
    bool m_refusalShown = false;
    bool m_menuFromPress = false;
    int m_lastKey = 0;
    std::vector<std::unique_ptr<SymbolDataTable>> m_records;
};
