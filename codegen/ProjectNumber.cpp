/*
 * Reads a number strictly and independently of the locale, and on top of that a source letter
 * followed by such a number.
 */
#include "ProjectNumber.h"

#include <QByteArray>

#include <charconv>

bool ParseCNumber(QStringView text, double* value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return false;
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    // std::from_chars takes a leading minus but no plus, so the plus is skipped first.
    if (*first == '+')
        ++first;
    double v = 0;
    const auto [end, error] = std::from_chars(first, last, v, std::chars_format::general);
    // Trailing characters fail the whole text ("12.5x"), and value is then left untouched.
    if (error != std::errc() || end != last)
        return false;
    *value = v;
    return true;
}

SourceValue ParseSourceValue(QStringView text)
{
    SourceValue result;
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return result;
    result.source = char(trimmed.front().toLatin1());
    result.valid = ParseCNumber(trimmed.mid(1), &result.value);
    return result;
}
