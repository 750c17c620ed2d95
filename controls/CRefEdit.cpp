/*
 * A line edit over a RefTextModel, in which a reference is a piece of text in braces. Ordinary
 * typing changes the control first, and textChanged carries the text to the model. Inserting,
 * editing or deleting a reference changes the model first, and showModel() brings its text back
 * into the control. Keys and input methods are also checked afterwards by comparing the references
 * before and after. User changes end in NotifyChanged(), and the text limit is read again after a
 * reference operation.
 */
#include "CRefEdit.h"

#include "CCharSet.h"
#include "CDaoUserRecordset.h"
#include "CPageCharTable.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "ProjectSchema.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace {

struct MenuItem {
    int command;  // 0: separator
    unsigned textId;
};
// Menu 433.
constexpr MenuItem kMenu[] = {
    {CRefEdit::CmdInsertAnalog, 43301},
    {CRefEdit::CmdInsertDigital, 43302},
    {CRefEdit::CmdInsertString, 43303},
    {0, 0},
    {CRefEdit::CmdProperties, 43304},
    {CRefEdit::CmdDelete, 43305},
    {0, 0},
    {CRefEdit::CmdCharTable, 43306},
};

bool isBrace(QChar c) { return c == u'{' || c == u'}'; }

// The references of a text as the user sees them; a key that changes them is taken back.
QStringList referencesOf(const QString& text)
{
    // Stray braces are listed too, so damage shows up as a different list: "a{1}b" gives "{1}",
    // "a{1b" gives "{1b" and "a1}b" gives "}".
    QStringList found;
    int open = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'{') {
            if (open >= 0)
                found.append(QStringLiteral("{"));
            open = i;
        } else if (text[i] == u'}') {
            found.append(open >= 0 ? text.mid(open, i - open + 1) : QStringLiteral("}"));
            open = -1;
        }
    }
    if (open >= 0)
        found.append(text.mid(open));
    return found;
}

bool isBlockedSequence(QKeyEvent* event)
{
    // No undo: one language could come back without the others. The word and line
    // deletions would cut through references.
    return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
           event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord) ||
           event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine);
}

}  // namespace

CRefEdit::CRefEdit(QWidget* parent) : QLineEdit(parent)
{
    // A drop or a drag out would change the text without passing the key checks or the paste
    // filter.
    setAcceptDrops(false);
    setDragEnabled(false);
    // The current text follows the control's text.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.setCurrentText(text); });
}

// Defined here because unique_ptr needs the complete CCharSet to delete it, and the header only
// declares that class.
CRefEdit::~CRefEdit() = default;

int CRefEdit::Reload(qint32 textId)
{
    m_model.Load(textId);
    showModel(0);
    UpdateTextLimit();
    return 0;
}

int CRefEdit::Store(qint32 textId) { return m_model.Store(textId); }

// The control is refreshed whatever the result, so it shows what the model holds afterwards.
int CRefEdit::Delete(qint32 textId)
{
    const int result = m_model.Delete(textId);
    showModel(0);
    return result;
}

void CRefEdit::ShowCurrentLanguage()
{
    CVisuDoc* doc = m_model.document();
    // The document counts languages from 1 and the model from 0: language 2 is index 1. The table
    // below is read with the document's number.
    if (doc)
        m_model.setCurrentLanguage(doc->currentLanguage() - 1);
    showModel(0);
    if (doc) {
        svLNGUDEFTAB language;
        CDaoUserRecordset* languages = doc->recordset(TabLnguDef);
        if (languages && languages->Read(doc->currentLanguage(), &language) == 0) {
            m_charSet = std::make_unique<CCharSet>();
            // If the font cannot be created, the control keeps the one it had.
            if (m_charSet->CreateCharSetFont(language.Font1, language.Width1, language.Height1))
                setFont(m_charSet->font());
        }
    }
    UpdateTextLimit();
}

// Reload(), Delete() and ShowCurrentLanguage() do not come here, so showing another text does not
// mark the control as modified.
void CRefEdit::NotifyChanged()
{
    m_bModified = true;
    emit textsChanged(GetDlgCtrlID(this));
}

// Without a selection both ends are the caret, so start == end means a bare caret to the callers.
void CRefEdit::selection(int* start, int* end) const
{
    if (hasSelectedText()) {
        *start = selectionStart();
        *end = selectionEnd();
    } else {
        *start = *end = cursorPosition();
    }
}

void CRefEdit::showModel(int caret)
{
    // setText() leaves the caret at the end, so the caret is placed after it.
    setText(m_model.currentText());
    setCursorPosition(caret);
}

bool CRefEdit::typedAllowed(int length)
{
    if (m_nTextLimit <= 0)
        return true;
    // Selected text counts as replaced: with a limit of 20, 18 characters of which 3 are selected
    // leave room for 5, as 18 - 3 + 5 = 20.
    return text().size() - selectedText().size() + length <= m_nTextLimit;
}

// Drops braces and line breaks, so "a{1}b" goes in as "a1b". The rest is inserted whole or not at
// all: text over the limit is refused, not cut.
void CRefEdit::insertFiltered(const QString& pasted)
{
    QString clean;
    for (QChar c : pasted)
        if (!isBrace(c) && c != u'\n' && c != u'\r')
            clean.append(c);
    if (clean.isEmpty())
        return;
    int start, end;
    selection(&start, &end);
    if (m_model.FindReferenceAtCaret(start, end).index != -1 || !typedAllowed(int(clean.size())))
        return;
    insert(clean);
    NotifyChanged();
}

void CRefEdit::keyPressEvent(QKeyEvent* event)
{
    // Position and text are taken before the key acts; keepOrRevert() needs them to go back.
    int start, end;
    selection(&start, &end);
    const QString before = text();
    if (isBlockedSequence(event))
        return;
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, rect().center(), mapToGlobal(rect().center()));
        contextMenuEvent(&menu);
        return;
    }
    // The line edit's own paste would let braces through, so the clipboard goes through the filter
    // instead.
    if (event->matches(QKeySequence::Paste)) {
        insertFiltered(QGuiApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (m_model.FindReferenceAtCaret(start, end).index != -1)
            return;
        QLineEdit::keyPressEvent(event);
    } else if (event->key() == Qt::Key_Backspace) {
        if (m_model.FindReferenceAtCaret(start, end).index != -1)
            return;
        // Behind a closing brace Backspace would break the reference: in "12{A1}" with the caret
        // at 6, character 5 is the brace.
        if (start == end && start > 0 && before[start - 1] == u'}')
            return;
        QLineEdit::keyPressEvent(event);
    } else if (event->key() == Qt::Key_Delete) {
        // -1 leaves the key to the line edit, -2 refuses it, and 0 or more is a reference that is
        // removed as a whole through the model.
        const RefTextModel::CaretPlace place = m_model.FindReferenceAtCaret(start, end);
        if (place.index == -2)
            return;
        if (place.index >= 0) {
            int caret = start;
            if (m_model.DeleteReference(start, end, &caret)) {
                showModel(caret);
                UpdateTextLimit();
                NotifyChanged();
            }
            return;
        }
        // A caret just before a reference is not inside it, yet Delete would take its opening
        // brace.
        if (start == end && start < before.size() && before[start] == u'{')
            return;
        QLineEdit::keyPressEvent(event);
    } else if (const QString typed = event->text();
               !typed.isEmpty() && typed.front().isPrint() &&
               (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier) {
        // Ctrl alone is not typing, but Ctrl with Alt gets here, because AltGr can arrive as that
        // pair and is how some keyboards type braces.
        if (typed.contains(u'{') || typed.contains(u'}'))
            return;
        if (m_model.FindReferenceAtCaret(start, end).index != -1 || !typedAllowed(int(typed.size())))
            return;
        QLineEdit::keyPressEvent(event);
    } else {
        QLineEdit::keyPressEvent(event);
    }
    keepOrRevert(before, start);
}

void CRefEdit::keepOrRevert(const QString& before, int caret)
{
    // Caret moves and other keys that leave the text alone cause no notification.
    if (text() == before)
        return;
    // Whatever else a key or an input method did: a reference is never changed by halves.
    if (referencesOf(text()) != referencesOf(before)) {
        // Setting the old text fires textChanged again, which puts the model back as well.
        setText(before);
        setCursorPosition(caret);
        return;
    }
    NotifyChanged();
}

void CRefEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X selection: filtered like any other paste.
    if (event->button() == Qt::MiddleButton) {
        // Moving the caret drops any selection, so the paste goes in where the click was and
        // replaces nothing.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        insertFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CRefEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text does not come through keyPressEvent(), so the same comparison is made here.
    const QString before = text();
    const int caret = cursorPosition();
    QLineEdit::inputMethodEvent(event);
    keepOrRevert(before, caret);
}

void CRefEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int position = cursorPositionAt(event->position().toPoint());
    const RefTextModel::CaretPlace place = RefTextModel::locate(text(), position, position);
    // The shown text may hold more brace pairs than the model has references, so the index is
    // checked before slot() is asked.
    if (place.index >= 0 && place.index < m_model.referenceCount()) {
        setCursorPosition(position);
        const RefTextModel::Slot slot = m_model.slot(place.index);
        int caret = position;
        if (m_model.EditReference(slot.type, slot.id, position, position, &caret)) {
            showModel(caret);
            setFocus();
            NotifyChanged();
            UpdateTextLimit();
        }
        // Also left this way when the edit changed nothing, so a double click on a reference does
        // not select a word in it.
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void CRefEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        // The caret goes to the click first, because BuildMenu() enables Properties and Delete by
        // the caret's place.
        setCursorPosition(cursorPositionAt(event->pos()));
        openMenu(event->globalPos());
        return;
    }
    // From the keyboard the pointer moves onto the control; the selection stays, so that
    // an insertion replaces it.
    const QPoint centre = mapToGlobal(rect().center());
    QCursor::setPos(centre);
    openMenu(centre);
}

// The model's limits decide which kinds of reference can be inserted; Properties and Delete need
// the caret in a reference. The menu is only built here, and openMenu() runs it.
std::unique_ptr<QMenu> CRefEdit::BuildMenu()
{
    auto menu = std::make_unique<QMenu>();
    const RefTextLimits& limits = m_model.limits();
    const int position = cursorPosition();
    const bool inReference = RefTextModel::locate(text(), position, position).index >= 0;
    for (const MenuItem& item : kMenu) {
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(loadText(item.textId));
        action->setData(item.command);
        switch (item.command) {
        case CmdInsertAnalog: action->setEnabled(limits.analog); break;
        case CmdInsertDigital: action->setEnabled(limits.digital); break;
        case CmdInsertString: action->setEnabled(limits.string); break;
        case CmdProperties:
        case CmdDelete: action->setEnabled(inReference); break;
        default: break;
        }
    }
    return menu;
}

QAction* CRefEdit::ExecMenu(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }

void CRefEdit::openMenu(const QPoint& globalPos)
{
    std::unique_ptr<QMenu> menu = BuildMenu();
    // The menu runs its own event loop, in which the control may be destroyed; the guarded pointer
    // is then null. The menu must outlive the use of the chosen action, which it owns.
    QPointer<CRefEdit> self(this);
    QAction* chosen = ExecMenu(*menu, globalPos);
    if (chosen && self && chosen->isEnabled())
        OnCommand(chosen->data().toInt());
}

// Each model call gets the selection and may move caret, which showModel() then applies. A call
// that reports no change leaves the control untouched.
void CRefEdit::OnCommand(int command)
{
    int start, end;
    selection(&start, &end);
    int caret = start;
    bool changed = false;
    switch (command) {
    case CmdInsertAnalog: changed = m_model.InsertReference('A', start, end, &caret); break;
    case CmdInsertDigital: changed = m_model.InsertReference('D', start, end, &caret); break;
    case CmdInsertString: changed = m_model.InsertReference('S', start, end, &caret); break;
    case CmdDelete: changed = m_model.DeleteReference(start, end, &caret); break;
    case CmdProperties: {
        const RefTextModel::CaretPlace place = RefTextModel::locate(text(), start, end);
        if (place.index >= 0 && place.index < m_model.referenceCount()) {
            const RefTextModel::Slot slot = m_model.slot(place.index);
            changed = m_model.EditReference(slot.type, slot.id, start, end, &caret);
        }
        break;
    }
    case CmdCharTable: {
        // The chosen characters come back over the clipboard, so they meet the same filter and
        // limit as a paste.
        CPageCharTable table(m_model.document(), this);
        table.m_bCopyOnOk = 1;
        if (table.DoModal() == QDialog::Accepted)
            insertFiltered(QGuiApplication::clipboard()->text());
        NotifyChanged();
        return;
    }
    default: return;
    }
    if (!changed)
        return;
    showModel(caret);
    setFocus();
    UpdateTextLimit();
    NotifyChanged();
}
