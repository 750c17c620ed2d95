/*
 * Turns a database record into two strings and back, guided by the member kind of each field in
 * its TableDefinition. Encoding runs the fields through appendValueText() into one TextBuffer and
 * notes in a second one how many characters each added. Decoding cuts the values string by those
 * lengths, checks and converts the pieces, and writes to the record only after all of them have
 * passed. The switches over MemberKind in the encoder and the decoder depend on each other: a kind
 * written one way and read another would spoil the round trip.
 */
#include "ClipRecordText.h"

#include "ClipArchive.h"
#include "DaoTypes.h"

#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// T must be the type that the field's member kind stands for: sizeof(T) bytes are copied whatever
// f says.
template <class T>
T readMember(const void* record, const sVFieldDef& f)
{
    T value;
    // Members of the packed array records may sit unaligned.
    std::memcpy(&value, f.address(const_cast<void*>(record)), sizeof(T));
    return value;
}

template <class T>
void writeMember(void* record, const sVFieldDef& f, T value)
{
    std::memcpy(f.address(record), &value, sizeof(T));
}

// Never cuts between the halves of a surrogate pair.
qsizetype cutLength(QStringView text, int size)
{
    // With size 4 and a text of 5 units whose fourth is a high surrogate, n starts at 4 and drops
    // to 3. A text that fits is kept whole.
    qsizetype n = std::min<qsizetype>(text.size(), size);
    if (n < text.size() && n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return n;
}

void writeFixed(void* record, const sVFieldDef& f, QStringView text)
{
    auto* chars = static_cast<char16_t*>(f.address(record));
    const qsizetype n = cutLength(text, f.size);
    std::memcpy(chars, text.utf16(), std::size_t(n) * sizeof(char16_t));
    // Zeros overwrite what the member held before. A text of exactly f.size characters leaves no
    // closing zero, which is why appendValueText() also stops at f.size.
    std::fill(chars + n, chars + f.size, char16_t(0));
}

// A record's text is built here and added to the clipboard text once: a copy encodes many
// records for every object it takes, and each QString append costs more than its characters.
class TextBuffer {
public:
    TextBuffer() = default;
    // m_data may point into this object's own m_local, so a memberwise copy would point into the
    // buffer of the other object.
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    qsizetype size() const { return m_size; }
    const char16_t* constData() const { return m_data; }
    void append(char16_t c)
    {
        if (m_size == m_capacity)
            grow(1);
        m_data[m_size++] = c;
    }
    // text must not lie inside this buffer, since grow() may free the block it would be copied
    // from.
    void append(const char16_t* text, qsizetype n)
    {
        if (m_capacity - m_size < n)
            grow(n);
        std::copy(text, text + n, m_data + m_size);
        m_size += n;
    }

private:
    // Texts longer than the local space go to the heap.
    void grow(qsizetype more)
    {
        // Doubles, or takes what is needed if that is more: one character on a full 2048 gives
        // 4096, while 5000 characters on a size of 100 give 5100.
        std::vector<char16_t> bigger(std::size_t(std::max(2 * m_capacity, m_size + more)));
        std::copy(m_data, m_data + m_size, bigger.begin());
        // Replaced only after the copy, because m_data may still point into the old heap block.
        m_heap = std::move(bigger);
        m_data = m_heap.data();
        m_capacity = qsizetype(m_heap.size());
    }

    char16_t m_local[2048];
    std::vector<char16_t> m_heap;
    char16_t* m_data = m_local;
    qsizetype m_size = 0;
    qsizetype m_capacity = 2048;
};

void appendText(TextBuffer& out, QStringView text)
{
    out.append(text.utf16(), text.size());
}

template <class T>
void appendNumber(TextBuffer& out, T value)
{
    // A 64-bit number takes at most 19 digits and a sign, so 24 characters always suffice and the
    // error code of to_chars needs no look.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    char16_t wide[sizeof digits];
    std::copy(digits, end, wide);
    out.append(wide, end - digits);
}

// Appends the field's value as the clipboard text holds it.
void appendValueText(TextBuffer& out, const void* record, const sVFieldDef& f)
{
    switch (f.member) {
    case MemberKind::Int32:
        appendNumber(out, readMember<qint32>(record, f));
        return;
    case MemberKind::Bool:
        out.append(readMember<bool>(record, f) ? u'1' : u'0');
        return;
    case MemberKind::Int16:
        appendNumber(out, readMember<qint16>(record, f));
        return;
    case MemberKind::UInt8:
        // A zero byte gives no text, and decoding turns an empty value back into 0. The byte 65
        // gives the single character A.
        if (const quint8 b = readMember<quint8>(record, f))
            out.append(char16_t(b));
        return;
    case MemberKind::Float:
        appendText(out, QString::asprintf("%f", double(readMember<float>(record, f))));
        return;
    case MemberKind::Double:
        appendText(out, QString::asprintf("%lf", readMember<double>(record, f)));
        return;
    case MemberKind::FixedString: {
        const auto* chars = static_cast<const char16_t*>(f.address(const_cast<void*>(record)));
        int n = 0;
        while (n < f.size && chars[n] != 0)
            ++n;
        out.append(chars, n);
        return;
    }
    case MemberKind::String: {
        const QString& s = *static_cast<const QString*>(f.address(const_cast<void*>(record)));
        // Other strings, and Text fields without a size, go out whole, zeros inside them included.
        if (f.type != dbText || f.size <= 0) {
            appendText(out, s);
            return;
        }
        // A Text field of a size ends at its first zero and holds at most size characters.
        qsizetype end = s.indexOf(QChar(0));
        if (end < 0)
            end = s.size();
        // With a size of 10, the characters a, b, zero, c give ab; with a size of 1 they give a.
        appendText(out, QStringView(s).left(cutLength(QStringView(s).left(end), f.size)));
        return;
    }
    case MemberKind::Bytes:
    case MemberKind::None:
        return;
    }
}

// Optional minus sign and decimal digits within [low, high].
inline bool parseNumber(QStringView text, qint64 low, qint64 high, qint64* value)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && text[0] == u'-') {
        negative = true;
        ++i;
    }
    // At most eleven digits keep v far inside 64 bits, so the range test below sees the true
    // number and not an overflowed one. An empty text and a lone minus sign fail here too.
    if (i >= text.size() || text.size() - i > 11)
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    if (negative)
        v = -v;
    if (v < low || v > high)
        return false;
    *value = v;
    return true;
}

// Returns false so that a caller can give the reason and refuse in one statement.
bool setProblem(QString* problem, const QString& text)
{
    if (problem)
        *problem = text;
    return false;
}

}  // namespace

QString ClipFieldTexts::text(const sVFieldDef& field, QStringView value)
{
    // An empty value is made as before: whether it is null must not depend on the last one.
    if (value.isEmpty())
        return value.toString();
    // The address of the definition picks the slot, and dividing by its size puts neighbours in an
    // array into neighbouring slots. Two fields may fall on the same slot: each then replaces the
    // other's text, as the slot remembers whose it holds.
    Slot& slot = m_slots[(reinterpret_cast<quintptr>(&field) / sizeof(sVFieldDef)) % m_slots.size()];
    if (slot.field != &field || slot.text != value) {
        slot.field = &field;
        slot.text = value.toString();
    }
    // The result shares the slot's characters through QString's implicit sharing, and stays as it
    // is when the slot later takes another text.
    return slot.text;
}

namespace {

void encodeRecord(const TableDefinition& def, const void* record, TextBuffer& valueText, TextBuffer& lengthText)
{
    for (int i = 0; i < def.fieldCount(); ++i) {
        // Bytes and None fields append nothing but still get their "0|", which keeps the lengths
        // in step with the field numbers.
        const qsizetype before = valueText.size();
        appendValueText(valueText, record, def.field(i));
        appendNumber(lengthText, valueText.size() - before);
        lengthText.append(u'|');
    }
}

}  // namespace

void EncodeRecordText(const TableDefinition& def, const void* record, QString& values, QString& lengths)
{
    TextBuffer valueText;
    TextBuffer lengthText;
    encodeRecord(def, record, valueText, lengthText);
    values.append(reinterpret_cast<const QChar*>(valueText.constData()), valueText.size());
    lengths.append(reinterpret_cast<const QChar*>(lengthText.constData()), lengthText.size());
}

// The lengths come to light only as the values are built, so both texts are completed in memory
// before the first is written.
void WriteRecordText(const TableDefinition& def, const void* record, ClipArchiveWriter& ar)
{
    TextBuffer valueText;
    TextBuffer lengthText;
    encodeRecord(def, record, valueText, lengthText);
    ar.writeString(QStringView(valueText.constData(), valueText.size()));
    ar.writeString(QStringView(lengthText.constData(), lengthText.size()));
}

bool DecodeRecordText(const TableDefinition& def, const QString& values, const QString& lengths, void* record,
                      ClipTextCheck check, QString* problem, ClipFieldTexts* reuse)
{
    // First cut and check every value, then write: a bad element leaves the record as it was.
    // A paste decodes every record twice (checked on reading, then written): no allocation
    // and no library call per field.
    QVarLengthArray<QStringView, 128> parts;
    const int fieldCount = def.fieldCount();
    parts.reserve(fieldCount);
    qsizetype valuePos = 0;
    qsizetype lengthPos = 0;
    const QChar* lengthText = lengths.constData();
    const qsizetype lengthSize = lengths.size();
    for (int i = 0; i < fieldCount; ++i) {
        // The length is read while its end is looked for, as parseNumber() reads it.
        qsizetype bar = lengthPos;
        const bool negative = bar < lengthSize && lengthText[bar] == u'-';
        if (negative)
            ++bar;
        qint64 n = 0;
        qsizetype digits = 0;
        bool wellFormed = true;
        for (; bar < lengthSize && lengthText[bar] != u'|'; ++bar) {
            const char16_t c = lengthText[bar].unicode();
            // digits counts on past 11 while n stops growing, so a long run of digits cannot
            // overflow n and is refused below by its count.
            if (c < u'0' || c > u'9')
                wellFormed = false;
            else if (++digits <= 11)
                n = n * 10 + (c - u'0');
        }
        if (bar >= lengthSize)
            return setProblem(problem, QStringLiteral("%1: no length for field %2").arg(def.tableName()).arg(i + 1));
        if (negative)
            n = -n;
        // "-0" passes as 0, while "5x", a missing number and 2147483648 are refused.
        if (!wellFormed || digits < 1 || digits > 11 || n < 0 || n > std::numeric_limits<qint32>::max())
            return setProblem(problem, QStringLiteral("%1: malformed length of field %2").arg(def.tableName()).arg(i + 1));
        lengthPos = bar + 1;
        if (n > values.size() - valuePos)
            return setProblem(problem,
                              QStringLiteral("%1: field %2 runs past the values").arg(def.tableName()).arg(i + 1));
        // Lengths "1|4|0|" cut the values "7abcd" into "7", "abcd" and an empty piece, with
        // valuePos going 0, 1, 5, 5. The pieces are views into values, so no characters are copied
        // yet.
        parts.push_back(QStringView(values).mid(valuePos, qsizetype(n)));
        valuePos += qsizetype(n);
    }

    // Carries each checked number to the write loop, a double as its bit pattern. Fields that
    // store none, such as an empty Byte value, keep the 0.
    QVarLengthArray<qint64, 128> numbers(parts.size(), 0);
    for (int i = 0; i < fieldCount; ++i) {
        const sVFieldDef& f = def.field(i);
        const QStringView v = parts[i];
        bool ok = true;
        switch (f.member) {
        case MemberKind::Int32:
        // Bool accepts the whole 32-bit range; the write loop turns every nonzero number into
        // true.
        case MemberKind::Bool:
            ok = parseNumber(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                             &numbers[i]);
            break;
        case MemberKind::Int16:
            ok = parseNumber(v, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(),
                             &numbers[i]);
            break;
        case MemberKind::UInt8:
            if (!v.isEmpty()) {
                // Cut takes the first of several characters where Strict demands a single one. A
                // first character above 0xFF does not fit the byte and is refused under both.
                ok = v[0].unicode() <= 0xFF && (check == ClipTextCheck::Cut || v.size() == 1);
                numbers[i] = v[0].unicode();
            }
            break;
        case MemberKind::Float:
        case MemberKind::Double:
            // An empty text fails here, unlike an empty Byte value: a zero has to be spelled out.
            numbers[i] = std::bit_cast<qint64>(v.toDouble(&ok));
            break;
        case MemberKind::FixedString:
            ok = check == ClipTextCheck::Cut || v.size() <= f.size;
            break;
        case MemberKind::String:
            ok = check == ClipTextCheck::Cut || f.type != dbText || f.size <= 0 || v.size() <= f.size;
            break;
        case MemberKind::Bytes:
        case MemberKind::None:
            break;
        }
        if (!ok)
            return setProblem(problem, QStringLiteral("%1: malformed value of field %2").arg(def.tableName()).arg(i + 1));
    }
    // Every refusal lies above this point, so the loop below, once begun, sets the whole record.
    if (!record)
        return true;

    for (int i = 0; i < fieldCount; ++i) {
        const sVFieldDef& f = def.field(i);
        const QStringView v = parts[i];
        const qint64 n = numbers[i];
        switch (f.member) {
        case MemberKind::Int32:
            writeMember<qint32>(record, f, qint32(n));
            break;
        case MemberKind::Bool:
            writeMember<bool>(record, f, n != 0);
            break;
        case MemberKind::Int16:
            writeMember<qint16>(record, f, qint16(n));
            break;
        case MemberKind::UInt8:
            writeMember<quint8>(record, f, quint8(n));
            break;
        case MemberKind::Float:
            writeMember<float>(record, f, float(std::bit_cast<double>(n)));
            break;
        case MemberKind::Double:
            writeMember<double>(record, f, std::bit_cast<double>(n));
            break;
        case MemberKind::FixedString:
            writeFixed(record, f, v);
            break;
        case MemberKind::String: {
            // Under Strict a sized Text value has already been found to fit, so this shortens only
            // under Cut.
            const QStringView cut = f.type == dbText && f.size > 0 ? v.left(cutLength(v, f.size)) : v;
            *static_cast<QString*>(f.address(record)) = reuse ? reuse->text(f, cut) : cut.toString();
            break;
        }
        // These members keep what they held; their piece of the values was only stepped over.
        case MemberKind::Bytes:
        case MemberKind::None:
            break;
        }
    }
    return true;
}
