#pragma once
// printf-style formatting of numbered message texts with typed inserts.
// A placeholder whose insert is missing or of the wrong kind renders visibly
// (for example "<%d?>") instead of reading foreign memory as printf would.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <variant>

class FormatArg {
public:
    FormatArg() : m_value(QString()) {}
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

    using Value = std::variant<QString, std::int64_t, std::uint64_t, double>;
    const Value& value() const { return m_value; }

private:
    Value m_value;
};

QString formatMessage(const QString& format, std::span<const FormatArg> args);
inline QString formatMessage(const QString& format, std::initializer_list<FormatArg> args)
{
    return formatMessage(format, std::span<const FormatArg>(args.begin(), args.size()));
}
