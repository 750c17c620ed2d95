/*
 * Keeps a typed or picked name, the id behind it and the selected row in step, and reports changes
 * to an owning page. Typing changes the name at once; the id follows when the name is looked up
 * among the entries, on loss of focus or in validation. The entries are filled once when first
 * needed, while fill state -1 marks them as due. Signals are blocked around selections made by the
 * code, so that listeners to the box do not take them for a user's pick. Menu commands and picks
 * end in a message to the owner, which does the actual work on objects.
 */
#include "CCBObjektName.h"

#include "CDlgRename.h"
#include "CapsLock.h"
#include "CNameList.h"
#include "CommandRegistry.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "MakeNameUnique.h"
#include "NameComboModel.h"
#include "ModalDialogs.h"
#include "ObjectNameRules.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QListView>
#include <QTimer>

#include <span>

namespace {

constexpr unsigned TextListNotOpened = 51211;
constexpr unsigned TextNoOtherObject = 51212;
constexpr unsigned TextChangesLost = 51214;
constexpr unsigned TextNoneEntry = 51532;

// Texts of the items of menu 407.
struct MenuItem {
    int command;  // 0: separator
    unsigned textId;
};
constexpr MenuItem kNameMenu[] = {
    {CCBObjektName::CmdNew, 40701},
    {CCBObjektName::CmdCopy, 40702},
    {0, 0},
    {CCBObjektName::CmdRename, 40704},
    {0, 0},
    {CCBObjektName::CmdProperties, 40703},
};
// Menu 408 (the page choice): New and Properties only.
constexpr MenuItem kPageMenu[] = {
    {CCBObjektName::CmdNew, 40701},
    {0, 0},
    {CCBObjektName::CmdProperties, 40703},
};
constexpr unsigned kPageMenuId = 408;
constexpr int kSystemCommands = 0xF000;
constexpr int ApplyButtonId = 12321;

long itemId(const QComboBox* combo, int index)
{
    const QVariant data = combo->itemData(index);
    return data.isValid() ? long(data.toLongLong()) : 0;
}

}  // namespace

CCBObjektName::CCBObjektName(QWidget* parent) : QComboBox(parent)
{
    TrackCapsLock();
    m_model = new NameComboModel(this);
    setModel(m_model);
    // Rows of one height: a long list opens without measuring every name.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    setEditable(true);
    // Typed names stay as typed: no completion, and Enter adds no entry.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    limitText();
    // Both the edit and the box are watched by the one eventFilter, which tells them apart by the
    // watched object.
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { OnEditchange(); });
    // Qt emits activated for a user's choice, not for setCurrentIndex, so selecting a row in code
    // does not run OnSelchange.
    connect(this, &QComboBox::activated, this, [this] {
        m_activatedSincePopup = true;
        OnSelchange();
    });
    m_deselect = new QTimer(this);
    m_deselect->setSingleShot(true);
    m_deselect->setInterval(10);
    connect(m_deselect, &QTimer::timeout, this, [this] { OnTimer(); });
}

CCBObjektName::~CCBObjektName()
{
    // OnSelchange may have left a picked name in the status bar.
    ShowMainIdlePrompt();
}

// The parents are searched at each call, so a control that gets a new parent finds its new page.
// Null is a valid result, and SendOwner copes with it.
CCBObjektNameOwner* CCBObjektName::owner() const
{
    if (m_owner)
        return m_owner;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* found = dynamic_cast<CCBObjektNameOwner*>(w))
            return found;
    return nullptr;
}

// Without an owner the answer is 0, which TestApply and OnSelchange take as no pending changes.
long CCBObjektName::SendOwner(int message, long value)
{
    CCBObjektNameOwner* page = owner();
    if (!page)
        return 0;
    switch (message) {
    case UM_OBJ_SELENDOK: page->OnObjSelEndOk(value, m_nCtrlID); break;
    case UM_OBJ_CHECKCHANGE: return page->OnObjCheckChange(value, m_nCtrlID) ? 1 : 0;
    case UM_OBJ_EDITCHANGE: page->OnObjEditChange(value, m_nCtrlID); break;
    case UM_OBJNAME_FOCUS: page->OnObjNameFocus(value, m_nCtrlID); break;
    case UM_OBJ_NEWOBJ: page->OnObjNewObj(value, m_nCtrlID); break;
    case UM_OBJ_COPYASOBJ: page->OnObjCopyAsObj(value, m_nCtrlID); break;
    case UM_OBJ_PROPERTIESOBJ: page->OnObjPropertiesObj(value, m_nCtrlID); break;
    case UM_OBJ_RENAMEOBJ: page->OnObjRenameObj(value, m_nCtrlID); break;
    case UM_OBJ_CHARMAP: page->OnObjCharMap(value, m_nCtrlID); break;
    default: break;
    }
    return 0;
}

void CCBObjektName::warn(unsigned textId, const QString& insert)
{
    DisplayUserMessage(textId, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning, insert);
}

void CCBObjektName::limitText() { lineEdit()->setMaxLength(NameLength); }

// The entry goes to the end of the list, which is why its index is count() - 1. Callers make sure
// that there is no earlier temporary entry, since m_nTempIndex can track one only.
void CCBObjektName::addTemporary(const QString& name)
{
    addItem(name, QVariant::fromValue<qlonglong>(-1));
    m_nTempIndex = count() - 1;
}

void CCBObjektName::removeTemporary()
{
    if (m_nTempIndex < 0)
        return;
    const QString shown = currentText();
    const int index = m_nTempIndex;
    m_nTempIndex = -1;
    removeItem(index);
    // Rows behind the removed one move up: with the temporary entry at 3, a current row 5 becomes
    // 4.
    if (m_nCurrent == index)
        m_nCurrent = -1;
    else if (m_nCurrent > index)
        --m_nCurrent;
    // Removing the selected entry must not wipe what the edit shows.
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

void CCBObjektName::Init(CNameList* list, long id, int controlId, unsigned short options)
{
    m_lID = id;
    m_pNameList = list;
    m_wOptions = options;
    m_nCtrlID = controlId;
    m_strName.clear();
    limitText();
    clear();
    m_nTempIndex = -1;
    m_nCurrent = -1;
    if (!list) {
        // State 0 keeps GetList from filling a box that has no list.
        m_nFillState = 0;
        m_wOptions |= OBJNAME_NO_CLICK | OBJNAME_NO_MENU;
        return;
    }
    // A result other than 0 counts as failure; the method then ends before the fill is marked as
    // due.
    if (list->GetList() != 0) {
        warn(TextListNotOpened);
        return;
    }
    m_nFillState = -1;
    m_nEntryCount = list->GetCount();
    if (m_nEntryCount > 0) {
        if (id == 0) {
            m_wOptions |= OBJNAME_NO_OBJECT;
            if ((m_wOptions & OBJNAME_NONE_ENTRY) && m_strName.isEmpty()) {
                m_strName = loadText(TextNoneEntry);
                addTemporary(m_strName);
            }
        }
        const QString listed = GetName(id);
        if (!listed.isEmpty()) {
            m_strName = listed;
            addItem(listed, QVariant::fromValue<qlonglong>(id));
        }
    }
    SetTheText(m_strName, true);
}

void CCBObjektName::Init(CNameList* list, const QString& name, int controlId, unsigned short options)
{
    m_pNameList = list;
    m_strName = name;
    m_wOptions = options;
    m_nCtrlID = controlId;
    clear();
    m_nTempIndex = -1;
    m_nCurrent = -1;
    limitText();
    // The box has just been cleared, so no row matches and the name goes into the edit alone.
    SetTheText(name, true);
    if (!list) {
        m_wOptions |= OBJNAME_NO_CLICK | OBJNAME_NO_MENU;
        m_nFillState = 0;
        return;
    }
    if (list->Find(name, RecordRef()) == 0)
        m_lID = list->GetLastFoundID();
    if (m_lID == 0) {
        m_wOptions |= OBJNAME_NO_OBJECT;
        if ((m_wOptions & OBJNAME_NONE_ENTRY) && m_strName.isEmpty()) {
            m_strName = loadText(TextNoneEntry);
            addItem(m_strName, QVariant::fromValue<qlonglong>(0));
            SetTheText(m_strName, true);
        }
    }
    if (list->GetList() != 0)
        warn(TextListNotOpened);
    else
        m_nFillState = -1;
}

void CCBObjektName::ReInit(const QString& name, long id)
{
    clear();
    // NewName calls GetList, which fills the box again only in this state.
    m_nFillState = -1;
    m_nTempIndex = -1;
    m_nCurrent = -1;
    NewName(name, id);
}

int CCBObjektName::NewName(const QString& name, long id)
{
    m_lID = id;
    m_strName = name;
    // The old temporary entry must go before the search, or it could match the new name and pass
    // for its row.
    removeTemporary();
    GetList();
    SetTheText(m_strName, true);
    // The list wins over the caller: if the name is listed with id 12, NewName(name, 7) ends with
    // m_lID 12. For an unlisted name the id passed in stays.
    if (isListedEntry(m_nCurrent))
        m_lID = itemId(this, m_nCurrent);
    return m_nCurrent;
}

void CCBObjektName::GetList()
{
    if (m_nFillState != -1)
        return;
    // Cleared before the work starts, so the fill runs once until an Init or ReInit marks it as
    // due again, and a nested call returns at once.
    m_nFillState = 0;
    // Clearing and refilling the box disturbs the edit, so the user's selection and cursor are
    // noted here and put back at the end.
    const int selStart = lineEdit()->selectionStart();
    const int selLength = lineEdit()->selectedText().size();
    const int cursor = lineEdit()->cursorPosition();
    const bool many = m_pNameList && m_pNameList->GetCount() > 1000;
    if (many)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    const bool blocked = blockSignals(true);
    clear();
    m_nTempIndex = -1;
    m_nCurrent = -1;
    // Each way out after this point must call finish once; otherwise the box stays frozen and
    // silent, or the wait cursor remains.
    auto finish = [&] {
        blockSignals(blocked);
        setUpdatesEnabled(true);
        if (many)
            QGuiApplication::restoreOverrideCursor();
    };
    if (!m_pNameList) {
        finish();
        return;
    }
    // The list reads its table again when it changed since.
    m_pNameList->GetList();
    m_nEntryCount = m_pNameList->GetCount();
    if (m_nEntryCount == 0) {
        finish();
        SelectObj();
    } else {
        QList<QString> names;
        QList<qlonglong> ids;
        names.reserve(m_nEntryCount + 1);
        ids.reserve(m_nEntryCount + 1);
        for (int i = 1; i < m_nEntryCount; ++i) {
            const long id = m_pNameList->GetID(i);
            if (id <= 0)
                continue;
            names.append(m_pNameList->GetName(i));
            ids.append(id);
        }
        m_model->setEntries(std::move(names), std::move(ids));
        if (m_wOptions & OBJNAME_NONE_ENTRY) {
            insertItem(0, loadText(TextNoneEntry), QVariant::fromValue<qlonglong>(0));
            if (m_lID == 0) {
                setCurrentIndex(0);
                m_strName = itemText(0);
            }
        }
        if (!m_strName.isEmpty()) {
            SetTheText(m_strName, true);
            if (isListedEntry(m_nCurrent))
                m_lID = itemId(this, m_nCurrent);
        } else {
            m_nCurrent = -1;
            // Filling made the first entry current; an empty field must not turn into it.
            setCurrentIndex(-1);
            setEditText(QString());
        }
        finish();
        // A name that the fresh list lacks gets its temporary entry here; a listed one takes over
        // the id of its row.
        SelectObj();
    }
    // A selection brings its own cursor. Without one the old position is limited to the length of
    // the text, which may have become shorter.
    if (selLength > 0)
        lineEdit()->setSelection(selStart, selLength);
    else
        lineEdit()->setCursorPosition(qMin(cursor, lineEdit()->text().size()));
}

QString CCBObjektName::GetName(long id)
{
    if (!m_pNameList)
        return {};
    // Reads the name list and not the rows of the box, so it works before the fill. A count below
    // 2 means that nothing follows row 0.
    m_nEntryCount = m_pNameList->GetCount();
    if (m_nEntryCount < 2)
        return {};
    for (int i = 1; i < m_nEntryCount; ++i)
        if (m_pNameList->GetID(i) == id)
            return m_pNameList->GetName(i);
    return {};
}

int CCBObjektName::FindStringExact(int start, const QString& text) const
{
    const int n = count();
    // Start -1 begins at row 0 and start 3 at row 4; the search does not wrap round to earlier
    // rows.
    for (int i = start < 0 ? 0 : start + 1; i < n; ++i)
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Changes the selection and m_nCurrent but neither m_strName nor m_lID, so callers can use it to
// put the box back to the current name after a refused pick. In the prefix search an empty text
// matches the first row.
void CCBObjektName::SetTheText(const QString& text, bool exact)
{
    int index = -1;
    if (exact) {
        index = FindStringExact(-1, text);
    } else {
        for (int i = 0; i < count() && index < 0; ++i)
            if (itemText(i).startsWith(text, Qt::CaseInsensitive))
                index = i;
    }
    m_nCurrent = index;
    const bool blocked = blockSignals(true);
    setCurrentIndex(index);
    blockSignals(blocked);
    // Selecting row -1 can blank the edit, so an unlisted text is written after it.
    if (index < 0)
        lineEdit()->setText(text);
}

// An empty name that matches no row leaves selection, edit and id alone; m_nCurrent alone becomes
// -1.
void CCBObjektName::SelectObj()
{
    const int index = FindStringExact(-1, m_strName);
    m_nCurrent = index;
    const bool blocked = blockSignals(true);
    if (index >= 0) {
        // The temporary entry stands for a name without an object: the id stays.
        if (index != m_nTempIndex)
            m_lID = itemId(this, index);
        setCurrentIndex(index);
    } else if (!m_strName.isEmpty()) {
        // One temporary entry at most: it takes the new name.
        if (m_nTempIndex < 0)
            addTemporary(m_strName);
        else
            setItemText(m_nTempIndex, m_strName);
        m_nCurrent = m_nTempIndex;
        setCurrentIndex(m_nTempIndex);
        lineEdit()->setText(m_strName);
    }
    blockSignals(blocked);
}

int CCBObjektName::TestSymbolName(CDataExchange* dx)
{
    const NameRuleResult r =
        CheckNameRules(m_strName, m_wOptions & OBJNAME_ALLOW_EMPTY, m_wOptions & OBJNAME_ALLOW_VALUE);
    // The name as returned by the rules replaces the typed one, even when the check fails below.
    m_strName = r.name;
    if (r.id == 0)
        m_lID = 0;
    if (r.message != 0) {
        warn(r.message, r.name);
        if (dx)
            dx->Fail();
        return 0;
    }
    // Id -2 marks a numeric constant; its number goes to m_dValue, and Validate then skips the
    // search in the list.
    if (r.id == -2) {
        m_lID = -2;
        m_dValue = r.value;
    }
    return 1;
}

// Stricter than TestSymbolName: a number is the one thing accepted, every refusal shows the same
// message, and m_strName stays untouched.
int CCBObjektName::TestValue(CDataExchange* dx)
{
    const NameRuleResult r = CheckNameRules(m_strName, false, true);
    if (r.message != 0 || r.id != -2) {
        warn(TextNameBadCharacter, r.name);
        if (dx)
            dx->Fail();
        return 0;
    }
    m_lID = -2;
    m_dValue = r.value;
    return 1;
}

// Works in three steps: the naming rules, then the lookup that settles m_lID, then the option bits
// that decide whether a listed name may pass. With a null dx it checks m_strName as it stands
// instead of reading the edit.
int CCBObjektName::Validate(long ownId, CDataExchange* dx)
{
    if (dx) {
        // When data flows from the page to the controls there is nothing to check.
        if (!dx->m_bSaveAndValidate)
            return 1;
        dx->PrepareCtrl(this);
        m_strName = currentText();
    }
    if (!TestSymbolName(dx))
        return 0;
    if (m_lID == -2)
        return 1;
    // The lookup needs the complete list; with the single row from Init a name in use would go
    // unnoticed.
    GetList();
    const int found = FindStringExact(-1, m_strName);
    m_nCurrent = found;
    if (found < 0) {
        // After the lookup, id 0 stands for an empty name and -1 for a valid name without an
        // object.
        m_lID = m_strName.isEmpty() ? 0 : -1;
    } else if (found == m_nTempIndex) {
        // The temporary entry is the box's own row for an unlisted name, so finding it must not
        // count as a name in use.
        m_lID = -1;
        m_nCurrent = -1;
    } else {
        m_lID = itemId(this, found);
    }
    const unsigned short mode = m_wOptions & (OBJNAME_UNIQUE | OBJNAME_ACCEPT);
    // OBJNAME_ACCEPT alone passes. With neither bit, or with both, the result is 0 without a
    // message, although name and id are already set.
    if (mode != OBJNAME_UNIQUE)
        return mode == OBJNAME_ACCEPT ? 1 : 0;
    // An object may keep its own name: with ownId 7 a row of id 7 passes and a row of id 9 is
    // refused. An ownId of 0 makes every listed name a clash.
    if (m_nCurrent < 0 || (ownId != 0 && m_lID == ownId))
        return 1;
    warn(TextNameUsed, m_strName);
    if (dx)
        dx->Fail();
    return 0;
}

void CCBObjektName::MakeNameUnique(QString* text)
{
    // The name is compared with the rows of the box, so they must be complete first.
    GetList();
    QString& name = text ? *text : m_strName;
    ::MakeNameUnique(this, nullptr, name);
    SetTheText(name, true);
}

// A call while the timer runs starts the 10 ms again.
void CCBObjektName::DeSelectEditField() { m_deselect->start(); }

bool CCBObjektName::deselectPending() const { return m_deselect->isActive(); }

void CCBObjektName::OnTimer()
{
    m_deselect->stop();
    lineEdit()->setCursorPosition(0);
    lineEdit()->deselect();
    update();
}

void CCBObjektName::SendCharMapMessage() { SendOwner(UM_OBJ_CHARMAP, 0); }

// The Apply button of the surrounding window answers if it is found, and the owner is asked
// otherwise. Without a parent of the parent the result is 0, and the owner is not asked.
int CCBObjektName::TestApply()
{
    if (m_wOptions & OBJNAME_NO_APPLY_CHECK)
        return 0;
    QWidget* page = parentWidget();
    QWidget* sheet = page ? page->parentWidget() : nullptr;
    if (!sheet)
        return 0;
    // The sheet's Apply button, when the sheet has one.
    if (QWidget* apply = GetDlgItem(sheet->window(), ApplyButtonId))
        return apply->isEnabled() ? 1 : 0;
    return SendOwner(UM_OBJ_CHECKCHANGE, m_lID) == 1 ? 1 : 0;
}

void CCBObjektName::OnSelchange()
{
    if (m_wOptions & OBJNAME_LOCKED) {
        // m_strName still holds the old name, so this undoes the pick.
        SetTheText(m_strName, true);
        return;
    }
    m_nCurrent = currentIndex();
    if (m_nCurrent < 0) {
        m_strName.clear();
        m_lID = 0;
        SetTheText(m_strName, true);
        SendOwner(UM_OBJ_EDITCHANGE, 0);
        return;
    }
    const long newId = itemId(this, m_nCurrent);
    // Picking the current object again sends no message, so the page does not load it twice.
    if (newId == m_lID)
        return;
    if (m_lID == 0) {
        // A new object under OBJNAME_UNIQUE cannot take the name of a listed one; the typed name
        // comes back as temporary entry.
        if (m_wOptions & OBJNAME_UNIQUE) {
            warn(TextNoOtherObject);
            SelectObj();
            SetTheText(m_strName, true);
        } else {
            m_strName = itemText(m_nCurrent);
            m_lID = newId;
        }
    } else {
        // The owner is asked while name and id are still the old ones. If the user does not
        // confirm, the old name is shown again and the page hears nothing.
        if (SendOwner(UM_OBJ_CHECKCHANGE, newId) == 1) {
            const int answer = DisplayUserMessage(TextChangesLost, CaptionWarning,
                                                  MessageBox::OkCancel | MessageBox::IconWarning);
            if (answer != Answer::Ok) {
                SetTheText(m_strName, true);
                return;
            }
            m_strName = itemText(m_nCurrent);
            m_lID = newId;
        } else {
            m_strName = itemText(m_nCurrent);
            m_lID = newId;
            if (g_pwndStatusBar)
                g_pwndStatusBar->showMessage(m_strName);
        }
    }
    // Sent after name and id are set, so an owner that reads them back gets the new object.
    SendOwner(UM_OBJ_SELENDOK, newId);
    DeSelectEditField();
}

void CCBObjektName::OnDropdown()
{
    GetList();
    // The open list offers real objects. A locked box then gets its name back as temporary entry.
    removeTemporary();
    if (m_wOptions & OBJNAME_LOCKED) {
        addTemporary(m_strName);
        const bool blocked = blockSignals(true);
        setCurrentIndex(m_nTempIndex);
        blockSignals(blocked);
    }
    SetTheText(m_strName, true);
}

void CCBObjektName::OnSetfocus()
{
    SendOwner(UM_OBJNAME_FOCUS, 0);
    // Clearing the highlight keeps the next typed character from replacing the whole name.
    if (!(m_wOptions & OBJNAME_NO_OBJECT)) {
        lineEdit()->setCursorPosition(0);
        lineEdit()->deselect();
    }
}

void CCBObjektName::OnKillfocus()
{
    // Resolves a typed name: a listed one gets the id of its row, another one becomes the
    // temporary entry with the id unchanged.
    SelectObj();
    SetTheText(m_strName, true);
}

void CCBObjektName::OnSelendcancel() { SetTheText(m_strName, true); }

void CCBObjektName::OnEditchange()
{
    // Typing updates the name alone; m_lID may still belong to the former name until SelectObj,
    // NewName or Validate looks it up.
    m_strName = lineEdit()->text();
    SendOwner(UM_OBJ_EDITCHANGE, 0);
}

void CCBObjektName::OnEditNew()
{
    // The question appears only if TestApply reports changes; otherwise the message goes out
    // directly.
    if (TestApply() == 1 &&
        DisplayUserMessage(TextChangesLost, CaptionWarning, MessageBox::OkCancel | MessageBox::IconWarning) !=
            Answer::Ok)
        return;
    SendOwner(UM_OBJ_NEWOBJ, 0);
}

void CCBObjektName::OnEditCopy() { SendOwner(UM_OBJ_COPYASOBJ, m_lID); }

void CCBObjektName::OnEditProperties() { SendOwner(UM_OBJ_PROPERTIESOBJ, m_lID); }

void CCBObjektName::OnEditRename()
{
    // The dialog works with this box through m_pComboBox, so the rows are filled before it opens.
    GetList();
    CDlgRename dialog(window());
    dialog.m_pComboBox = this;
    dialog.m_strName = m_strName;
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    m_strName = dialog.m_strName;
    SetTheText(m_strName, true);
    // The id does not change with a rename. The edit-change message carries it here, while typing
    // sends 0.
    SendOwner(UM_OBJ_RENAMEOBJ, m_lID);
    SendOwner(UM_OBJ_EDITCHANGE, m_lID);
}

bool CCBObjektName::OnLButtonDblClk()
{
    SendOwner(UM_OBJ_PROPERTIESOBJ, 0);
    return true;
}

bool CCBObjektName::OnRButtonDown()
{
    // The press counts as consumed even when the menu is switched off.
    if (!(m_wOptions & OBJNAME_NO_MENU))
        DoPopupMenu(m_nCMenuID);
    return true;
}

bool CCBObjektName::OnKeyDown(int /*key*/) { return false; }

// The four commands of this class come first, then the command route, and the application target
// last.
bool CCBObjektName::HasCommandHandler(int id) const
{
    switch (id) {
    case CmdNew:
    case CmdCopy:
    case CmdProperties:
    case CmdRename: return true;
    default: break;
    }
    for (CommandTarget* target : theCommandRegistry().route())
        if (target && target->hasHandler(id))
            return true;
    if (CommandTarget* app = theCommandRegistry().applicationTarget())
        return app->hasHandler(id);
    return false;
}

void CCBObjektName::OnMenuCommand(int id)
{
    switch (id) {
    case CmdNew: OnEditNew(); break;
    case CmdCopy: OnEditCopy(); break;
    case CmdProperties: OnEditProperties(); break;
    case CmdRename: OnEditRename(); break;
    default: theCommandRegistry().execute(id); break;
    }
}

bool CCBObjektName::FillPopupMenu(QMenu& menu, unsigned menuId)
{
    std::span<const MenuItem> items;
    if (menuId == DefaultMenu)
        items = kNameMenu;
    else if (menuId == kPageMenuId)
        items = kPageMenu;
    else
        return false;
    for (const MenuItem& item : items) {
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(loadText(item.textId));
        // The command id travels in the action's data, from which BuildPopupMenu and DoPopupMenu
        // read it.
        action->setData(item.command);
    }
    return true;
}

std::unique_ptr<QMenu> CCBObjektName::BuildPopupMenu(unsigned menuId)
{
    auto menu = std::make_unique<QMenu>();
    // An unknown menu id gives an empty menu, which DoPopupMenu does not show.
    if (!FillPopupMenu(*menu, menuId))
        return menu;
    bool listed = false;
    bool listedKnown = false;
    // The lookup may fill the whole list, so it runs at most once per menu and only when an item
    // depends on it. A temporary entry does not count as existing.
    auto existing = [&] {
        if (!listedKnown) {
            GetList();
            listed = isListedEntry(FindStringExact(-1, m_strName));
            listedKnown = true;
        }
        return listed;
    };
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const int id = action->data().toInt();
        const bool handled = HasCommandHandler(id);
        bool enabled = id >= kSystemCommands || handled;
        switch (id) {
        case CmdProperties: enabled = enabled && (m_wOptions & OBJNAME_PROPERTIES) && existing(); break;
        case CmdNew: enabled = enabled && !(m_wOptions & OBJNAME_NO_NEW); break;
        case CmdRename: enabled = enabled && !(m_wOptions & OBJNAME_NO_RENAME); break;
        // The cheap option test stands first, so a forbidden Copy costs neither the lookup nor a
        // question to the owner.
        case CmdCopy: enabled = !(m_wOptions & OBJNAME_NO_COPY) && existing() && TestApply() == 0; break;
        default: enabled = handled; break;
        }
        action->setEnabled(enabled);
    }
    return menu;
}

QAction* CCBObjektName::ExecPopup(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }

void CCBObjektName::DoPopupMenu(unsigned menuId)
{
    std::unique_ptr<QMenu> menu = BuildPopupMenu(menuId);
    if (menu->actions().isEmpty())
        return;
    // The menu runs its own event loop, in which the control can be destroyed; the guarded pointer
    // is then null and no command runs. The menu lives in a local variable without a parent, so
    // the chosen action stays valid to the end.
    QPointer<CCBObjektName> self(this);
    QAction* chosen = ExecPopup(*menu, QCursor::pos());
    if (chosen && self && chosen->isEnabled())
        OnMenuCommand(chosen->data().toInt());
}

void CCBObjektName::openMenuAtCentre()
{
    const QPoint centre = mapToGlobal(rect().center());
    // DoPopupMenu opens at the cursor, so the cursor is moved to the control first.
    QCursor::setPos(centre);
    OnRButtonDown();
}

bool CCBObjektName::FieldMessage(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: return OnKeyDown(static_cast<QKeyEvent*>(event)->key());
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            return OnLButtonDblClk();
        return false;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The context-menu event that follows the press must not open it again.
            m_menuFromPress = true;
            // Clears the flag when no context-menu event follows, so that a later one is not
            // swallowed.
            QTimer::singleShot(0, this, [this] { m_menuFromPress = false; });
            return OnRButtonDown();
        }
        return false;
    default: return false;
    }
}

bool CCBObjektName::eventFilter(QObject* watched, QEvent* event)
{
    const bool self = watched == this;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Consuming the press keeps the list from opening; a click into the edit has another
        // watched object and still works.
        if (self && mouse->button() == Qt::LeftButton && (m_wOptions & OBJNAME_NO_CLICK))
            return true;
        if (self && mouse->button() == Qt::RightButton)
            return FieldMessage(event);
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (self)
            return FieldMessage(event);
        break;
    case QEvent::ContextMenu:
        // Swallows the mouse event alone: a request from the keyboard goes on and opens the menu.
        if (m_menuFromPress && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse) {
            m_menuFromPress = false;
            return true;
        }
        openMenuAtCentre();
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsContextMenuF10(*key)) {
            openMenuAtCentre();
            return true;
        }
        break;
    }
    default: break;
    }
    return QComboBox::eventFilter(watched, event);
}

void CCBObjektName::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // Opening or closing the list also moves the focus; that is not the user entering the field.
    if (event->reason() != Qt::PopupFocusReason)
        OnSetfocus();
}

void CCBObjektName::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Without this test the opening list would run SelectObj, which could put back the temporary
    // entry that OnDropdown has just removed.
    if (event->reason() != Qt::PopupFocusReason)
        OnKillfocus();
}

void CCBObjektName::showPopup()
{
    // The rows must be in place before the base class lays out the list.
    OnDropdown();
    m_activatedSincePopup = false;
    QComboBox::showPopup();
}

void CCBObjektName::hidePopup()
{
    QComboBox::hidePopup();
    // A pick is reported after the list closed; without one the pick was cancelled.
    QTimer::singleShot(0, this, [this] {
        if (!m_activatedSincePopup)
            OnSelendcancel();
        m_activatedSincePopup = false;
    });
}
