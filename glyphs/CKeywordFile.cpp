/*
 * Reads and rewrites keyword files under the control of a caller's table, which lists sections and
 * their keys with a value kind, a destination and a state. ReadKeywordConfig takes its text from
 * the file, from a kept text that successive calls work through, or from the indexed copy, and
 * convertValue stores each value found. WriteKeywordConfig loads the present file,
 * MergeKeywordText works the table's values into it, and the result replaces the file as a whole.
 * Both directions record their progress in the entries' states, so a table comes back changed.
 */
#include "CKeywordFile.h"

#include "KeywordFileName.h"
#include "WriteKeywordLine.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

using namespace KeywordKind;

KeywordLine emptyLine()
{
    KeywordLine line;
    line.kind = KeywordLine::Empty;
    return line;
}

// A null or empty key closes a table. The loops over a table rely on this mark, so every table
// needs it.
bool isEnd(const sKeywordEntry& e) { return !e.key || !*e.key; }

// Only the ASCII letters are folded; other bytes must match exactly.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Names compare without regard to case and must have the same length.
bool sameName(QByteArrayView a, const char* b)
{
    const QByteArrayView bv(b);
    if (a.size() != bv.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(bv[i]))
            return false;
    return true;
}

// Has to fold as BeginIndexedRead does, since its result is looked up among the names stored
// there.
QByteArray upperName(const char* name)
{
    QByteArray out(name);
    for (char& c : out)
        c = upper(c);
    return out;
}

// The two groups differ when a text is absent. Optional: a read empties the destination and a
// write removes the key. Required: a read puts "?" into a destination without a value and a write
// leaves the key with an empty value.
bool isOptionalText(std::uint8_t kind) { return kind == OptionalText || kind == OptionalText2; }
bool isRequiredText(std::uint8_t kind) { return kind == Text || kind == Text2; }

// Decimal digits with an optional sign; saturates far beyond every target type.
bool parseDecimal(QByteArrayView text, bool allowSign, std::int64_t* out)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (allowSign && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    // A sign without digits is no number.
    if (i >= text.size())
        return false;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        // Past 2^40 further digits are checked but no longer added. The value then cannot overflow
        // 64 bits and is still far too large for a 32-bit target, so storeInteger refuses it.
        if (value < (std::int64_t(1) << 40))
            value = value * 10 + (c - '0');
    }
    *out = negative ? -value : value;
    return true;
}

bool parseHex(QByteArrayView text, std::int64_t* out)
{
    // The prefix is optional: "0x1F" and "1F" both give 31. A bare "0x" keeps its x and fails as a
    // bad digit.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = text.sliced(2);
    if (text.isEmpty())
        return false;
    std::int64_t value = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        if (value < (std::int64_t(1) << 40))
            value = value * 16 + d;
    }
    *out = value;
    return true;
}

// The number at the start of the text, 0 when there is none (no format check).
double parseDouble(QByteArrayView text)
{
    qsizetype i = 0;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    const char* begin = text.data() + i;
    std::from_chars(begin, text.data() + text.size(), value);
    return value;
}

// Tries the range pairs in order. Returns the fault code and whether to store the value.
template <class T>
int checkRanges(const void* extra, T value, bool* store)
{
    *store = true;
    // No list means no limits beyond those of the type.
    if (!extra)
        return 0;
    const auto* range = static_cast<const sKeywordRange<T>*>(extra);
    if (range->high < range->low) {
        *store = false;  // an empty list: nothing is stored, and that is no fault
        return 0;
    }
    int code = 0;
    // The list ends at the first pair whose high is below its low. One fitting pair is enough;
    // otherwise the last pair decides the code. For 1..5 and 10..20 the value 7 is above the first
    // and below the second, so ReadBelowRange is returned.
    for (; !(range->high < range->low); ++range) {
        if (value > range->high)
            code = CKeywordFile::ReadAboveRange;
        else if (value < range->low)
            code = CKeywordFile::ReadBelowRange;
        else
            return 0;
    }
    *store = false;
    return code;
}

// A number outside its type is refused as out of range rather than stored wrapped.
template <class T>
int storeInteger(const sKeywordEntry& entry, std::int64_t value)
{
    // Compared at 64 bits before the cast: 300 for a byte would otherwise pass as 44.
    if (value > std::int64_t(std::numeric_limits<T>::max()))
        return CKeywordFile::ReadAboveRange;
    if (value < std::int64_t(std::numeric_limits<T>::min()))
        return CKeywordFile::ReadBelowRange;
    bool store = true;
    const int code = checkRanges<T>(entry.extra, T(value), &store);
    if (store && entry.destination)
        *static_cast<T*>(entry.destination) = T(value);
    return code;
}

// Cuts a text to its capacity; code 8 when it had to be cut.
int cutToCapacity(const void* extra, QByteArray* text)
{
    if (!extra)
        return 0;
    // The sign of the capacity is ignored and one place is held back: capacity 8 keeps at most 7
    // bytes. 0 means no limit. The callers store the shortened text even though a fault code is
    // returned.
    const std::int32_t capacity = std::abs(*static_cast<const std::int32_t*>(extra));
    if (capacity > 0 && text->size() >= capacity) {
        text->truncate(capacity - 1);
        return CKeywordFile::ReadTooLong;
    }
    return 0;
}

const char* const SwitchOn[] = {"1", "ON", "YES", "TRUE", "HIGH"};
const char* const SwitchOff[] = {"0", "OFF", "NO", "FALSE", "LOW"};

// Converts by the entry's kind and returns 0 or a fault code. The kind alone fixes the type
// written through the untyped destination, so the two must agree in the table. A null destination
// still has its value checked, but nothing is stored.
int convertValue(const sKeywordEntry& entry, const QByteArray& value)
{
    std::int64_t number = 0;
    switch (entry.kind) {
    case Switch:
    case Switch2: {
        int result = -1;
        for (const char* word : SwitchOn)
            if (sameName(value, word))
                result = 1;
        for (const char* word : SwitchOff)
            if (sameName(value, word))
                result = 0;
        if (result < 0)
            return CKeywordFile::ReadSyntax;
        if (entry.destination)
            *static_cast<std::int32_t*>(entry.destination) = result;
        return 0;
    }
    case Int:
    case Long:
        if (!parseDecimal(value, true, &number))
            return CKeywordFile::ReadSyntax;
        return storeInteger<std::int32_t>(entry, number);
    // The unsigned kinds take no sign, so "+5" is a syntax fault here while Int accepts it.
    case Byte:
        if (!parseDecimal(value, false, &number))
            return CKeywordFile::ReadSyntax;
        return storeInteger<std::uint8_t>(entry, number);
    case ByteHex:
        if (!parseHex(value, &number))
            return CKeywordFile::ReadSyntax;
        return storeInteger<std::uint8_t>(entry, number);
    case Word:
        if (!parseDecimal(value, false, &number))
            return CKeywordFile::ReadSyntax;
        return storeInteger<std::uint16_t>(entry, number);
    case WordHex:
        if (!parseHex(value, &number))
            return CKeywordFile::ReadSyntax;
        return storeInteger<std::uint16_t>(entry, number);
    // Only the first byte counts; what follows it is ignored.
    case Char: {
        if (value.isEmpty())
            return CKeywordFile::ReadSyntax;
        bool store = true;
        const int code = checkRanges<std::uint8_t>(entry.extra, std::uint8_t(value[0]), &store);
        if (store && entry.destination)
            *static_cast<char*>(entry.destination) = value[0];
        return code;
    }
    // There is no syntax fault for this kind: a text without a number becomes 0, which then goes
    // through the range check.
    case Double: {
        const double d = parseDouble(value);
        bool store = true;
        const int code = checkRanges<double>(entry.extra, d, &store);
        if (store && entry.destination)
            *static_cast<double*>(entry.destination) = d;
        return code;
    }
    case Buffer: {
        QByteArray text = value;
        const int code = cutToCapacity(entry.extra, &text);
        if (entry.destination)
            *static_cast<QByteArray*>(entry.destination) = text;
        return code;
    }
    case Text:
    case Text2:
    case OptionalText:
    case OptionalText2: {
        // Texts go into an optional, so that an absent key can be told from an empty value; Buffer
        // writes a plain byte array.
        QByteArray text = value;
        const int code = cutToCapacity(entry.extra, &text);
        if (entry.destination)
            *static_cast<std::optional<QByteArray>*>(entry.destination) = text;
        return code;
    }
    case Choice:
    case Choice2:
    case ByteChoice: {
        // The first choice with this name wins. A null list, or one without the name, gives
        // ReadBadChoice and leaves the destination as it was.
        for (const auto* c = static_cast<const sKeywordChoice*>(entry.extra); c && c->name; ++c) {
            if (!sameName(value, c->name))
                continue;
            if (entry.destination) {
                if (entry.kind == ByteChoice)
                    *static_cast<std::uint8_t*>(entry.destination) = std::uint8_t(c->value);
                else
                    *static_cast<std::int32_t*>(entry.destination) = c->value;
            }
            return 0;
        }
        return CKeywordFile::ReadBadChoice;
    }
    default:
        return 0;
    }
}

// In these two sections a key that the table does not list is passed over; in the table's other
// sections it is a fault.
bool isSkippedUnknownSection(QByteArrayView section)
{
    return sameName(section, "GLOBAL") || sameName(section, "INFO");
}

// Tells a kept read whether a header still belongs to this table. A section in state Skip counts
// as not listed.
bool tableHasSection(const sKeywordEntry* table, QByteArrayView section)
{
    for (const sKeywordEntry* e = table; !isEnd(*e); ++e)
        if (e->kind == Section && e->state != KeywordState::Skip && sameName(section, e->key))
            return true;
    return false;
}

void clearFoundFlag(const sKeywordEntry& section)
{
    if (section.destination)
        *static_cast<std::int32_t*>(section.destination) = 0;
}

}  // namespace

CKeywordFile::CKeywordFile() = default;

// Loads the text once and notes where each section first begins. Until EndIndexedRead, a read that
// neither opens nor continues a kept text uses this copy: it ignores its path argument and does
// not see later changes on disk.
int CKeywordFile::BeginIndexedRead(const QString& path, const QString& extName)
{
    // Dropped first, so a file that fails to open leaves no index of an earlier one in force.
    EndIndexedRead();
    QFile file(KeywordFileName(path, extName));
    if (!file.open(QIODevice::ReadOnly))
        return ReadCannotOpen;
    if (file.size() > MaxFileSize)
        return ReadTooLarge;
    m_indexedText = normalizeLineEnds(file.readAll());
    KeywordTokenizer tokenizer(m_indexedText, m_maxValueLength);
    for (KeywordLine l = tokenizer.next(); l.kind != KeywordLine::End; l = tokenizer.next()) {
        // A read from the top stops here: nothing after it is ever read.
        if (l.kind == KeywordLine::TooLong) {
            m_stop = {l.start, l.line};
            m_hasStop = true;
            break;
        }
        if (l.kind == KeywordLine::Section) {
            QByteArray name = l.section;
            for (char& c : name)
                c = upper(c);
            // A read from the top meets the first header first, so a later one of the same name
            // must not replace its position.
            if (!m_firstHeader.contains(name))
                m_firstHeader.insert(name, {l.start, l.line});
        }
    }
    m_indexed = true;
    return ReadOk;
}

void CKeywordFile::EndIndexedRead()
{
    m_indexed = false;
    m_indexedText.clear();
    m_firstHeader.clear();
    m_hasStop = false;
}

void CKeywordFile::closeKept()
{
    m_keptOpen = false;
    m_keptText.clear();
    m_keptPosition = 0;
    m_keptLine = 1;
    m_keptSection.clear();
}

// Fills the destinations of the table's keys and returns the first fault, or else whether all,
// some or none of the keys were settled. Depending on the state of the first entry, the call may
// instead only load a text to keep or close the kept one.
int CKeywordFile::ReadKeywordConfig(const QString& path, const QString& extName, sKeywordEntry* table, int* line)
{
    // Every return goes through here, so that the last result and line are remembered along with
    // the value returned.
    auto finish = [&](int code, int atLine) {
        m_lastResult = code;
        m_lastLine = atLine;
        if (line)
            *line = atLine;
        return code;
    };
    if (!table || isEnd(table[0]))
        return finish(ReadNoKey, m_lastLine);
    if (table[0].state == KeywordState::CloseKept) {
        closeKept();
        return finish(ReadOk, m_lastLine);
    }

    QByteArray ownText;
    qsizetype start = 0;
    int startLine = 1;
    QByteArray startSection;
    // A kept text takes precedence over the index, because its reading position must carry on.
    if (m_indexed && !m_keptOpen && table[0].state != KeywordState::KeepOpen) {
        // The first header of the table's sections; none: where a read from the top stops.
        ownText = m_indexedText;
        bool found = false;
        for (const sKeywordEntry* e = table; !isEnd(*e); ++e) {
            if (e->kind != Section || e->state == KeywordState::Skip)
                continue;
            const auto it = m_firstHeader.constFind(upperName(e->key));
            // The earliest header of the listed sections is the start: with one at 500 and another
            // at 120, reading begins at 120. Nothing before it can belong to this table.
            if (it != m_firstHeader.constEnd() && (!found || it->position < start)) {
                start = it->position;
                startLine = it->line;
                found = true;
            }
        }
        if (!found) {
            // Starting at the stop makes the tokenizer meet the overlong line at once, so the
            // result is the fault that a full read would give.
            start = m_hasStop ? m_stop.position : ownText.size();
            startLine = m_hasStop ? m_stop.line : 1;
        }
    } else if (!m_keptOpen) {
        QFile file(KeywordFileName(path, extName));
        if (!file.open(QIODevice::ReadOnly))
            return finish(ReadCannotOpen, 1);
        if (file.size() > MaxFileSize)
            return finish(ReadTooLarge, 1);
        ownText = normalizeLineEnds(file.readAll());
        // This call only loads the text; the keys are read by the calls that follow, each going on
        // where the one before stopped.
        if (table[0].state == KeywordState::KeepOpen) {
            m_keptOpen = true;
            m_keptText = ownText;
            m_keptPosition = 0;
            m_keptLine = 1;
            m_keptSection.clear();
            return finish(ReadOk, 1);
        }
    } else {
        start = m_keptPosition;
        startLine = m_keptLine;
        // The section name is carried along, since the next line may be a key whose header was
        // already read.
        startSection = m_keptSection;
    }
    const QByteArrayView text = m_keptOpen ? QByteArrayView(m_keptText) : QByteArrayView(ownText);

    // Prepare the table: section states reach their keys, found flags start at 0.
    int keyCount = 0;
    // Counts the keys that need no more reading, and the loop ends when it reaches keyCount, so
    // lines behind the last wanted key are not examined.
    int settled = 0;
    std::int32_t sectionState = KeywordState::OwnStates;
    for (sKeywordEntry* e = table; !isEnd(*e); ++e) {
        if (e->kind == Section) {
            clearFoundFlag(*e);
            sectionState = e->state;
            continue;
        }
        if (sectionState != KeywordState::OwnStates)
            e->state = sectionState;
        ++keyCount;
        // Keys left Done or Failed by an earlier read are neither counted nor taken again. To read
        // a table anew, set them back to Read, directly or through the state of their section.
        if (e->state != KeywordState::Read && e->state != KeywordState::Done && e->state != KeywordState::Failed)
            ++settled;
    }

    KeywordTokenizer tokenizer(text, m_maxValueLength);
    tokenizer.seek(start, startLine, startSection);
    int faultCode = 0;
    int faultLine = 0;
    // Only the first fault is kept; reading goes on after most faults, and later ones must not
    // hide it.
    auto fault = [&](int code, int atLine) {
        if (!faultCode) {
            faultCode = code;
            faultLine = atLine;
        }
    };
    int lastLine = startLine;
    bool stopped = false;
    qsizetype stopPosition = 0;
    int stopLine = 0;
    QByteArray stopSection;

    while (settled < keyCount) {
        // Taken before the next line is read, because a header changes the tokenizer's section.
        const QByteArray sectionBefore = tokenizer.section();
        const KeywordLine l = tokenizer.next();
        if (l.kind == KeywordLine::End)
            break;
        lastLine = l.line;
        if (l.kind == KeywordLine::TooLong) {
            fault(ReadTooLong, l.line);
            break;
        }
        if (l.kind == KeywordLine::Empty || l.kind == KeywordLine::Comment)
            continue;
        if (l.kind == KeywordLine::Section) {
            // A header outside the table ends this call's share of a kept text. Position, line and
            // previous section are noted so that the next call sees the same header again.
            if (m_keptOpen && !tableHasSection(table, l.section)) {
                // The next keep-open read starts again at this header.
                stopped = true;
                stopPosition = l.start;
                stopLine = l.line;
                stopSection = sectionBefore;
                break;
            }
            continue;
        }

        // A key line, or a faulty line that counts as a key line with an empty key.
        bool eligible = false;
        // What the table says about this line: its section is listed, an entry took the value, an
        // entry had already been read, or a matching key is in a state that is not to be read.
        bool inTable = false;
        bool taken = false;
        bool repeated = false;
        bool known = false;
        sKeywordEntry* section = nullptr;
        for (sKeywordEntry* e = table; !isEnd(*e); ++e) {
            if (e->kind == Section) {
                // Holds for the keys below this section entry until the next one.
                eligible = e->state != KeywordState::Skip && sameName(l.section, e->key);
                if (eligible) {
                    inTable = true;
                    section = e;
                }
                continue;
            }
            if (!eligible || l.key.isEmpty() || !sameName(l.key, e->key))
                continue;
            // The search does not stop here, so every waiting entry with this name takes the value
            // of the same line.
            if (e->state == KeywordState::Read) {
                taken = true;
                ++settled;
                if (section->destination)
                    *static_cast<std::int32_t*>(section->destination) = 1;
                const int code = convertValue(*e, l.value);
                if (code == 0) {
                    e->state = KeywordState::Done;
                } else {
                    e->state = KeywordState::Failed;
                    fault(code, l.line);
                    // A bad choice is taken back out of the count, so the loop cannot end early
                    // and goes on through the remaining text.
                    if (code == ReadBadChoice)
                        --settled;
                }
            } else if (e->state == KeywordState::Done || e->state == KeywordState::Failed) {
                repeated = true;
            } else {
                known = true;
            }
        }
        if (!taken && inTable && (repeated || (!known && !isSkippedUnknownSection(l.section))))
            fault(ReadSyntax, l.line);
    }

    if (m_keptOpen) {
        // Either the foreign header, to be read again, or the place just behind the last line
        // used.
        m_keptPosition = stopped ? stopPosition : tokenizer.position();
        m_keptLine = stopped ? stopLine : tokenizer.line();
        m_keptSection = stopped ? stopSection : tokenizer.section();
    }

    // Finish the table.
    for (sKeywordEntry* e = table; !isEnd(*e); ++e) {
        if (e->kind == Section)
            continue;
        if (e->destination && isOptionalText(e->kind) && e->state == KeywordState::Read)
            static_cast<std::optional<QByteArray>*>(e->destination)->reset();
        if (e->destination && isRequiredText(e->kind)) {
            // Only a destination without a value gets the mark; a text set before the call stays
            // when the key is missing.
            auto* text = static_cast<std::optional<QByteArray>*>(e->destination);
            if (!text->has_value())
                *text = QByteArray("?");
        }
        // What was not found ends as Failed, which also keeps a later merge from writing it unless
        // its section state says so.
        if (e->state == KeywordState::Read)
            e->state = KeywordState::Failed;
    }

    // A fault outranks missing keys, and its own line is reported instead of the last line read.
    if (faultCode)
        return finish(faultCode, faultLine);
    if (settled >= keyCount)
        return finish(ReadOk, lastLine);
    return finish(settled == 0 ? ReadNoKey : ReadKeysMissing, lastLine);
}

// Returns 1 when the entry has a value to write and 0 when it has none; a section returns 1 and
// leaves the text alone. MergeKeywordText relies on the 0 to leave out keys that it would
// otherwise append.
int CKeywordFile::FormatKeywordValue(const sKeywordEntry& entry, QByteArray* text)
{
    if (!text)
        return 0;
    if (entry.kind == Section)
        return 1;
    const void* d = entry.destination;
    if (!d) {
        if (isRequiredText(entry.kind))
            text->clear();
        return 0;
    }
    switch (entry.kind) {
    case Switch:
    case Switch2:
        *text = *static_cast<const std::int32_t*>(d) ? "ON" : "OFF";
        return 1;
    case Int:
    case Long:
        *text = QByteArray::number(*static_cast<const std::int32_t*>(d));
        return 1;
    case Byte:
        *text = QByteArray::number(*static_cast<const std::uint8_t*>(d));
        return 1;
    // Padded to two digits: 10 becomes "0A". A word gets four in the same way, "000A".
    case ByteHex:
        *text = QByteArray::number(*static_cast<const std::uint8_t*>(d), 16).toUpper().rightJustified(2, '0');
        return 1;
    case Word:
        *text = QByteArray::number(*static_cast<const std::uint16_t*>(d));
        return 1;
    case WordHex:
        *text = QByteArray::number(*static_cast<const std::uint16_t*>(d), 16).toUpper().rightJustified(4, '0');
        return 1;
    case Char:
        *text = QByteArray(1, *static_cast<const char*>(d));
        return 1;
    case Double:
        *text = QByteArray::number(*static_cast<const double*>(d), 'f', 6);
        return 1;
    case Buffer:
        *text = *static_cast<const QByteArray*>(d);
        return 1;
    case Text:
    case Text2:
    case OptionalText:
    case OptionalText2: {
        const auto& value = *static_cast<const std::optional<QByteArray>*>(d);
        if (!value) {
            if (isRequiredText(entry.kind))
                text->clear();
            return 0;
        }
        *text = *value;
        return 1;
    }
    case Choice:
    case Choice2:
    case ByteChoice: {
        // Reads just as many bytes as convertValue stores for this kind; a ByteChoice destination
        // is a single byte.
        const std::int32_t stored = entry.kind == ByteChoice ? std::int32_t(*static_cast<const std::uint8_t*>(d))
                                                             : *static_cast<const std::int32_t*>(d);
        for (const auto* c = static_cast<const sKeywordChoice*>(entry.extra); c && c->name; ++c) {
            if (c->value == stored) {
                *text = c->name;
                return 1;
            }
        }
        // The stored number has no name in the list. MergeKeywordText then keeps the value an
        // existing line has and appends no new line.
        return 0;
    }
    default:
        return 0;
    }
}

// Copies the text line by line and changes only what the table asks for. A key found in its
// section is replaced or dropped on the spot; one not found is added where its section ends, or
// under a new header at the end. Each key handled becomes Done, which keeps the later steps from
// writing it twice.
int CKeywordFile::MergeKeywordText(QByteArrayView current, sKeywordEntry* table, QByteArray* merged)
{
    if (!table || !merged)
        return WriteFailed;

    // Prepare the table: 1 counts as 3; section states 2, 3 and 5 reach their keys.
    std::int32_t sectionState = KeywordState::OwnStates;
    for (sKeywordEntry* e = table; !isEnd(*e); ++e) {
        if (e->kind == Section) {
            clearFoundFlag(*e);
            sectionState = e->state;
            continue;
        }
        // Lets a table filled by a read go straight into a write.
        if (e->state == KeywordState::Done)
            e->state = KeywordState::Write;
        if (sectionState == KeywordState::Remove || sectionState == KeywordState::Write
            || sectionState == KeywordState::Skip)
            e->state = sectionState;
    }

    auto newKeyLine = [](const sKeywordEntry& e, const QByteArray& value) {
        KeywordLine k;
        k.kind = KeywordLine::Key;
        k.key = upperName(e.key);
        k.value = value;
        return k;
    };

    QByteArray out;
    // Pending keys of a section that ends in the file go to its end, before the next header.
    auto flushSection = [&](QByteArrayView name) {
        bool wrote = false;
        bool inSection = false;
        for (sKeywordEntry* e = table; !isEnd(*e); ++e) {
            if (e->kind == Section) {
                // A name can stand in the table more than once; the keys of each such section
                // entry are flushed here.
                inSection = sameName(name, e->key);
                continue;
            }
            QByteArray value;
            if (!inSection || e->state != KeywordState::Write || !FormatKeywordValue(*e, &value))
                continue;
            WriteKeywordLine(&out, newKeyLine(*e, value));
            e->state = KeywordState::Done;
            wrote = true;
        }
        if (wrote)
            WriteKeywordLine(&out, emptyLine());
    };

    const QByteArray text = normalizeLineEnds(current);
    KeywordTokenizer tokenizer(text, m_maxValueLength);
    bool seenHeader = false;
    QByteArray fileSection;
    for (;;) {
        KeywordLine l = tokenizer.next();
        if (l.kind == KeywordLine::End)
            break;
        // The lines behind an overlong one cannot be read, so going on would lose them. The
        // caller's result is left untouched.
        if (l.kind == KeywordLine::TooLong)
            return WriteFailed;
        if (l.kind == KeywordLine::Section) {
            // The pending keys belong to the section that just ended, so they must be written
            // before the new header.
            if (seenHeader)
                flushSection(fileSection);
            seenHeader = true;
            fileSection = l.section;
            WriteKeywordLine(&out, l);
            continue;
        }
        // Comments, blank lines and faulty lines stay in the file.
        if (l.kind != KeywordLine::Key) {
            WriteKeywordLine(&out, l);
            continue;
        }
        sKeywordEntry* match = nullptr;
        bool inSection = false;
        // Only keys still waiting to be written or removed match. A second line with the same key
        // finds its entry Done and is copied as it stands.
        for (sKeywordEntry* e = table; !isEnd(*e) && !match; ++e) {
            if (e->kind == Section)
                inSection = sameName(l.section, e->key);
            else if (inSection && sameName(l.key, e->key)
                     && (e->state == KeywordState::Remove || e->state == KeywordState::Write))
                match = e;
        }
        // A value that stood further right than the standard column keeps its place.
        const int valueColumn = std::max(KeywordValueColumn, l.valueColumn);
        if (!match) {
            WriteKeywordLine(&out, l, valueColumn);
            continue;
        }
        const bool remove = match->state == KeywordState::Remove;
        // Marked before the value is formed, so that a removed or absent key is not appended at
        // the end after all.
        match->state = KeywordState::Done;
        if (remove)
            continue;
        QByteArray value;
        if (FormatKeywordValue(*match, &value)) {
            l.value = value;
        } else if (isOptionalText(match->kind)) {
            continue;  // an absent optional text removes the key
        } else if (isRequiredText(match->kind)) {
            l.value.clear();
        }
        WriteKeywordLine(&out, l, valueColumn);
    }

    // Keys still pending go to the end, under a new header where the file ends elsewhere.
    QByteArray lastSection = fileSection;
    bool inSection = false;
    const sKeywordEntry* section = nullptr;
    for (sKeywordEntry* e = table; !isEnd(*e); ++e) {
        if (e->kind == Section) {
            section = e;
            inSection = true;
            continue;
        }
        QByteArray value;
        if (!inSection || e->state != KeywordState::Write || !FormatKeywordValue(*e, &value))
            continue;
        // A header is written only when the section changes. If the file ends in section A and the
        // table still has X for A and Y and Z for B, the output is X, a blank line, the header of
        // B, then Y and Z.
        if (!sameName(lastSection, section->key)) {
            WriteKeywordLine(&out, emptyLine());
            KeywordLine header;
            header.kind = KeywordLine::Section;
            header.section = upperName(section->key);
            WriteKeywordLine(&out, header);
            lastSection = header.section;
        }
        WriteKeywordLine(&out, newKeyLine(*e, value));
        e->state = KeywordState::Done;
    }
    *merged = out;
    return WriteOk;
}

// Merges the table into the file named by path and extension. The entries' states are already
// changed when a later step fails, so WriteFailed does not mean that the table is as it was
// before.
int CKeywordFile::WriteKeywordConfig(const QString& path, const QString& extName, sKeywordEntry* table)
{
    const QString fileName = KeywordFileName(path, extName);
    QByteArray current;
    QFile in(fileName);
    if (in.exists()) {
        // A target that exists but cannot be read would otherwise be replaced by the table alone.
        if (!in.open(QIODevice::ReadOnly))
            return WriteFailed;
        current = in.readAll();
        // readAll returns what it got even after an error; merging such a part would cut the file
        // short.
        if (in.error() != QFileDevice::NoError)
            return WriteFailed;
        in.close();
    } else if (extName.compare(QLatin1String("INI"), Qt::CaseInsensitive) == 0) {
        // An INI file must already exist, while a file of another kind is created from the table
        // alone.
        return WriteFailed;
    }
    QByteArray merged;
    // An empty result counts as a failure, so an existing file is not replaced by an empty one.
    if (MergeKeywordText(current, table, &merged) != WriteOk || merged.isEmpty())
        return WriteFailed;
    // The target is replaced only by a complete new file; on any failure it stays as it was.
    // Unbuffered: a buffered QSaveFile loses a short write in its final flush and commits it.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteFailed;
    if (out.write(merged) != merged.size())
        return WriteFailed;
    return out.commit() ? WriteOk : WriteFailed;
}
