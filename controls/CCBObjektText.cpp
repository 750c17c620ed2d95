/*
 * Lets the user pick or edit a language text and makes sure a change to an existing text is first
 * declared global or local. Init binds the text list and font, GetList fills the entries on
 * demand, and Validate turns the typed text into an id. The event filter passes key presses to
 * firstKeystroke, which opens the menu while OBJNAME_NO_OBJECT is clear. Choosing a menu command
 * sets that bit, so later keys go straight into the field.
 */
#include "CCBObjektText.h"

#include "CDaoUserRecordset.h"
#include "CTextList.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "FaceSubstitutes.h"
#include "FontRegistry.h"
#include "LanguagePack.h"
#include "ProjectSchema.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace {

constexpr unsigned TextListNotOpened = 51211;
constexpr unsigned TextControlCharacter = 51463;
constexpr unsigned TextFaceSubstituted = 51524;
constexpr unsigned short RenameOptions = OBJNAME_NO_OBJECT | OBJNAME_NO_MENU;  // 0x14

struct TextMenuItem {
    int command;
    unsigned textId;
};
// A command of 0 becomes a separator in FillPopupMenu.
constexpr TextMenuItem kTextMenu[] = {
    {CCBObjektText::CmdGlobalRename, 41501},
    {CCBObjektText::CmdLocalRename, 41502},
    {0, 0},
    {CCBObjektText::CmdCharMap, 41503},
};

bool hasControlCharacter(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20)
            return true;
    return false;
}

bool installed(const QString& face)
{
    return g_IsFontRegistered(face) || QFontDatabase::families().contains(face, Qt::CaseInsensitive);
}

// The family that shows a face: the program's and project's registered fonts first, then
// what Qt knows, then the program's substitute for a panel font name ("IBM437"). Empty
// when none of them has it.
QString shownFamily(const QString& face)
{
    if (installed(face))
        return face;
    const FaceSubstitute substitute = g_FaceSubstitute(face);
    return !substitute.family.isEmpty() && installed(substitute.family) ? substitute.family : QString();
}

}  // namespace

CCBObjektText::CCBObjektText(QWidget* parent) : CCBObjektName(parent)
{
    m_nCMenuID = TextMenu;
}

void CCBObjektText::Init(CVisuDoc* document, long id, const QString& text)
{
    m_pDoc = document;
    m_lID = id;
    m_strName = text;
    m_nMatch = -1;
    lineEdit()->setMaxLength(TextLength);
    clear();
    m_nTempIndex = -1;
    m_nCurrent = -1;
    m_nLanguage = document ? document->currentLanguage() : 1;
    applyLanguageFont();
    CTextList* texts = document ? document->GetTextList() : nullptr;
    m_pNameList = nullptr;
    if (!texts || texts->GetList() != 0) {
        DisplayUserMessage(TextListNotOpened, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning);
        // 0 counts as filled, so GetList returns at once and does not touch a text list that
        // failed to open.
        m_nFillState = 0;
        lineEdit()->setText(text);
        return;
    }
    // An existing text starts without flags, so its first keystroke opens the menu. A new text (id
    // 0) has no other users to consider and can be typed into directly.
    m_wOptions = id != 0 ? 0 : RenameOptions;
    SetTheText(text, true);
    lineEdit()->setText(text);
    // Set last: it makes the next GetList call fill the entries, which this method has only
    // cleared.
    m_nFillState = -1;
}

void CCBObjektText::applyLanguageFont()
{
    if (!m_pDoc || !m_pDoc->GetDatabase())
        return;
    CDaoUserRecordset set(VLNGUDEFTAB_Def, m_pDoc->GetDatabase());
    svLNGUDEFTAB row;
    if (set.Read(m_nLanguage, &row) != 0 || row.Font1.isEmpty())
        return;
    const QString shown = shownFamily(row.Font1);
    // Without a usable family Qt is still asked for the original face and picks a replacement
    // itself; the check at the end reports which one.
    QFont font(shown.isEmpty() ? row.Font1 : shown);
    // 16 high; Qt has no cell width to ask for, the face keeps its own proportions.
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    setFont(font);
    lineEdit()->setFont(font);
    if (!shown.isEmpty())
        return;
    // QFontInfo gives the family really in use, while QFont would only repeat the requested one.
    const QString obtained = QFontInfo(lineEdit()->font()).family();
    if (obtained.compare(row.Font1, Qt::CaseInsensitive) != 0)
        DisplayUserMessage(TextFaceSubstituted, 0, MessageBox::Ok, row.Font1, obtained);
}

void CCBObjektText::GetList()
{
    if (m_nFillState != -1)
        return;
    m_nFillState = 0;
    CTextList* texts = m_pDoc ? m_pDoc->GetTextList() : nullptr;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    const bool blocked = blockSignals(true);
    // Saved because clear() also empties the edit field; it is put back below when m_strName is
    // empty.
    const QString shown = lineEdit()->text();
    clear();
    m_nTempIndex = -1;
    m_nCurrent = -1;
    const int entries = texts ? texts->GetCount() : 0;
    for (int i = 0; i < entries; ++i) {
        if (texts->GetID(i) > 0 && !texts->GetName(i).isEmpty())
            addItem(texts->GetName(i), QVariant::fromValue<qlonglong>(texts->GetID(i)));
    }
    if (!m_strName.isEmpty()) {
        const int index = FindStringExact(-1, m_strName);
        m_nCurrent = index;
        setCurrentIndex(index);
        if (index >= 0)
            m_lID = long(itemData(index).toLongLong());
    }
    lineEdit()->setText(m_strName.isEmpty() ? shown : m_strName);
    blockSignals(blocked);
    setUpdatesEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

void CCBObjektText::NewText(const QString& text, long id)
{
    if (m_lID == 0)
        return;
    m_lID = id;
    m_strName = text;
    lineEdit()->setText(text);
}

int CCBObjektText::Validate(long /*ownId*/, CDataExchange* dx)
{
    // A null dx is allowed: the text is then checked and looked up without a page exchange, and a
    // failure shows only in the result.
    if (dx && !dx->m_bSaveAndValidate)
        return 1;
    if (dx)
        dx->PrepareCtrl(this);
    m_strName = lineEdit()->text();
    if (hasControlCharacter(m_strName)) {
        DisplayUserMessage(TextControlCharacter, CaptionError, MessageBox::Ok | MessageBox::IconError);
        if (dx)
            dx->Fail();
        return 0;
    }
    // The entries must be there before the search, or a known text would look new and get id 0.
    GetList();
    m_nMatch = FindStringExact(-1, m_strName);
    if (m_nMatch >= 0 && itemData(m_nMatch).toLongLong() > 0) {
        m_lID = long(itemData(m_nMatch).toLongLong());
        return 1;
    }
    m_nMatch = -1;
    m_lID = 0;
    return 1;
}

// The base search can return an entry that differs in case, so each hit is compared again and the
// search goes on behind it. With "ON" at 2 and "On" at 5, a search for "On" gets 2, rejects it,
// continues from 2 and returns 5. Coming back to the first hit means that all candidates were
// seen, which ends the loop.
int CCBObjektText::FindStringExact(int start, const QString& text) const
{
    const int first = CCBObjektName::FindStringExact(start, text);
    for (int hit = first; hit >= 0;) {
        if (itemText(hit) == text)
            return hit;
        hit = CCBObjektName::FindStringExact(hit, text);
        if (hit == first)
            break;
    }
    return -1;
}

void CCBObjektText::OnEditGlobalRename()
{
    m_nRenameMode = RenameGlobal;
    // Both bits matter: OBJNAME_NO_OBJECT lets the following keys through firstKeystroke, and
    // OBJNAME_NO_MENU makes HasCommandHandler turn down a second choice of rename mode.
    m_wOptions = RenameOptions;
    // With everything selected, the next typed character replaces the old text.
    lineEdit()->selectAll();
}

void CCBObjektText::OnEditLocalRename()
{
    m_nRenameMode = RenameLocal;
    m_wOptions = RenameOptions;
    lineEdit()->selectAll();
}

void CCBObjektText::OnEditCharMap()
{
    m_wOptions = RenameOptions;
    SendCharMapMessage();
}

bool CCBObjektText::OnRButtonDown()
{
    DoPopupMenu(TextMenu);
    return true;
}

bool CCBObjektText::HasCommandHandler(int id) const
{
    switch (id) {
    case CmdGlobalRename:
    case CmdLocalRename: return !(m_wOptions & OBJNAME_NO_MENU);
    case CmdCharMap: return true;
    default: return CCBObjektName::HasCommandHandler(id);
    }
}

void CCBObjektText::OnMenuCommand(int id)
{
    switch (id) {
    case CmdGlobalRename: OnEditGlobalRename(); break;
    case CmdLocalRename: OnEditLocalRename(); break;
    case CmdCharMap: OnEditCharMap(); break;
    default: CCBObjektName::OnMenuCommand(id); break;
    }
}

bool CCBObjektText::FillPopupMenu(QMenu& menu, unsigned menuId)
{
    if (menuId != TextMenu)
        return CCBObjektName::FillPopupMenu(menu, menuId);
    for (const TextMenuItem& item : kTextMenu) {
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        menu.addAction(loadText(item.textId))->setData(item.command);
    }
    return true;
}

// Decides whether a key would change the text before a rename mode was chosen. Keys that do not
// count as typing, such as arrows, pass through unchanged.
bool CCBObjektText::firstKeystroke(const QKeyEvent* key)
{
    if (m_wOptions & OBJNAME_NO_OBJECT)
        return false;
    const int code = key->key();
    const bool keypad = (key->modifiers() & Qt::KeypadModifier) &&
                        ((code >= Qt::Key_0 && code <= Qt::Key_9) || code == Qt::Key_Asterisk ||
                         code == Qt::Key_Plus || code == Qt::Key_Minus || code == Qt::Key_Period ||
                         code == Qt::Key_Slash || code == Qt::Key_Comma);
    // Qt reports letters by their upper-case code whatever the Shift state, so 0x30 to 0x5A covers
    // digits and A to Z. Signs such as minus or comma count only from the keypad.
    const bool typing = code == Qt::Key_Space || (code >= 0x30 && code <= 0x5A) || keypad;
    if (!typing || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // An empty field has no text to ask about: global mode is taken and the key still reaches the
    // field.
    if (lineEdit()->text().isEmpty()) {
        OnEditGlobalRename();
        return false;
    }
    QCursor::setPos(mapToGlobal(rect().center()));
    OnRButtonDown();
    // The key that opened the menu is dropped, so the text stays unchanged until a mode is chosen.
    return true;
}

bool CCBObjektText::eventFilter(QObject* watched, QEvent* event)
{
    // Both the combo box and its edit field are checked, since either may receive the key press.
    if (event->type() == QEvent::KeyPress && (watched == lineEdit() || watched == this) &&
        firstKeystroke(static_cast<QKeyEvent*>(event)))
        return true;
    return CCBObjektName::eventFilter(watched, event);
}
