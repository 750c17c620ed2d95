/*
 * Edits the texts of all languages and the reference slots in step. The string functions find a
 * reference by counting opening braces; the member functions apply them to each language and shift
 * the slot array the same way. A selection is first located among the braces, then EditReference
 * opens the object sheet and hands its result to PlaceReference, while DeleteReference asks before
 * it removes. Use count changes gather in m_uses, which Store and Delete commit. Bind comes first,
 * as editing through the sheet needs the document.
 */
#include "RefTextModel.h"

#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProgramGlobals.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <algorithm>

namespace {

constexpr QChar Open = u'{';
constexpr QChar Close = u'}';
constexpr int ObjectSheetWidth = 20;

// Position of the n-th "{" (counting from 0); -1 when the text has fewer.
int nthOpen(const QString& text, int n)
{
    int seen = 0;
    // seen advances only on an opening brace, because the right side is skipped for other
    // characters. In "a{x}b{y}" n = 1 gives position 5.
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == Open && seen++ == n)
            return i;
    return -1;
}

QString braced(const QString& name) { return Open + name + Close; }

void plainBox(unsigned textId, const FormatArg& insert = {})
{
    userPrompts().messageBox(applicationTitle(), formatMessage(loadText(textId), {insert}),
                             MessageBox::Ok | MessageBox::IconWarning);
}

}  // namespace

RefTextLimits refTextLimitsOf(const CDeviceDll* device, int kind)
{
    RefTextLimits limits;
    if (!device)
        return limits;
    // Any other kind keeps the default limit of 10 references but still takes the remaining limits
    // from the device.
    if (kind == 2)
        limits.referenceLimit = device->GetDescInt744();
    else if (kind == 3)
        limits.referenceLimit = device->GetDescInt768();
    limits.family = device->GetDeviceType();
    device->GetDescPair748(limits.textSize);
    limits.analog = device->GetDescInt980() != 0;
    limits.digital = device->GetDescInt984() != 0;
    limits.string = device->GetDescInt988() != 0;
    return limits;
}

// ---- Text functions

RefTextModel::CaretPlace RefTextModel::locate(const QString& text, int start, int end)
{
    CaretPlace place;
    if (text.isEmpty())
        return place;
    start = std::clamp(start, 0, int(text.size()));
    end = std::clamp(end, start, int(text.size()));
    // Only the text before the selection end is scanned. In "a{x}b" a caret at 2 gives index 0 and
    // bracePos 1; a caret at 4 gives index -1 and before 1; a selection from 0 to 2 holds the
    // brace and gives -2.
    int opens = 0;
    int lastOpen = -1;
    QChar last;
    for (int i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == Open) {
            if (i >= start) {
                place.index = -2;
                return place;
            }
            lastOpen = i;
            ++opens;
            last = c;
        } else if (c == Close) {
            if (i >= start) {
                place.index = -2;
                return place;
            }
            ++place.before;
            last = c;
        }
    }
    // The selection is inside a reference exactly when the last brace before it is an opening one.
    if (last == Open) {
        place.index = opens - 1;
        place.bracePos = lastOpen;
    }
    return place;
}

QString RefTextModel::placeholder(char type)
{
    switch (type) {
    case 'A': return QStringLiteral("#A");
    case 'D': return QStringLiteral("#D");
    case 'S': return QStringLiteral("#S");
    default: return QStringLiteral("#?");
    }
}

QString RefTextModel::removeReferenceText(const QString& text, int n, int* bracePos)
{
    const int open = nthOpen(text, n);
    if (bracePos)
        *bracePos = open;
    if (open < 0)
        return text;
    // Without a closing brace everything from the opening one to the end of the text is removed.
    const int close = text.indexOf(Close, open);
    return text.left(open) + (close < 0 ? QString() : text.mid(close + 1));
}

QString RefTextModel::replaceReferenceText(const QString& text, int n, const QString& name)
{
    const int open = nthOpen(text, n);
    if (open < 0)
        return text + braced(name);
    const int close = text.indexOf(Close, open);
    return text.left(open) + braced(name) + (close < 0 ? QString() : text.mid(close + 1));
}

QString RefTextModel::insertReferenceText(const QString& text, int n, const QString& name)
{
    const int open = nthOpen(text, n);
    if (open < 0)
        return text + braced(name);
    // The old n-th pair moves back by one: "a{x}" with n = 0 and the name y becomes "a{y}{x}".
    return text.left(open) + braced(name) + text.mid(open);
}

// ---- Binding

void RefTextModel::Bind(CVisuDoc* document)
{
    m_pDoc = document;
    // Reset first, so that limits of an earlier device do not remain when the new document has no
    // device or another object type.
    m_limits = RefTextLimits();
    m_uses.Begin(document);
    m_nKind = document ? document->currentObjectType() : 0;
    if (document && (m_nKind == 2 || m_nKind == 3))
        m_limits = refTextLimitsOf(document->currentDevice(), m_nKind);
}

// The upper bound keeps indexes within m_slots whatever the device reports; a negative value
// becomes 0, which refuses all new references.
int RefTextModel::referenceLimit() const { return std::clamp(m_limits.referenceLimit, 0, int(Slots)); }

int RefTextModel::TextLimit() const
{
    if (m_nCount > 0 && m_limits.family == 3)
        return 80;
    return m_limits.textSize[0] * m_limits.textSize[1];
}

// The clamp keeps the language a valid index into m_texts.
void RefTextModel::setCurrentLanguage(int language) { m_nLanguage = std::clamp(language, 0, Languages - 1); }

// ---- Editing

RefTextModel::CaretPlace RefTextModel::FindReferenceAtCaret(int start, int end) const
{
    const CaretPlace place = locate(currentText(), start, end);
    if (place.index == -2)
        plainBox(TextSelectionAcrossReference);
    return place;
}

bool RefTextModel::InsertReference(char type, int start, int end, int* caret)
{
    // Refuses a caret inside a reference silently; a selection across a brace has already been
    // told by FindReferenceAtCaret.
    if (FindReferenceAtCaret(start, end).index != -1)
        return false;
    return EditReference(type, -1, start, end, caret);
}

bool RefTextModel::EditReference(char type, qint32 id, int start, int end, int* caret)
{
    if (!m_pDoc)
        return false;
    const bool isNew = id == -1;
    const CaretPlace place = locate(currentText(), start, end);
    // A new reference needs a selection outside all pairs, an existing one a selection inside its
    // pair. No message is shown here.
    if (isNew ? place.index != -1 : place.index < 0)
        return false;
    // Full slots are told before the sheet opens, so no object is made in vain.
    if (isNew && m_nCount >= referenceLimit()) {
        plainBox(TextTooManyReferences, referenceLimit());
        return false;
    }
    qint32 offered = id;
    if (isNew) {
        // Any listed object of the kind serves as the sheet's start; 0 makes a new one.
        offered = 0;
        // The search starts at entry 1 and stops at the first positive id; when the list cannot be
        // read or has none, offered stays 0.
        CNameList* list = m_pDoc->GetNameListForType(type);
        if (list && list->GetList() == 0)
            for (int i = 1; i < list->GetCount() && offered == 0; ++i)
                if (list->GetID(i) > 0)
                    offered = qint32(list->GetID(i));
    }
    const QString noName;
    const int result = m_pDoc->EditObject(type, offered, &noName, 0, ObjectSheetWidth);
    // The sheet's result is the id of the chosen object; 0 or less leaves texts and slots as they
    // were.
    if (result <= 0)
        return false;
    QString name;
    m_pDoc->GetObjectName(name, type, result);
    // The slot to change follows from the selection, not from id, since several slots may show the
    // same object.
    return PlaceReference(isNew ? -1 : place.index, type, result, name, start, end, caret);
}

bool RefTextModel::PlaceReference(int index, char type, qint32 objectId, const QString& name, int start, int end,
                                  int* caret)
{
    // A brace in the name would shift the brace pairs of every language against the slots.
    if (name.contains(Open) || name.contains(Close)) {
        plainBox(TextBraceInName, name);
        return false;
    }
    const QString current = currentText();
    start = std::clamp(start, 0, int(current.size()));
    end = std::clamp(end, start, int(current.size()));
    if (index < 0) {
        // Tested again because PlaceReference can also be called without EditReference.
        if (m_nCount >= referenceLimit()) {
            plainBox(TextTooManyReferences, referenceLimit());
            return false;
        }
        const CaretPlace place = locate(current, start, end);
        if (place.index != -1)
            return false;
        // The number of pairs closed before the selection is the new slot's index. With the caret
        // between the pairs of "{a}{b}" k is 1, so the other languages get the new pair before
        // their second one.
        const int k = place.before;
        // The old id of 0 stands for no former object.
        m_uses.ReplaceUse(qint16(type), 0, objectId);
        for (int language = 0; language < Languages; ++language) {
            QString& text = m_texts[std::size_t(language)];
            // Other languages get the pair at the same position among their references.
            text = language == m_nLanguage ? current.left(start) + braced(name) + current.mid(end)
                                           : insertReferenceText(text, k, name);
        }
        // Moves from the back, so that no slot is overwritten before it is copied. m_recordIds is
        // not shifted: its ids belong to positions, and storeRows rewrites each row with the slot
        // now at its position.
        for (int n = m_nCount; n > k; --n)
            m_slots[std::size_t(n)] = m_slots[std::size_t(n - 1)];
        m_slots[std::size_t(k)] = {type, objectId};
        ++m_nCount;
    } else {
        if (index >= m_nCount)
            return false;
        Slot& slot = m_slots[std::size_t(index)];
        // Must run before the slot is overwritten, as it needs the old type and id; the new object
        // may be of another type.
        m_uses.ReplaceUse(qint16(slot.type), slot.id, objectId, qint16(type));
        for (QString& text : m_texts)
            text = replaceReferenceText(text, index, name);
        slot = {type, objectId};
    }
    // After an insertion the caret stands directly before the new opening brace.
    if (caret)
        *caret = start;
    return true;
}

bool RefTextModel::confirmDelete(const Slot& slot, const QString& shownName) const
{
    unsigned textId = 0;
    switch (slot.type) {
    case 'A': textId = TextDeleteAnalog; break;
    case 'D': textId = TextDeleteDigital; break;
    case 'S': textId = TextDeleteString; break;
    // A slot of any other type is removed without asking.
    default: return true;
    }
    return DisplayUserMessage(textId, CaptionWarning, MessageBox::YesNo | MessageBox::IconWarning, shownName) ==
           Answer::Yes;
}

bool RefTextModel::DeleteReference(int start, int end, int* caret)
{
    const CaretPlace place = FindReferenceAtCaret(start, end);
    // A brace pair typed by hand beyond the counted references has no slot and is not removed
    // here.
    if (place.index < 0 || place.index >= m_nCount)
        return false;
    const int n = place.index;
    const QString& current = currentText();
    const int close = current.indexOf(Close, place.bracePos);
    // Copied before the texts change, for the question. In "a{xy}b" the braces are at 1 and 4,
    // giving a length of 2; a length of -1 takes the rest of an unclosed text.
    const QString shown = current.mid(place.bracePos + 1, close < 0 ? -1 : close - place.bracePos - 1);
    const Slot slot = m_slots[std::size_t(n)];
    if (!confirmDelete(slot, shown))
        return false;
    for (QString& text : m_texts)
        text = removeReferenceText(text, n);
    m_uses.RemoveUse(qint16(slot.type), slot.id);
    for (int i = n; i + 1 < m_nCount; ++i)
        m_slots[std::size_t(i)] = m_slots[std::size_t(i + 1)];
    --m_nCount;
    // The record id at this position stays in m_recordIds, where storeRows finds it and deletes
    // the surplus row.
    m_slots[std::size_t(m_nCount)] = Slot();
    if (caret)
        *caret = place.bracePos;
    return true;
}
