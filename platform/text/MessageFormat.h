#pragma once
// printf-style formatting of numbered message texts with typed inserts.
// Conversions: %s %d %i %u %x %X %o %c %f %e %E %g %G %%, flags "-+ 0#", width,
// precision, length prefixes h hh l ll I64 (ignored for the value, used only to
// wrap negative numbers for %u %x %X %o as the C library would: 32 bits unless ll/I64).
// A placeholder whose insert is missing or of the wrong kind renders visibly
// (for example "<%d?>") instead of reading foreign memory as printf would:
//   - numbers are fine for %s (printed in decimal) and integers for %f %e %g;
//   - a text for a number conversion, a floating value for an integer conversion,
//     and a text other than one character for %c are mismatches.
// An unknown conversion is copied as written and takes no insert.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <variant>

class FormatArg {
public:
    // No insert at all: every placeholder that reaches it renders visibly.
    FormatArg() : m_value(QString()), m_missing(true) {}
    FormatArg(const QString& s) : m_value(s) {}
    FormatArg(const char* s) : m_value(QString::fromUtf8(s)) {}
    FormatArg(int v) : m_value(std::int64_t(v)) {}
    FormatArg(long v) : m_value(std::int64_t(v)) {}
    FormatArg(long long v) : m_value(std::int64_t(v)) {}
    FormatArg(unsigned v) : m_value(std::uint64_t(v)) {}
    FormatArg(unsigned long v) : m_value(std::uint64_t(v)) {}
    FormatArg(unsigned long long v) : m_value(std::uint64_t(v)) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(char c) : m_value(QString(QChar::fromLatin1(c))) {}
    FormatArg(QChar c) : m_value(QString(c)) {}

    using Value = std::variant<QString, std::int64_t, std::uint64_t, double>;
    const Value& value() const { return m_value; }
    bool isMissing() const { return m_missing; }

private:
    Value m_value;
    bool m_missing = false;
};

QString formatMessage(const QString& format, std::span<const FormatArg> args);
inline QString formatMessage(const QString& format, std::initializer_list<FormatArg> args)
{
    return formatMessage(format, std::span<const FormatArg>(args.begin(), args.size()));
}
