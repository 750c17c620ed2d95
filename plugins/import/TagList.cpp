/*
 * Turns the text of a type list and a tag file into rows for three exchange sheets. The raw bytes
 * of both files go through the UTF-16 decoder first. The type list then overwrites entries of a
 * table that starts out as defaults, while the tag file's two lines are paired by position into
 * tags. Last, each tag's type number is looked up in that table, so the table must be filled
 * before the rows are made; the type found there picks the sheet.
 */
#include "TagList.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include <vector>

namespace tagrow {

namespace {

// The decimal number at the start of the text, sign allowed; 0 without one.
long leadingNumber(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long value = 0;
    // Digits stop counting once the value reaches 100000000, which keeps it within nine digits and
    // clear of overflow; the rest are skipped, so "12345678901" gives 123456789.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value < 100000000L)
            value = value * 10 + (text[i].unicode() - u'0');
    return negative ? -value : value;
}

// Numbers past the end take the last entry: 40 becomes 16.
int typeIndex(long value)
{
    // A negative index would read outside the table.
    return int(std::clamp<long>(value, 0, TypeCount - 1));
}

bool lineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

}  // namespace

QString decodeUtf16Le(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    if (cd == iconv_t(-1))
        return {};
    QByteArray in = bytes;
    if (in.size() % 2)
        in.chop(1);
    // Two bytes of UTF-16 become at most three of UTF-8, and a surrogate pair's four stay four, so
    // twice the input is always room enough.
    std::vector<char> out(size_t(in.size()) * 2 + 16);
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == EILSEQ && srcLeft >= 2) {  // a lone surrogate: skip its two bytes
            src += 2;
            srcLeft -= 2;
            continue;
        }
        // Any other error, such as a pair cut off at the end, keeps the text converted so far.
        break;
    }
    iconv_close(cd);
    return QString::fromUtf8(out.data(), qsizetype(out.size() - dstLeft));
}

TypeTable defaultTypes()
{
    TypeTable types;
    types.fill(QStringLiteral("INT"));
    return types;
}

// In each line the first tab followed by a number below TypeCount gives the slot, and each later
// tab on the line sets that slot's name, so the last one wins. "x", tab, "3", tab, "Float_a" puts
// "FLOAT" in slot 3.
void scanTypeList(const QString& text, TypeTable& types)
{
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineStop = lineStart;
        while (lineStop < text.size() && !lineEnd(text[lineStop]))
            ++lineStop;
        qsizetype tab = text.indexOf(u'\t', lineStart);
        while (tab >= 0 && tab < lineStop) {
            const long index = leadingNumber(QStringView(text).mid(tab + 1, lineStop - tab - 1));
            qsizetype next = text.indexOf(u'\t', tab + 1);
            if (index >= TypeCount) {
                tab = next;  // read the next tab's text as an index in turn
                continue;
            }
            const int slot = typeIndex(index);
            for (; next >= 0 && next < lineStop; next = text.indexOf(u'\t', next + 1)) {
                // The name runs to the next '_', wherever in the file that is.
                const qsizetype underscore = text.indexOf(u'_', next + 1);
                types[size_t(slot)] =
                    underscore < 0 ? QString() : text.mid(next + 1, underscore - next - 1).toUpper().left(MaxText);
            }
            break;
        }
        lineStart = lineStop;
        while (lineStart < text.size() && lineEnd(text[lineStart]))
            ++lineStart;
    }
}

TagFile readTagFile(const QString& input)
{
    TagFile file;
    qsizetype start = 0;
    // The byte-order mark, and what an ANSI conversion made of it.
    while (start < input.size() && (input[start] == QChar(0xFEFF) || input[start] == u'?'))
        ++start;
    const QString text = input.mid(start);
    const qsizetype end1 = text.indexOf(QLatin1String("\r\n"));
    if (end1 < 0)
        return file;
    const qsizetype end2 = text.indexOf(QLatin1String("\r\n"), end1 + 2);
    if (end2 < 0)
        return file;  // a second line without its end holds nothing
    QStringList names = text.left(end1).split(u'\t');
    const QStringList entries = text.mid(end1 + 2, end2 - end1 - 2).split(u'\t');
    // Only empty names at the end go; one in the middle must stay, or the later names would be
    // paired with the wrong entries.
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString name = names[i];
        if (name.size() > 4 && name.right(4).compare(QLatin1String(".REF"), Qt::CaseInsensitive) == 0)
            name.chop(4);
        name = name.left(MaxText);
        if (i >= entries.size()) {
            file.missing.append(name);
            continue;
        }
        QString type = entries[i];
        // Keeps the last two parts of the path, then drops the first two characters:
        // "//P1/AB5/40012" becomes "AB5/40012" and then "5/40012", a type number and an address.
        while (type.count(u'/') > 1)
            type = type.mid(type.indexOf(u'/') + 1);
        type = type.mid(2);
        file.tags.append({name, type, entries[i].left(MaxText)});
    }
    return file;
}

TagRows tagRows(const TypeTable& types, const TagFile& file)
{
    TagRows rows;
    for (const Tag& tag : file.tags) {
        const QString type = types[size_t(typeIndex(leadingNumber(tag.typeText)))];
        const qsizetype slash = tag.typeText.indexOf(u'/');
        const QString address = slash < 0 ? tag.typeText : tag.typeText.mid(slash + 1);
        // The number from the address's first digit; 0 when it has none.
        long n = 0;
        // Starting at a digit means that a sign before it is passed over, so n is never negative.
        for (qsizetype i = 0; i < address.size(); ++i)
            if (address[i] >= u'0' && address[i] <= u'9') {
                n = leadingNumber(QStringView(address).mid(i));
                break;
            }
        // The group is the first part of the path after its leading slashes, "P1" in
        // "//P1/AB5/40012"; it is empty when no slash follows that part.
        qsizetype g = 0;
        while (g < tag.path.size() && tag.path[g] == u'/')
            ++g;
        const qsizetype groupEnd = tag.path.indexOf(u'/', g);
        const QString group = groupEnd < 0 ? QString() : tag.path.mid(g, groupEnd - g);
        // The last four digits are the offset and those before them the address type: 40012 gives
        // 12 and 4.
        const QString offs = QString::number(n % 10000);
        const QString adrType = QString::number(n / 10000);
        const QString upper = type.toUpper();
        if (upper == QLatin1String("BOOLEAN") || upper == QLatin1String("DISCRETE")) {
            // Name, Group1, Mode, Text_0, Text_1, Adr_Base, Adr_Offs, Adr_Bit, Adr_Type, Adr_Frmt, Comment
            rows.dmib.append({tag.name, group, {}, {}, {}, {}, offs, {}, adrType, {}, tag.path});
        } else if (upper == QLatin1String("UNICODE")) {
            // Name, Group1, Mode, DefStr, Length, Adr_Base, Adr_Offs, Adr_Bit, Adr_Type, Adr_Frmt, Comment
            rows.smib.append({tag.name, group, {}, {}, {}, {}, offs, {}, adrType, {}, tag.path});
        } else {
            // Types other than these three, the default "INT" and an empty name included, get
            // format 1.
            const QString format = upper == QLatin1String("FLOAT")                                    ? QStringLiteral("3")
                                   : upper == QLatin1String("INT32") || upper == QLatin1String("UINT32") ? QStringLiteral("2")
                                                                                                        : QStringLiteral("1");
            // Name, Group1, Mode, Type, Oplaus, Uplaus, DecimalSet, Adr_Base, Adr_Offs, Adr_Bit,
            // Adr_Type, Adr_Frmt, Comment
            rows.amib.append({tag.name, group, {}, type, {}, {}, {}, {}, offs, {}, adrType, format, tag.path});
        }
    }
    return rows;
}

}  // namespace tagrow
