/*
 * Reads the integer at the start of a text. Both readers share one scanner that passes them digit
 * by digit, and they differ in what their step does on overflow: one wraps, the other clamps.
 */
#include "ProfileNumbers.h"

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

namespace {

template <typename Step>
qsizetype scan(QStringView text, bool* negative, Step step)
{
    qsizetype i = 0;
    *negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        *negative = text[i++] == u'-';
    const qsizetype digits = i;
    while (i < text.size() && isAsciiDigit(text[i]))
        step(text[i++].unicode() - '0');
    // A sign without digits counts as nothing taken: "-12x" gives 3, "-x" gives 0.
    return i == digits ? 0 : i;
}

}  // namespace

quint32 leadingInteger(QStringView text, qsizetype* used)
{
    quint32 n = 0;
    bool negative = false;
    const qsizetype end = scan(text, &negative, [&n](int digit) { n = n * 10u + quint32(digit); });
    if (used)
        *used = end;
    if (!end)
        return 0;
    // Unsigned negation wraps, so "-1" gives 4294967295.
    return negative ? 0u - n : n;
}

qint64 leadingDecimalClamped(QStringView text, qsizetype* used)
{
    qint64 n = 0;
    bool negative = false;
    const qsizetype end = scan(text, &negative, [&n](int digit) {
        // n is at most 2^32 - 1 before each step, so the product fits easily into 64 bits however
        // long the text is.
        n = n * 10 + digit;
        if (n > 0xFFFFFFFFLL)
            n = 0xFFFFFFFFLL;
    });
    if (used)
        *used = end;
    return negative ? -n : n;
}
