/*
 * Fills combo boxes whose entries carry the value to store as item data, and reads or selects
 * entries by that value. A typical fill clears the combo, adds the offered entries through
 * addEntry, which notes where the wanted value landed, and makes that index current through
 * finish. A mask or the active document's device can leave entries out, so a stored value may have
 * no entry; the combo then usually shows no selection.
 */
#include "TypedCombos.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "SharedVocabulary.h"

#include <array>

namespace {

// Null when no document is active or the active one is not a CVisuDoc. The fills treat that like a
// device without the optional features.
CDeviceDll* activeDocumentDevice()
{
    auto* doc = dynamic_cast<CVisuDoc*>(appContext().activeDocument);
    return doc ? doc->currentDevice() : nullptr;
}

// Adds the entry and, when it holds the wanted value, selects it.
void addEntry(QComboBox* combo, const QString& text, int value, int wanted, int* selected)
{
    combo->addItem(text, value);
    // The first match wins: once selected is 0 or more, a later entry with the same value does not
    // move it.
    if (value == wanted && *selected < 0)
        *selected = combo->count() - 1;
}

int finish(QComboBox* combo, int selected)
{
    // Needed for -1 too: QComboBox makes the first entry added to an empty box current, so without
    // this call an unknown value would look like a choice of entry 0.
    combo->setCurrentIndex(selected);
    return selected;
}

}  // namespace

int GetSelectedItemData(const QComboBox* combo)
{
    const int index = combo->currentIndex();
    return index < 0 ? -1 : combo->itemData(index).toInt();
}

// Unlike the fills, a value that is not found leaves the current selection as it was.
int SelectByItemData(QComboBox* combo, int value)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toInt() == value) {
            combo->setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

int FillStringTableCombo(QComboBox* combo, int value)
{
    combo->clear();
    int selected = -1;
    for (int v = 0; v <= 5; ++v)
        addEntry(combo, loadText(51451u + unsigned(v)), v, value, &selected);
    return finish(combo, selected);
}

int FillDeviceOptionCombo(QComboBox* combo, int value)
{
    combo->clear();
    CDeviceDll* device = activeDocumentDevice();
    int selected = -1;
    // 4 and 11 each depend on their own device field, and without a device both are left out. A
    // stored 4 is then not selected and the answer is -1.
    for (int v : {1, 2, 3, 4, 11}) {
        if (v == 4 && !(device && device->GetDescInt648() != 0))
            continue;
        if (v == 11 && !(device && device->GetDescInt644() != 0))
            continue;
        addEntry(combo, loadText(51400u + unsigned(v)), v, value, &selected);
    }
    return finish(combo, selected);
}

int FillMaskedStringCombo(QComboBox* combo, int mask, int value)
{
    combo->clear();
    int selected = -1;
    for (int v = 0; v <= 6; ++v) {
        // Mask 5 has bits 0 and 2 set, so it offers the values 0 and 2 with the texts 32976 and
        // 32978.
        if (mask & (1 << v))
            addEntry(combo, loadText(32976u + unsigned(v)), v, value, &selected);
    }
    return finish(combo, selected);
}

int CFieldDispTypeCombo::Fill(int code, int mask)
{
    clear();
    int selected = -1;
    for (const sTypeEntry* e : g_TypeEntriesForMask(c_aFieldDispTypes, mask))
        addEntry(this, loadText(unsigned(e->stringId)), e->code, code, &selected);
    return finish(this, selected);
}

int CFieldTypeCombo::Fill(int letter, int mask)
{
    clear();
    int selected = -1;
    for (const sTypeEntry* e : g_TypeEntriesForMask(c_aFieldTypes, mask))
        addEntry(this, loadText(unsigned(e->stringId)), e->code, letter, &selected);
    // A sole entry is selected even when its code is not the given letter, so read the selection
    // back instead of assuming the letter.
    if (count() == 1) {
        setCurrentIndex(0);
        setEnabled(false);
        return 0;
    }
    // Also enables the combo again after an earlier fill with a single entry had disabled it.
    setEnabled(count() > 0);
    return finish(this, selected);
}

int CMibTypeCombo::Fill(int letter, int mask)
{
    clear();
    CDeviceDll* device = activeDocumentDevice();
    int selected = -1;
    for (const sTypeEntry* e : g_TypeEntriesForMask(c_aMibTypes, mask)) {
        // Only these three codes ask the device; entries with other codes that pass the mask are
        // added without one.
        const bool supported = (e->code == 'A')   ? device && device->GetDescInt980() != 0
                               : (e->code == 'D') ? device && device->GetDescInt984() != 0
                               : (e->code == 'S') ? device && device->GetDescInt988() != 0
                                                  : true;
        if (supported)
            addEntry(this, loadText(unsigned(e->stringId)), e->code, letter, &selected);
    }
    return finish(this, selected);
}

int CMibTypeCombo::GetTypeMask() const
{
    // Without a selection the item data is -1, which ends in the default branch.
    switch (GetSelectedItemData(this)) {
    case 'A': return 7;
    case 'D': return 4;
    case 'S': return 32;
    default: return 0;
    }
}

int CMibTypeCombo::GetTypeCode() const
{
    switch (GetSelectedItemData(this)) {
    case 'A': return 1;
    case 'D': return 3;
    case 'S': return 6;
    default: return 0;
    }
}

// Only stores the source; the entries change at the next Fill. The document is kept as a plain
// pointer, so it must still exist at that time.
void CTypeLetterCombo::SetSource(CVisuDoc* document, const QString& letters, QChar defaultLetter)
{
    m_document = document;
    m_letters = letters;
    m_default = defaultLetter;
}

void CTypeLetterCombo::Fill(QChar letter, bool keep)
{
    if (keep && letter == m_current)
        return;
    m_current = letter.isNull() ? m_default : letter;
    // Clearing and adding would otherwise emit index changes, and connected slots would take the
    // refill for a choice of the user.
    const QSignalBlocker quiet(this);
    clear();
    int selected = -1;
    for (QChar c : m_letters) {
        QString name;
        if (m_document)
            m_document->GetTypeName(name, c.unicode());
        // Without a document, or when it has no name for the letter, the letter itself is shown.
        addEntry(this, name.isEmpty() ? QString(c) : name, c.unicode(), m_current.unicode(), &selected);
    }
    // A letter outside m_letters gives -1 here, yet currentLetter() still answers it.
    setCurrentIndex(selected);
}

int CStringListCombo::Fill(const QStringList& strings, const QString& text)
{
    clear();
    int selected = -1;
    for (const QString& s : strings) {
        // These entries have no item data, so GetSelectedItemData would give 0 for a selected one;
        // use the current text or index.
        addItem(s);
        if (selected < 0 && s == text)
            selected = count() - 1;
    }
    setCurrentIndex(selected);
    return 0;
}

int CNumberCombo::Fill(bool longTable, int size, int minimum)
{
    static constexpr std::array<int, 8> sizes{8, 16, 24, 32, 40, 48, 56, 64};
    clear();
    int selected = -1;
    for (int i = 0; i < (longTable ? 8 : 4); ++i) {
        if (sizes[std::size_t(i)] >= minimum)
            addEntry(this, QString::number(sizes[std::size_t(i)]), sizes[std::size_t(i)], size, &selected);
    }
    // With the short table, minimum 16 and size 40, the entries are 16, 24 and 32; 40 is missing,
    // so 16 is selected. A minimum of 40 leaves the short table empty and the answer is -1.
    if (selected < 0 && count() > 0)
        selected = 0;
    return finish(this, selected);
}
