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

// The id as QString::number writes it, into buffer (12 characters suffice); its length.
qsizetype writeNumber(qint32 id, char16_t* buffer)
{
    char16_t digits[12];
    qsizetype count = 0;
    quint32 rest = id < 0 ? 0u - quint32(id) : quint32(id);
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    qsizetype n = 0;
    if (id < 0)
        buffer[n++] = u'-';
    while (count > 0)
        buffer[n++] = digits[--count];
    return n;
}

}  // namespace

bool IsParameterValueLetter(QChar letter) { return letter == u'K' || letter == u'Q'; }

namespace parameter_ids_detail {

bool rewriteInPlace(QString& text, MapFunction map, void* context)
{
    const QStringView view = text;
    QString out;
    // Everything before this has been taken into out (once the text changed).
    qsizetype taken = 0;
    bool changed = false;
    char16_t number[12];
    qsizetype start = 0;
    while (start < view.size()) {
        qsizetype end = view.indexOf(u';', start);
        if (end < 0)
            end = view.size();
        const QStringView token = view.mid(start, end - start);
        if (!token.isEmpty() && !IsParameterValueLetter(token.front())) {
            const QStringView written = token.mid(1);
            const qint32 id = leadingNumber(written);
            const qint32 mapped = map(context, token.front(), id);
            const qsizetype length = writeNumber(mapped, number);
            // The token as it would be written back; a token in another form ("A012",
            // "A5x", "A") is written back in the plain form.
            if (written != QStringView(number, length)) {
                if (!changed) {
                    out.reserve(view.size() + 16);
                    changed = true;
                }
                out.append(view.mid(taken, start + 1 - taken));
                out.append(QStringView(number, length));
                taken = end;
            }
        }
        start = end + 1;
    }
    if (!changed)
        return false;
    out.append(view.mid(taken));
    text = std::move(out);
    return true;
}

}  // namespace parameter_ids_detail

QString RewriteParameterIds(QStringView text, const std::function<qint32(QChar letter, qint32 id)>& map)
{
    QString out = text.toString();
    RewriteParameterIdsInPlace(out, map);
    return out;
}

int CountedParameterKind(QChar letter)
{
    switch (letter.unicode()) {
    case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'S': case 'p': case 'P':
        return letter.unicode();
    case 'T': case 'L':
        return 'T';
    default:
        return 0;
    }
}
