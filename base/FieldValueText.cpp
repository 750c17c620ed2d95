/*
 * Turns a field's value into the text of a list cell and, if asked, into a four-byte sort key. The
 * record overload finds the member and brings it into the form the value overload reads, which
 * then picks the formatter by DAO type. The key carries no mark of its type: GetSortType must name
 * the type that fits what the formatter stored, and CompareSortKeys reads the bytes back by it. A
 * display format changed in a formatter may therefore need a matching change in GetSortType.
 */
#include "FieldValueText.h"

#include "GlobalStrings.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>

namespace {

// Texts that sort before every number in a numeric text column.
constexpr quint32 kNotANumberKey = 0xFE7DAE5Cu;

// T may take at most the four bytes of the key, so a double is narrowed to float before it comes
// here. Clearing first leaves zeros above a shorter value.
template <class T>
void putKey(FieldSortKey* key, T value)
{
    if (!key)
        return;
    std::memset(key->bytes, 0, sizeof key->bytes);
    std::memcpy(key->bytes, &value, sizeof value);
}

// T has to be the type that putKey stored, or one of the same width for another reading of the
// sign.
template <class T>
T keyValue(const FieldSortKey& key)
{
    T v;
    std::memcpy(&v, key.bytes, sizeof v);
    return v;
}

// Copying the bytes puts no demand on the alignment of value; a null pointer reads as zero.
template <class T>
T valueAt(const void* value)
{
    T v{};
    if (value)
        std::memcpy(&v, value, sizeof v);
    return v;
}

const QString& boolText(bool set, const QString& whenSet, const QString& whenClear)
{
    return set ? whenSet : whenClear;
}

// "%hc": the character of the low byte; code 0 ends the text at once.
QString charText(quint8 code) { return code ? QString(QChar::fromLatin1(char(code))) : QString(); }

// Groups of eight, the low byte first, the lowest bit leftmost in its group.
QString bitPattern(quint32 value, int bytes)
{
    // 5 in one byte gives "10100000"; 0x0105 in two bytes gives "10100000 10000000".
    QString text;
    for (int g = 0; g < bytes; ++g) {
        if (g)
            text += u' ';
        for (int i = 0; i < 8; ++i)
            text += (value >> (8 * g + i)) & 1u ? u'1' : u'0';
    }
    return text;
}

QString hexText(quint32 value) { return QString::number(value, 16).toUpper(); }

// Display formats shared by Byte, Integer and Long; bits is the width of the type.
QString formatInteger(quint16 display, qint32 value, int bits, FieldSortKey* key)
{
    // Shifting a 32-bit one by 32 places is undefined, so the full width gets its mask directly.
    // For a Byte the mask is 0xFF and the sign bit 0x80: 200 counts as negative, and its signed
    // reading is -56.
    const quint32 mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const quint32 raw = quint32(value) & mask;
    const quint32 signBit = 1u << (bits - 1);
    const bool negative = raw & signBit;
    // The plain signed reading of the type.
    const qint32 signedValue = negative ? qint32(raw | ~mask) : qint32(raw);
    auto putRaw = [&] {
        if (bits == 8)
            putKey(key, quint8(raw));
        else if (bits == 16)
            putKey(key, quint16(raw));
        else
            putKey(key, raw);
    };
    switch (display) {
    case 0x1000:
        putRaw();
        return boolText(raw != 0, g_strTrue, g_strFalse);
    case 0x2000:
        putRaw();
        return boolText(raw != 0, g_strYes, g_strNo);
    case 0x3000:
        putRaw();
        return raw ? g_strX : QString();
    case 0x4000:
        // Only the low byte is shown, so only it goes into the key: an Integer 0x0141 shows "A"
        // and sorts as 0x41.
        if (bits == 8)
            putRaw();
        else
            putKey(key, quint8(raw));
        return charText(quint8(raw));
    case 0x5000:
        // Hidden negatives all get key 0 and so sort level with a real 0, which still shows its
        // digit.
        if (negative) {
            putKey(key, quint32(0));
            return QString();
        }
        putRaw();
        return QString::number(signedValue);
    case 0x6000: {
        // The sign bit is cleared, the number is not negated: an Integer of -1 shows 32767 and
        // -32768 shows 0.
        const quint32 cut = raw & ~signBit;
        if (bits == 8)
            putKey(key, quint8(cut));
        else if (bits == 16)
            putKey(key, quint16(cut));
        else
            putKey(key, cut);
        return QString::number(cut);
    }
    case 0x7000:
        // GetSortType has this key compared as unsigned, which puts the rows marked "!" after all
        // others.
        putRaw();
        return negative ? QStringLiteral("!") : QString();
    case 0xD000:
        putRaw();
        return QString::number(raw);
    case 0xE000:
        putRaw();
        return hexText(raw);
    case 0xF000:
        putRaw();
        return bitPattern(raw, bits / 8);
    default:  // 0 and 0x8000 to 0xC000
        putRaw();
        return QString::number(signedValue);
    }
}

QString formatBoolean(quint16 display, qint32 value, FieldSortKey* key)
{
    // The whole value is stored, but CompareSortKeys asks only whether it is zero, so 1 and -1
    // sort as equal.
    putKey(key, value);
    switch (display) {
    case 0x2000:
        return boolText(value != 0, g_strYes, g_strNo);
    case 0x3000:
        return value ? g_strX : QString();
    case 0x4000:
        return charText(quint8(value));
    default:
        return boolText(value != 0, g_strTrue, g_strFalse);
    }
}

QString formatText(quint16 display, const QString* value, FieldSortKey* key)
{
    QString text = value ? *value : QString();
    // One leading U+0001 is dropped before the number test below, so that a marked "12" still
    // sorts as 12.
    if (!text.isEmpty() && text.front() == QChar(1))
        text.remove(0, 1);
    // In other formats the key stays zero as FormatFieldText left it; those columns sort by their
    // texts.
    if (display == 0x8000) {
        // strtod stops at the first character that does not fit: "12 mm" sorts as 12, and a lone
        // "-" as 0. A leading blank or "+" fails the test and makes the text no number.
        if (!text.isEmpty() && ((text.front() >= u'0' && text.front() <= u'9') || text.front() == u'-')) {
            const QByteArray latin = text.toLatin1();
            putKey(key, float(std::strtod(latin.constData(), nullptr)));
        } else {
            // Read back as a float, these bits are about -8.43e37.
            putKey(key, kNotANumberKey);
        }
    }
    return text;
}

}  // namespace

QString FormatFieldText(quint16 format, qint16 daoType, const void* value, FieldSortKey* key)
{
    // Several paths below store no key; clearing it here keeps the value of an earlier row from
    // staying in a reused one.
    if (key)
        std::memset(key->bytes, 0, sizeof key->bytes);
    // A text kind goes before the DAO type: value must then point at a QString whatever daoType
    // says.
    const quint16 kind = format & 0x0F00;
    if (kind) {
        const QString* text = static_cast<const QString*>(value);
        if (!text || text->isEmpty())
            return QString();
        // A leading blank or control character is the mark and is cut off: " abc" shows "abc",
        // while "abc" without a mark shows "X".
        if (kind == 0x0300) {
            const QChar first = text->front();
            return first == u' ' || first.category() == QChar::Other_Control ? text->mid(1) : g_strX;
        }
        return g_strX;
    }
    const quint16 display = format & 0xF000;
    switch (daoType) {
    case dbBoolean:
        return formatBoolean(display, valueAt<qint32>(value), key);
    case dbByte:
        return formatInteger(display, valueAt<quint8>(value), 8, key);
    case dbInteger:
        return formatInteger(display, valueAt<qint16>(value), 16, key);
    case dbLong:
        return formatInteger(display, valueAt<qint32>(value), 32, key);
    case dbSingle: {
        const float f = valueAt<float>(value);
        putKey(key, f);
        return QString::asprintf("%f", double(f));
    }
    case dbDouble: {
        // Shown like a Single; the key holds it as one.
        const double d = valueAt<double>(value);
        putKey(key, float(d));
        return QString::asprintf("%f", d);
    }
    case dbText:
    case dbMemo:
        return formatText(display, static_cast<const QString*>(value), key);
    default:
        return g_strDefault;
    }
}

QString FormatFieldText(quint16 format, const sVFieldDef& field, const void* record, FieldSortKey* key)
{
    // The accessor takes a record that is not const; the member is only read here.
    const void* member = field.address ? field.address(const_cast<void*>(record)) : nullptr;
    switch (field.member) {
    case MemberKind::Bool: {
        // A bool member is not the qint32 that a Boolean is read as, so it is widened into a local
        // first.
        const qint32 v = member && *static_cast<const bool*>(member) ? 1 : 0;
        if (format & 0x0F00) {
            const QString text = v ? QStringLiteral("1") : QString();
            return FormatFieldText(format, dbText, &text, key);
        }
        return FormatFieldText(format, field.type, &v, key);
    }
    case MemberKind::FixedString: {
        // FixedText<N> holds N UTF-16 units, zero-terminated when shorter.
        const auto* chars = static_cast<const char16_t*>(member);
        // The size has to be tested before the character: a text that fills the field has no zero
        // at its end.
        int n = 0;
        while (chars && n < field.size && chars[n] != 0)
            ++n;
        const QString text = chars ? QString(reinterpret_cast<const QChar*>(chars), n) : QString();
        return FormatFieldText(format, field.type, &text, key);
    }
    case MemberKind::String:
        return FormatFieldText(format, field.type, member, key);
    default:
        if (format & 0x0F00) {
            // A text kind on a number column: a set value counts as present.
            qint64 v = 0;
            // Only the member's own bytes are copied and the rest of v stays zero, so reading
            // stops at the member's end. The "1" made from a non-zero v is neither blank nor
            // control character, so every text kind shows it as "X".
            if (member)
                std::memcpy(&v, member, field.member == MemberKind::UInt8   ? 1
                                        : field.member == MemberKind::Int16 ? 2
                                        : field.member == MemberKind::Double ? 8
                                                                             : 4);
            const QString text = v ? QStringLiteral("1") : QString();
            return FormatFieldText(format, dbText, &text, key);
        }
        return FormatFieldText(format, field.type, member, key);
    }
}

int GetSortType(quint16 format, qint16 daoType)
{
    if (format & 0x0F00)
        return SortText;
    switch (daoType) {
    case dbBoolean:
        return SortBoolean;
    case dbSingle:
        return SortSingle;
    case dbDouble:
        return SortDouble;
    case dbText:
    case dbMemo:
        // The text kind bits are zero by now, so this range is just the display format 0x8000, the
        // only one for which formatText stores a number.
        return format >= 0x8000 && format <= 0x80FF ? SortSingle : SortText;
    case dbByte:
    case dbInteger:
    case dbLong: {
        const quint16 display = format & 0xF000;
        const bool plain = display == 0 || display == 0x4000 || (display >= 0x8000 && display <= 0xC000);
        const int signedCode = daoType == dbByte ? SortSignedByte : daoType == dbInteger ? SortSigned16 : SortSigned32;
        // Each unsigned sort type directly follows its signed one in FieldSortType, and the + 1
        // relies on that order: an Integer shown as hexadecimal gives 5, a plain one 4.
        return plain ? signedCode : signedCode + 1;
    }
    default:
        return SortText;
    }
}

int CompareSortKeys(int sortType, const FieldSortKey& a, const FieldSortKey& b)
{
    // Compares rather than subtracts, as a difference of two 32-bit values can overflow.
    auto order = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    switch (sortType) {
    case SortBoolean:
        return order(keyValue<qint32>(a) != 0, keyValue<qint32>(b) != 0);
    case SortSignedByte:
        return order(keyValue<qint8>(a), keyValue<qint8>(b));
    case SortUnsignedByte:
        return order(keyValue<quint8>(a), keyValue<quint8>(b));
    case SortSigned16:
        return order(keyValue<qint16>(a), keyValue<qint16>(b));
    case SortUnsigned16:
        return order(keyValue<quint16>(a), keyValue<quint16>(b));
    case SortSigned32:
        return order(keyValue<qint32>(a), keyValue<qint32>(b));
    case SortUnsigned32:
        return order(keyValue<quint32>(a), keyValue<quint32>(b));
    case SortSingle:
    // The key of a Double was narrowed to float, so both types read the same four bytes; doubles
    // that differ only beyond float precision sort as equal.
    case SortDouble:
        return order(keyValue<float>(a), keyValue<float>(b));
    default:
        return 0;
    }
}
