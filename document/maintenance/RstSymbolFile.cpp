/*
 * Turns the bytes of a symbol file into lists of named number pairs, one list per section.
 * ParseRstFile decodes the text, cuts it into lines and keeps the current section, which a line
 * starting with % sets through RstSectionOf. Other lines go to ParseRstLine if their section is
 * collected. Lines that don't parse are dropped, and only those with an oversized number are
 * noted, by line number.
 */
#include "RstSymbolFile.h"

#include "CodePage.h"

namespace {

constexpr int MaxLineLength = 199;
constexpr int WholeNameLength = 32;
constexpr int CutNameLength = 31;
constexpr int WindowsCodePage = 1252;

// The position here is the section number RstSectionOf returns, so the order must match the Rst
// constants.
constexpr const char16_t* Keywords[RstSectionCount] = {u"END",  u"LOGERR", u"LOGR",  u"LOGW",    u"LAB",
                                                      u"DW",   u"EING",   u"AUSG",  u"DB",      u"STATION",
                                                      u"LOGAB", u"LOGCURV", u"LOGMELD", u"CONST"};

// ASCII only: an accented letter ends a name.
bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// Digits from i on; false when there are none. The value saturates beyond 16 bits.
bool readNumber(QStringView line, qsizetype& i, qint64* value)
{
    const qsizetype start = i;
    qint64 v = 0;
    while (i < line.size() && isDigit(line[i])) {
        // Growth stops at 10485759 at most, still beyond both 16-bit limits, while the remaining
        // digits are consumed.
        if (v <= 0xFFFFF)
            v = v * 10 + (line[i].unicode() - u'0');
        ++i;
    }
    *value = v;
    return i > start;
}

bool collects(int section)
{
    return section > RstEnd && section != RstEing && section != RstAusg && section != RstConst;
}

}  // namespace

int RstSectionOf(QStringView keyword)
{
    for (int s = 0; s < RstSectionCount; ++s)
        if (keyword.startsWith(QStringView(Keywords[s])))
            return s;
    return -1;
}

// "#12.3 Motor" gives a 12, b 3 and name Motor; "#12 Motor" leaves b at -1. The entry is written
// only on success.
bool ParseRstLine(QStringView line, RstEntry* entry, bool* tooLarge)
{
    *tooLarge = false;
    qsizetype i = 0;
    if (i < line.size() && line[i] == u'#')
        ++i;
    qint64 a = 0;
    if (!readNumber(line, i, &a))
        return false;
    if (i >= line.size())
        return false;
    ++i;  // the separator
    qint64 b = -1;
    if (i < line.size() && isDigit(line[i])) {
        readNumber(line, i, &b);
        if (i >= line.size())
            return false;
        ++i;
    }
    while (i < line.size() && !isNameChar(line[i]))
        ++i;
    const qsizetype start = i;
    while (i < line.size() && isNameChar(line[i]))
        ++i;
    // Checked before the range, so a nameless line is never reported as too large.
    if (i == start)
        return false;
    // Cut to 16 bits these numbers would name another address.
    if (a > 0xFFFF || b > 0x7FFF) {
        *tooLarge = true;
        return false;
    }
    QString name = line.mid(start, i - start).toString();
    // 32 characters stay whole, but 33 are cut to 31.
    if (name.size() > WholeNameLength)
        name.truncate(CutNameLength);
    entry->name = name;
    entry->a = quint16(a);
    entry->b = qint16(b);
    return true;
}

RstFile ParseRstFile(const QByteArray& bytes)
{
    RstFile file;
    const QString text = codepage::decode(bytes, WindowsCodePage);
    int section = -1;
    int lineNo = 0;
    const auto take = [&](QStringView line) {
        // Counts pieces, not physical lines: one of 450 characters counts as three.
        ++lineNo;
        if (line.startsWith(u'%')) {
            // An unknown keyword gives -1, which skips everything up to the next % line.
            section = RstSectionOf(line.mid(1));
            return;
        }
        if (section < 0 || !collects(section))
            return;
        RstEntry entry;
        bool tooLarge = false;
        if (ParseRstLine(line, &entry, &tooLarge))
            file.sections[section].append(entry);
        else if (tooLarge)
            file.numberTooLarge.append(lineNo);
    };
    for (QStringView physical : QStringView(text).split(u'\n')) {
        if (physical.endsWith(u'\r'))
            physical.chop(1);
        // A longer line goes on as the next line.
        do {
            take(physical.left(MaxLineLength));
            physical = physical.size() > MaxLineLength ? physical.mid(MaxLineLength) : QStringView();
        } while (!physical.isEmpty());
    }
    return file;
}
