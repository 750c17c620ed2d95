#include "MessageFormat.h"

// Minimal form: %s and %d only; the full typed formatter replaces this.
QString formatMessage(const QString& format, std::span<const FormatArg> args)
{
    QString out;
    size_t next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        QChar c = format[i];
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        QChar t = format[++i];
        if (t == u'%') {
            out += u'%';
            continue;
        }
        if (next >= args.size()) {
            out += QStringLiteral("<%") + t + QStringLiteral("?>");
            continue;
        }
        const auto& v = args[next++].value();
        if (auto s = std::get_if<QString>(&v))
            out += *s;
        else if (auto n = std::get_if<std::int64_t>(&v))
            out += QString::number(*n);
        else if (auto u = std::get_if<std::uint64_t>(&v))
            out += QString::number(*u);
        else
            out += QString::number(std::get<double>(v));
    }
    return out;
}
