#include "FunctionParameterIds.h"

namespace {

// The decimal number at the start of text ("%d"); 0 without one or beyond 32 bits.
qint32 leadingNumber(QStringView text)
{
    qsizetype n = 0;
    if (n < text.size() && (text[n] == u'-' || text[n] == u'+'))
        ++n;
    while (n < text.size() && text[n] >= u'0' && text[n] <= u'9')
        ++n;
    bool ok = false;
    const qint32 value = text.left(n).toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

bool IsParameterValueLetter(QChar letter) { return letter == u'K' || letter == u'Q'; }

QString RewriteParameterIds(QStringView text, const std::function<qint32(QChar letter, qint32 id)>& map)
{
    QString out;
    out.reserve(text.size() + 8);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u';', start);
        const bool ended = end >= 0;
        if (!ended)
            end = text.size();
        const QStringView token = text.mid(start, end - start);
        if (token.isEmpty() || IsParameterValueLetter(token.front()))
            out += token;
        else
            out += token.front() + QString::number(map(token.front(), leadingNumber(token.mid(1))));
        if (ended)
            out += u';';
        start = end + 1;
    }
    return out;
}

