#pragma once
// The texts of one error or status message in all 32 languages together with the objects
// they show live values of. In memory a reference is the object's name in braces; the
// n-th brace pair of every language belongs to reference slot n, so inserting or
// removing a reference changes all languages alike. Stored, the name becomes a
// placeholder ("#A", "#D", "#S", "#?") and the slots become VMIBLIST rows of the text id.
// No widgets: CRefEdit shows one language of it and turns keys into these calls.
//
//     RefTextModel refs;
//     refs.Bind(doc);                       // kind 2 or 3 from the document's object type
//     refs.Load(message.TextID);
//     ... refs.EditReference('A', -1, selStart, selEnd, &caret) ...
//     const int rc = refs.Store(message.TextID);   // 0 with references, -1 without, -2 failed
#include "CUpdateUseCount.h"

#include <QString>

#include <array>

class CDaoUserRecordset;
class CDeviceDll;
class CVisuDoc;

// What the target panel allows a message text.
struct RefTextLimits {
    int referenceLimit = 10;  // the device's number of references of the text kind
    int family = 0;           // 3 VISU
    int textSize[2] = {0, 0}; // columns and lines of a message text
    bool analog = true;       // the panel has an analog, digital, string area
    bool digital = true;
    bool string = true;
};
// The limits of a device for text kind 2 (error) or 3 (status); the defaults without one.
RefTextLimits refTextLimitsOf(const CDeviceDll* device, int kind);

class RefTextModel {
public:
    static constexpr int Languages = 32;
    static constexpr int Slots = 10;
    static constexpr unsigned TextDeleteAnalog = 51775;
    static constexpr unsigned TextDeleteDigital = 51776;
    static constexpr unsigned TextDeleteString = 51777;
    static constexpr unsigned TextSelectionAcrossReference = 51778;
    static constexpr unsigned TextTooManyReferences = 61801;
    static constexpr unsigned TextBraceInName = 61802;

    struct Slot {
        char type = 0;
        qint32 id = 0;
    };

    // Where a selection [start, end) lies among the references of a text.
    struct CaretPlace {
        int index = -1;      // the reference the selection is inside; -1 outside; -2 across a brace
        int bracePos = -1;   // position of that reference's "{"
        int before = 0;      // references closed before the selection end
    };
    static CaretPlace locate(const QString& text, int start, int end);
    // The placeholder of a type letter, without braces.
    static QString placeholder(char type);
    // The text with the n-th brace pair (and its content) removed; *bracePos gets where it
    // stood (-1 when the text has no n-th pair, which leaves it unchanged).
    static QString removeReferenceText(const QString& text, int n, int* bracePos = nullptr);
    // The n-th brace pair's content replaced by name; appended in braces at the end when the
    // text has fewer pairs.
    static QString replaceReferenceText(const QString& text, int n, const QString& name);
    // A new pair inserted before the n-th one; appended at the end when there are fewer.
    static QString insertReferenceText(const QString& text, int n, const QString& name);

    RefTextModel() = default;
    RefTextModel(const RefTextModel&) = delete;
    RefTextModel& operator=(const RefTextModel&) = delete;

    // Keeps the document, binds the use counts, takes the text kind from the document's
    // current object type and the limits from its device.
    void Bind(CVisuDoc* document);
    void setLimits(const RefTextLimits& limits) { m_limits = limits; }
    const RefTextLimits& limits() const { return m_limits; }
    // The device's limit, never above the ten slots.
    int referenceLimit() const;
    int textKind() const { return m_nKind; }
    CVisuDoc* document() const { return m_pDoc; }
    CUpdateUseCount& uses() { return m_uses; }

    // 0; texts and references of the id (an id of 0 or less: empty texts, no references).
    int Load(qint32 textId);
    // Writes references and texts under the id in one transaction, the use counts
    // included: 0 with at least one reference, -1 without, -2 when nothing could be
    // written (what was stored stays as it was).
    int Store(qint32 textId);
    // Releases the referenced objects and removes references and texts, in one
    // transaction: 0 (also for an id of 0 or less), -1 when something could not be deleted.
    int Delete(qint32 textId);

    // The characters a text may hold: 80 on a VISU panel once it has a reference, else
    // columns times lines of the panel's message text.
    int TextLimit() const;

    // The language shown (0..31) and its text.
    int currentLanguage() const { return m_nLanguage; }
    void setCurrentLanguage(int language);
    const QString& text(int language) const { return m_texts[std::size_t(language)]; }
    const QString& currentText() const { return text(m_nLanguage); }
    // The edit's text becomes the current language's text.
    void setCurrentText(const QString& text) { m_texts[std::size_t(m_nLanguage)] = text; }
    void setText(int language, const QString& text) { m_texts[std::size_t(language)] = text; }

    int referenceCount() const { return m_nCount; }
    Slot slot(int n) const { return m_slots[std::size_t(n)]; }

    // The reference around the selection of the current text; shows 51778 when the
    // selection holds a brace (-2).
    CaretPlace FindReferenceAtCaret(int start, int end) const;
    // Opens the object sheet for a new reference (id -1) or the one at the selection, and
    // writes the object chosen into every language. True when the texts changed; *caret
    // gets the new caret position of the current text.
    bool EditReference(char type, qint32 id, int start, int end, int* caret);
    // EditReference for a new reference, when the selection is outside every reference.
    bool InsertReference(char type, int start, int end, int* caret);
    // Places an object chosen for a new reference (index -1) or for reference index:
    // refused with a message when the slots are full or the name holds a brace. True when
    // placed.
    bool PlaceReference(int index, char type, qint32 objectId, const QString& name, int start, int end,
                        int* caret);
    // Asks, then removes the reference at the selection from every language. True when removed.
    bool DeleteReference(int start, int end, int* caret);

private:
    bool confirmDelete(const Slot& slot, const QString& shownName) const;
    int readTexts(qint32 textId);
    CDaoUserRecordset* textTable() const;
    CDaoUserRecordset* referenceTable() const;
    int storeRows(qint32 textId, std::array<qint32, Slots>& recordIds);
    int deleteRows(qint32 textId);

    CVisuDoc* m_pDoc = nullptr;
    int m_nLanguage = 0;
    int m_nKind = 0;
    RefTextLimits m_limits;
    qint32 m_nTextId = 0;
    int m_nCount = 0;
    std::array<Slot, Slots> m_slots{};
    // The VMIBLIST row each slot position was read from or written to; 0 none.
    std::array<qint32, Slots> m_recordIds{};
    std::array<QString, Languages> m_texts;
    CUpdateUseCount m_uses;
};
