/*
 * Splits a parameter text at its semicolons and reads the number behind each item's kind letter.
 * Both functions work on views, so the text must outlive the call.
 */
#include "FunctionParameterText.h"

#include <limits>

long ParameterNumber(QStringView item)
{
    if (item.size() < 2)
        return 0;
    // Leading blanks and a sign as the C library reads numbers; the digits that follow.
    QStringView rest = item.mid(1);
    qsizetype i = 0;
    while (i < rest.size() && rest[i].isSpace())
        ++i;
    bool negative = false;
    if (i < rest.size() && (rest[i] == u'-' || rest[i] == u'+'))
        negative = rest[i++] == u'-';
    qint64 value = 0;
    for (; i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9'; ++i) {
        value = value * 10 + (rest[i].unicode() - u'0');
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is:
        // "A2147483648" gives 0, "A2147483647" its number.
        if (value > std::numeric_limits<qint32>::max())
            return 0;  // not an id of ours
    }
    return long(negative ? -value : value);
}

void ForEachParameterItem(QStringView text, bool withUnended,
                          const std::function<void(const FunctionParameterItem&)>& visit)
{
    qsizetype start = 0;
    while (start <= text.size()) {
        const qsizetype end = text.indexOf(u';', start);
        // "A5;T7" visits A5, and T7 only with withUnended. Nothing after the last ';' is no item,
        // but "A5;;" visits a second one with a null kind and id 0.
        if (end < 0 && (!withUnended || start == text.size()))
            break;
        const QStringView item = text.mid(start, (end < 0 ? text.size() : end) - start);
        FunctionParameterItem parsed;
        if (!item.isEmpty()) {
            parsed.kind = item[0];
            parsed.id = ParameterNumber(item);
        }
        visit(parsed);
        if (end < 0)
            break;
        start = end + 1;
    }
}
