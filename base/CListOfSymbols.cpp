/*
 * An editable combo box for the symbols of one table in a database file, tied to as many as five
 * controls that show the chosen symbol's values. Init() only finds or creates the file; LoadList()
 * reads the rows when the list is first needed. New, copied, renamed and deleted symbols change
 * just the list in memory until OnApply() writes the current entry and the collected deletions.
 * m_listState is 1 while the list still has to be read and 2 once it is, and m_entryMode says
 * whether a name may be typed. Each list item holds the address of a record owned by m_records.
 */
#include "CListOfSymbols.h"

#include "CDlgRename.h"
#include "CapsLock.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "SymbolDatabase.h"
#include "SymbolFiles.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WaitCursor.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr unsigned TextRenameCaption = 51712;
constexpr unsigned TextCopyCaption = 51713;
constexpr unsigned TextDeleteItem = 51714;
constexpr unsigned TextNoFileName = 39990;
constexpr unsigned TextNew = 40701;
constexpr unsigned TextCopy = 40702;
constexpr unsigned TextRename = 40704;
constexpr int CopyDigits = 5;

// Set from outside through SetProjectFolderOf(). While it is null, the state query by document
// answers 0 and Init() works with an empty folder.
QString (*g_folderOf)(const CVisuDoc*) = nullptr;

// A missing control, an empty text, a negative number or one beyond 32 bits all read as 0.
quint32 readNumber(QWidget* w)
{
    if (!w)
        return 0;
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        text = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        text = combo->currentText();
    bool ok = false;
    const quint32 v = text.trimmed().toUInt(&ok);
    return ok ? v : 0;
}

// A combo box that is not editable is left alone, as its text can only come from its items.
void showNumber(QWidget* w, quint32 value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(QString::number(value));
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
        combo->setEditText(QString::number(value));
}

void setReadOnly(QWidget* w, bool readOnly)
{
    if (!w)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setReadOnly(readOnly);
    else
        w->setEnabled(!readOnly);
    // A read-only control is no tab stop.
    w->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

}  // namespace

CListOfSymbols::CListOfSymbols(CListOfSymbolsOwner* owner, QWidget* parent, const QString& fileName,
                               const QString& table, int comboId, const QString& initialName, int control1,
                               quint32 value1, const QString& field1, int addressType, int control2, quint32 offset,
                               quint32 value2, const QString& field2, int control3, quint32 value3,
                               const QString& field3, int control4, quint32 value4, const QString& field4,
                               int control5, quint32 value5, const QString& field5)
    : QComboBox(parent), m_owner(owner), m_comboId(comboId), m_table(table), m_renameCaption(TextRenameCaption)
{
    setEditable(true);
    // Return must not add the typed text as an item: an item without a record behind it would have
    // no values.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->setMaxLength(SymbolNameLength);
    TrackCapsLock();
    // Both the box and its line edit are watched, so that DispatchPcMsg() sees keys and right
    // clicks whichever of the two receives them.
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    // Both signals come from user actions only. Text or index set by the code does not raise them,
    // which lets the methods below restore the text freely.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { OnEditchange(); });
    connect(this, &QComboBox::activated, this, [this] { OnSelchange(); });

    const int controls[5] = {control1, control2, control3, control4, control5};
    const quint32 values[5] = {value1, value2, value3, value4, value5};
    const QString fields[5] = {field1, field2, field3, field4, field5};
    // The field names end at the first empty one.
    bool ended = false;
    // Names "A", "", "C" leave only "A", so the used fields always lie together at the front.
    // Control ids and values are kept for all five slots.
    for (int i = 0; i < 5; ++i) {
        ended = ended || fields[i].isEmpty();
        m_fields[i] = ended ? QString() : fields[i];
        m_controls[i] = controls[i];
        m_values[i] = values[i];
    }
    m_addressType = addressType;
    m_offset = offset;
    Init(fileName, initialName);
}

CListOfSymbols::~CListOfSymbols() { Destruct(); }

// ---- the file ---------------------------------------------------------------------------

bool CListOfSymbols::CreateSysmbolDB(const QString& path) { return CreateSymbolDatabase(path); }

void CListOfSymbols::SetProjectFolderOf(QString (*folderOf)(const CVisuDoc*)) { g_folderOf = folderOf; }

quint32 CListOfSymbols::GetStateOf(const QString& name, const QString& fileName, CVisuDoc* document)
{
    if (!document || !g_folderOf)
        return 0;
    return GetStateOf(name, fileName, g_folderOf(document));
}

quint32 CListOfSymbols::GetStateOf(const QString& name, const QString& fileName, const QString& projectFolder)
{
    return SymbolStateOf(name, SymbolFileInFolder(projectFolder, fileName));
}

// ---- set-up -----------------------------------------------------------------------------

void CListOfSymbols::Init(const QString& fileName, const QString& initialName)
{
    // Prepares the box without reading a row. The owner's begin and end calls enclose the whole
    // set-up, and the value returned by the first is handed to the second.
    lineEdit()->deselect();
    WaitCursor wait;
    m_currentFound = false;
    m_fileName = fileName;
    const intptr_t begin = m_owner ? m_owner->OnSymbolsBeginLoad() : 0;
    setComboText(initialName);
    m_entryMode = false;
    ResetContent();

    const QString folder = m_owner && g_folderOf ? g_folderOf(m_owner->OnSymbolsDocument()) : QString();
    m_databasePath = SymbolFileInFolder(folder, fileName);
    if (m_databasePath.isEmpty()) {
        // A name that would leave the project folder: no file, an empty list, said once.
        if (!m_refusalShown && !fileName.isEmpty()) {
            m_refusalShown = true;
            DisplayUserMessage(TextNoFileName, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning, fileName);
        }
    } else if (!QFileInfo::exists(m_databasePath)) {
        // If the file cannot be made, the path is cleared: LoadList() then gives an empty list and
        // OnApply() returns false.
        if (!QFileInfo::exists(folder))
            QDir().mkdir(folder);
        if (!CreateSysmbolDB(m_databasePath))
            m_databasePath.clear();
    }

    // State 0 keeps LoadList() from running while name and values are being set, for instance out
    // of an owner callback. State 1 further down lets the next use read the file.
    m_listState = 0;
    m_currentName = initialName.trimmed();
    // Without a name there is nothing to choose from the text, so typing is allowed at once.
    if (m_currentName.isEmpty())
        m_entryMode = true;
    setComboText(m_currentName);
    SetValueInEdit();
    m_listState = 1;
    if (m_owner)
        m_owner->OnSymbolsEndLoad(begin);
}

void CListOfSymbols::Destruct()
{
    ResetContent();
    m_pendingDeletions.clear();
}

// Switches to another file. Pending deletions are dropped first, since they name symbols of the
// old file. The values must be set before Init(), which already shows them in the controls.
void CListOfSymbols::SetNewDatabase(const QString& fileName, quint32 offset, quint32 value1, quint32 value2,
                                    quint32 value3, quint32 value4, quint32 value5)
{
    Destruct();
    m_offset = offset;
    const quint32 values[5] = {value1, value2, value3, value4, value5};
    for (int i = 0; i < 5; ++i)
        if (values[i] != 0xFFFFFFFFu)
            m_values[i] = values[i];
    m_refusalShown = false;
    Init(fileName, QString());
    LoadList(false);
    SetReadOnlyState(0);
}

// ---- entries ----------------------------------------------------------------------------

QString CListOfSymbols::comboText() const { return lineEdit()->text(); }

// Setting a line edit's text moves the cursor to the end and drops the selection, so an unchanged
// text is not set again.
void CListOfSymbols::setComboText(const QString& text)
{
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

// Gives null for an index outside the list, so callers can pass the result of findExact() without
// testing it for -1.
const SymbolDataTable* CListOfSymbols::entryData(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return reinterpret_cast<const SymbolDataTable*>(itemData(index).value<quintptr>());
}

// Letter case counts here, so "Pump" and "pump" are two symbols.
int CListOfSymbols::findExact(const QString& text) const
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == text)
            return i;
    return -1;
}

void CListOfSymbols::ResetContent()
{
    // Clearing the items also empties the line edit, so the text is saved and put back. The items
    // go before the records whose addresses they hold.
    const QString shown = comboText();
    clear();
    m_records.clear();
    setComboText(shown);
    // Makes the next LoadList() read the file again.
    m_listState = 1;
}

int CListOfSymbols::AddString(const QString& text) { return AddString(text, std::make_unique<SymbolDataTable>()); }

int CListOfSymbols::AddString(const QString& text, std::unique_ptr<SymbolDataTable> record)
{
    // Sorted as the list box sorts: letter case ignored first.
    int at = 0;
    while (at < count()) {
        const QString other = itemText(at);
        // Case decides only between names that are otherwise equal: "valve", "pump" and "Pump" end
        // up as "Pump", "pump", "valve".
        const int blind = other.compare(text, Qt::CaseInsensitive);
        if (blind > 0 || (blind == 0 && other.compare(text) > 0))
            break;
        ++at;
    }
    const QString shown = comboText();
    // The address is taken before the record moves into m_records. Moving the pointer does not
    // move the record, so the address in the item stays valid.
    insertItem(at, text, QVariant::fromValue(quintptr(record.get())));
    m_records.push_back(std::move(record));
    setComboText(shown);
    return at;
}

// Takes an entry out of the list and hands its record to the caller, so that a rename can put it
// back under another name. m_records is in order of arrival, not in list order, so the record is
// found by address instead of by index.
std::unique_ptr<SymbolDataTable> CListOfSymbols::takeRecord(int index)
{
    const SymbolDataTable* data = entryData(index);
    std::unique_ptr<SymbolDataTable> taken;
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if (it->get() == data) {
            taken = std::move(*it);
            m_records.erase(it);
            break;
        }
    }
    const QString shown = comboText();
    removeItem(index);
    setComboText(shown);
    return taken;
}

void CListOfSymbols::DeleteString(int index) { takeRecord(index); }

// Setting the index from code does not raise the activated signal, so OnSelchange() has to be
// called to bring values and controls into line.
void CListOfSymbols::selectEntry(int index)
{
    setCurrentIndex(index);
    if (index >= 0)
        setComboText(itemText(index));
    OnSelchange();
}

void CListOfSymbols::LoadList(bool addCurrent)
{
    // Once loaded, the list is not read again until ResetContent(). This keeps entries that were
    // added, renamed or deleted but not yet applied.
    if (m_listState != 1)
        return;
    WaitCursor wait;
    m_currentName = comboText().trimmed();
    ResetContent();
    QList<SymbolTableStore::Row> rows;
    if (!m_databasePath.isEmpty()) {
        const QStringList fields(std::begin(m_fields), std::end(m_fields));
        SymbolTableStore(m_databasePath, m_table, fields).load(&rows);
    }
    m_currentFound = false;
    for (SymbolTableStore::Row& row : rows) {
        // Noted before the owner may leave the row out; otherwise a current symbol that is hidden
        // would be added again as a new one.
        if (row.name == m_currentName)
            m_currentFound = true;
        auto record = std::make_unique<SymbolDataTable>(row.data);
        if (m_owner && m_owner->OnSymbolsLeaveOut(*record, this))
            continue;
        AddString(row.name, std::move(record));
    }
    if (!m_currentName.isEmpty() && !m_currentFound && addCurrent) {
        // A typed name that the file lacks gets an entry of its own, which takes over only the
        // first value.
        auto record = std::make_unique<SymbolDataTable>();
        record->values[0] = m_values[0];
        record->name = m_currentName;
        setCurrentIndex(AddString(m_currentName, std::move(record)));
        setComboText(m_currentName);
    } else {
        // The first entry added became current on its own: nothing is chosen yet.
        const QString shown = comboText();
        setCurrentIndex(-1);
        setComboText(shown);
        // Unsigned arithmetic wraps, so this is the number that gives 0 when the offset is added:
        // an offset of 100 makes 4294967196.
        if (m_values[0] == 0)
            m_values[0] = 0u - m_offset;
    }
    m_listState = 2;
}

bool CListOfSymbols::IsCopy(const QString& name)
{
    // Needs at least one character before the underscore and five digits: "a_00012" is a copy,
    // "_00012" is not. The test against '9' excludes digits of other scripts, which isDigit()
    // accepts.
    if (name.size() < CopyDigits + 2 || name.at(name.size() - CopyDigits - 1) != u'_')
        return false;
    for (int i = name.size() - CopyDigits; i < name.size(); ++i)
        if (!name.at(i).isDigit() || name.at(i).unicode() > '9')
            return false;
    return true;
}

// ---- values -----------------------------------------------------------------------------

QWidget* CListOfSymbols::control(int slot) const
{
    if (!m_owner || m_controls[slot] == 0)
        return nullptr;
    return m_owner->GetSymbolControl(m_controls[slot]);
}

SymbolValueLayout CListOfSymbols::layout() const
{
    // Tells the conversion functions which slots exist, how many fields are in use, and the
    // address type and offset. Showing and reading both use it, so the two directions work from
    // the same description.
    SymbolValueLayout l;
    l.fieldCount = 0;
    for (const QString& f : m_fields)
        if (!f.isEmpty())
            ++l.fieldCount;
    for (int i = 0; i < 5; ++i)
        l.control[i] = m_controls[i] != 0;
    l.addressType = m_addressType;
    l.offset = m_offset;
    return l;
}

void CListOfSymbols::SetValueInEdit()
{
    // A slot for which the conversion gives no number keeps the text it has. The third value may
    // be a choice instead of a number; the owner then selects it.
    const SymbolShownValues shown = ShowSymbolValues(layout(), m_values);
    for (int i = 0; i < 5; ++i)
        if (shown.control[i])
            showNumber(control(i), *shown.control[i]);
    if (shown.selectInControl3 && m_owner)
        m_owner->OnSymbolsSelectValue3(m_controls[2], *shown.selectInControl3);
}

void CListOfSymbols::GetDbValueFromEdits()
{
    quint32 numbers[5] = {};
    for (int i = 0; i < 5; ++i)
        numbers[i] = readNumber(control(i));
    // With this address type the third control is a choice list: the value is the data of the
    // chosen item, not its text, and 0 when nothing is chosen.
    if (m_addressType == 11) {
        if (auto* combo = qobject_cast<QComboBox*>(control(2)))
            numbers[2] = combo->currentIndex() >= 0 ? combo->currentData().toUInt() : 0;
    }
    ReadSymbolValues(layout(), numbers, m_values);
}

void CListOfSymbols::SetReadOnlyState(int readOnly)
{
    for (int i = 0; i < 5; ++i) {
        // An empty first slot is skipped, but from the second on the first empty slot ends the
        // loop. With controls in slots 2 and 4 only, just slot 2 is set.
        if (m_controls[i] == 0) {
            if (i > 0)
                break;
            continue;
        }
        QWidget* w = control(i);
        if (i == 2 && m_addressType == 11) {
            if (w)
                w->setEnabled(!readOnly);
            continue;
        }
        // For address type 3 the second control stays read-only whatever the symbol's state.
        setReadOnly(w, readOnly != 0 || (i == 1 && m_addressType == 3));
    }
    if (m_owner)
        m_owner->OnSymbolsStateChanged();
}

// ---- notifications ----------------------------------------------------------------------

void CListOfSymbols::OnSelchange()
{
    const int index = currentIndex();
    const SymbolDataTable* data = entryData(index);
    // With no entry chosen the values become 0 and the controls are unlocked, but the numbers they
    // show are not rewritten.
    if (!data) {
        for (quint32& v : m_values)
            v = 0;
        SetReadOnlyState(0);
        return;
    }
    SetReadOnlyState(data->status != 0);
    // The first value is taken even when its field has no name; other slots without a field keep
    // what they had.
    for (int i = 0; i < 5; ++i)
        if (i == 0 || !m_fields[i].isEmpty())
            m_values[i] = data->values[i];
    m_currentName = itemText(index);
    setComboText(m_currentName);
    SetValueInEdit();
}

void CListOfSymbols::OnDropdown()
{
    const intptr_t begin = m_owner ? m_owner->OnSymbolsBeginLoad() : 0;
    // LoadList() sets the current name only when it really loads, so it is taken here for a list
    // that is already there.
    m_currentName = comboText().trimmed();
    LoadList(true);
    const int index = findExact(m_currentName);
    if (index >= 0) {
        setCurrentIndex(index);
        OnSelchange();
    }
    if (m_owner)
        m_owner->OnSymbolsEndLoad(begin);
}

// The list has to be filled and the current entry marked before the base class opens the popup.
void CListOfSymbols::showPopup()
{
    OnDropdown();
    QComboBox::showPopup();
}

void CListOfSymbols::OnEditchange()
{
    // Only scrolls the list to the first name that begins with the typed text. The text itself is
    // not completed, so the user can go on typing a new name.
    const QString typed = comboText();
    LoadList(false);
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
            view()->scrollTo(model()->index(i, 0), QAbstractItemView::PositionAtTop);
            break;
        }
    }
    // A lock left from the symbol shown before must not stay on a name that is not in the list.
    if (findExact(typed.trimmed()) < 0)
        SetReadOnlyState(0);
    if (m_owner)
        m_owner->OnSymbolsStateChanged();
}

void CListOfSymbols::OnSetfocus()
{
    if (!m_entryMode)
        lineEdit()->deselect();
}

void CListOfSymbols::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    OnSetfocus();
}

// ---- apply ------------------------------------------------------------------------------

bool CListOfSymbols::OnApply()
{
    // The list must be loaded before the search, or an existing symbol would be taken for a new
    // one.
    LoadList(false);
    m_currentName = comboText().trimmed();
    if (!m_currentName.isEmpty())
        m_entryMode = false;
    int index = findExact(m_currentName);
    if (index < 0 && !m_currentName.isEmpty()) {
        auto record = std::make_unique<SymbolDataTable>();
        record->name = m_currentName;
        index = AddString(m_currentName, std::move(record));
        setCurrentIndex(index);
        setComboText(m_currentName);
    }
    auto* entry = const_cast<SymbolDataTable*>(entryData(index));
    if (entry) {
        // Reads the controls into m_values and from there into the record, so the list holds the
        // new values even if the write below fails.
        SetReadOnlyState(entry->status != 0);
        GetDbValueFromEdits();
        for (int i = 0; i < 5; ++i)
            entry->values[i] = m_values[i];
    }
    if (m_databasePath.isEmpty())
        return false;
    // Protected symbols are never written; pending deletions go all the same.
    const bool write = entry && entry->status == 0;
    // A protected symbol, or an empty name, with no deletions waiting counts as success.
    if (!write && m_pendingDeletions.isEmpty())
        return true;
    const QStringList fields(std::begin(m_fields), std::end(m_fields));
    // The store gets a copy, so that after a failure the full set of deletions is still there for
    // the next attempt.
    QStringList deletions = m_pendingDeletions;
    if (!SymbolTableStore(m_databasePath, m_table, fields).apply(&deletions, write ? entry : nullptr, m_currentName))
        return false;
    // A deletion whose row is gone already has nothing left to do; kept, it would remove a
    // symbol made later under that name.
    m_pendingDeletions.clear();
    // The record's name is the one the symbol has in the file. After a rename it still held the
    // old name, and apply() received both.
    if (write)
        entry->name = m_currentName;
    return true;
}

// ---- menu commands ----------------------------------------------------------------------

void CListOfSymbols::OnEditNew()
{
    // The old text stays in place; entry mode is what lets DispatchPcMsg() pass the typed
    // characters.
    m_entryMode = true;
    lineEdit()->setFocus();
}

void CListOfSymbols::OnEditCopy()
{
    m_copySource = comboText().trimmed();
    const int sourceIndex = findExact(m_copySource);
    const SymbolDataTable* source = entryData(sourceIndex);
    if (!source)
        return;
    // "Motor" becomes "Motor_00001", or "Motor_00002" if that is taken. A name that already is a
    // copy just counts on, so "Motor_00001" gives "Motor_00002" and not a second suffix. Long
    // names are shortened first to leave room for the suffix.
    QString name = m_copySource;
    if (!IsCopy(name))
        name = name.left(SymbolNameLength - CopyDigits - 2) + QStringLiteral("_00001");
    while (findExact(name) >= 0) {
        const int number = name.right(CopyDigits).toInt() + 1;
        name = name.left(name.size() - CopyDigits) + QStringLiteral("%1").arg(number, CopyDigits, 10, QLatin1Char('0'));
    }
    auto record = std::make_unique<SymbolDataTable>(*source);
    // The copy of a protected symbol is not protected itself, so it can be renamed, edited and
    // written.
    record->status = 0;
    record->name = name;
    const int index = AddString(name, std::move(record));
    selectEntry(index);
    // The caption also tells OnEditRename() that it works on a fresh copy, so it must be put back
    // afterwards.
    m_renameCaption = TextCopyCaption;
    OnEditRename();
    m_renameCaption = TextRenameCaption;
}

void CListOfSymbols::OnEditRename()
{
    const QString oldName = comboText().trimmed();
    const bool copying = m_renameCaption == TextCopyCaption;
    CDlgRenameAndSaveAs dialog(loadText(m_renameCaption), window());
    dialog.m_pComboBox = this;
    dialog.m_strName = oldName;
    int index = findExact(oldName);
    if (RunModal(dialog) == QDialog::Accepted) {
        const QString newName = dialog.m_strName.trimmed();
        if (index >= 0 && !newName.isEmpty() && newName != oldName) {
            // Taken out and added again so that the entry moves to its sorted place. The record
            // keeps the old name until OnApply() has written the new one.
            std::unique_ptr<SymbolDataTable> record = takeRecord(index);
            index = AddString(newName, std::move(record));
        }
    } else if (copying) {
        if (index >= 0)
            DeleteString(index);
        index = findExact(m_copySource);
    }
    selectEntry(index);
}

// Takes the entry out of the list and only notes the deletion for OnApply(). A missing or
// protected symbol is left alone.
void CListOfSymbols::OnEditClear()
{
    const int index = findExact(comboText().trimmed());
    const SymbolDataTable* data = entryData(index);
    if (!data || data->status != 0)
        return;
    // The record's name is noted and not the text shown, because a symbol renamed but not yet
    // applied still has its old name in the file.
    if (!data->name.isEmpty() && !m_pendingDeletions.contains(data->name))
        m_pendingDeletions.append(data->name);
    DeleteString(index);
    setCurrentIndex(-1);
    setComboText(QString());
    m_currentName.clear();
    m_entryMode = true;
}

void CListOfSymbols::runMenuCommand(int id)
{
    switch (id) {
    case CmdNew: OnEditNew(); break;
    case CmdCopy: OnEditCopy(); break;
    case CmdRename: OnEditRename(); break;
    case CmdDelete: OnEditClear(); break;
    default: break;
    }
}

// An entry with command 0 stands for a separator. New and Copy stay enabled for a protected
// symbol, since neither changes it. The command travels in the action's data, where
// ShowContextMenu() reads it.
std::unique_ptr<QMenu> CListOfSymbols::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    const int index = findExact(comboText().trimmed());
    const SymbolDataTable* data = entryData(index);
    const bool editable = data && data->status == 0;
    const struct {
        int command;
        unsigned text;
    } items[] = {{CmdNew, TextNew}, {CmdCopy, TextCopy}, {0, 0}, {CmdRename, TextRename}, {0, 0}, {CmdDelete, TextDeleteItem}};
    for (const auto& item : items) {
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(loadText(item.text));
        action->setData(item.command);
        if (item.command == CmdRename || item.command == CmdDelete)
            action->setEnabled(editable);
    }
    return menu;
}

QAction* CListOfSymbols::ExecPopup(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }

void CListOfSymbols::ShowContextMenu(const QPoint& globalPos)
{
    if (m_entryMode)
        return;
    const intptr_t begin = m_owner ? m_owner->OnSymbolsBeginLoad() : 0;
    m_currentName = comboText().trimmed();
    // Gives the current name an entry if it has none, so that the menu has a symbol to work on.
    LoadList(true);
    const int index = findExact(m_currentName);
    if (index < 0) {
        SetReadOnlyState(0);
    } else {
        setCurrentIndex(index);
        setComboText(m_currentName);
        const SymbolDataTable* data = entryData(index);
        SetReadOnlyState(data->status != 0);
        std::unique_ptr<QMenu> menu = BuildContextMenu();
        // The menu runs its own event loop, in which this box may be deleted; after that no member
        // may be touched.
        QPointer<CListOfSymbols> self(this);
        QAction* chosen = ExecPopup(*menu, globalPos);
        if (!self)
            return;
        if (chosen && chosen->isEnabled())
            runMenuCommand(chosen->data().toInt());
    }
    if (m_owner)
        m_owner->OnSymbolsEndLoad(begin);
    lineEdit()->deselect();
}

// ---- keyboard and mouse -----------------------------------------------------------------

bool CListOfSymbols::DispatchPcMsg(QObject* /*target*/, QEvent* event)
{
    // Returning true swallows the event. Outside entry mode the text can only be chosen, so the
    // keys let through are those that move, confirm, leave or copy.
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (IsContextMenuF10(*key)) {
            if (!m_entryMode)
                ShowContextMenu(mapToGlobal(rect().center()));
            return true;
        }
        static const int passed[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Return,   Qt::Key_Enter,
                                     Qt::Key_Escape, Qt::Key_CapsLock, Qt::Key_PageUp,  Qt::Key_PageDown,
                                     Qt::Key_End,    Qt::Key_Home,     Qt::Key_Left,    Qt::Key_Right,
                                     Qt::Key_Up,     Qt::Key_Down};
        const bool copyKey = k == Qt::Key_C && (m_lastKey == Qt::Key_Control || (key->modifiers() & Qt::ControlModifier));
        const bool pass = m_entryMode || copyKey || std::find(std::begin(passed), std::end(passed), k) != std::end(passed);
        m_lastKey = k;
        if (!pass)
            return true;
        // Paging and arrow keys step through the items, so a list not read yet is loaded and the
        // shown symbol made current before the box moves on from it.
        if (m_listState == 1 &&
            (k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Up || k == Qt::Key_Down)) {
            LoadList(false);
            const int index = findExact(comboText().trimmed());
            if (index >= 0)
                setCurrentIndex(index);
        }
        return false;
    }
    case QEvent::KeyRelease: m_lastKey = 0; return false;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        if (m_menuFromPress && menu->reason() == QContextMenuEvent::Mouse) {
            m_menuFromPress = false;
            return true;
        }
        // A menu asked for by keyboard has no mouse position and opens at the middle of the box.
        if (!m_entryMode)
            ShowContextMenu(menu->reason() == QContextMenuEvent::Mouse ? menu->globalPos()
                                                                        : mapToGlobal(rect().center()));
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        setFocus();
        // The context-menu event that follows the press must not open it again.
        m_menuFromPress = true;
        // Clears the mark when no context-menu event follows the press; left set, it would swallow
        // a later one.
        QTimer::singleShot(0, this, [this] { m_menuFromPress = false; });
        if (!m_entryMode)
            ShowContextMenu(mouse->globalPosition().toPoint());
        return true;
    }
    default: return false;
    }
}

bool CListOfSymbols::eventFilter(QObject* watched, QEvent* event)
{
    if (DispatchPcMsg(watched, event))
        return true;
    return QComboBox::eventFilter(watched, event);
}
