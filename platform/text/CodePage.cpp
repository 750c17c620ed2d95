#include "CodePage.h"

namespace codepage {

bool isSupported(int codePage) { return codePage == Utf8 || codePage == 1252; }
bool isDoubleByte(int) { return false; }

QString decode(QByteArrayView bytes, int codePage)
{
    if (codePage == Utf8)
        return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

QByteArray encode(QStringView text, int codePage, bool* lossless)
{
    if (lossless)
        *lossless = true;
    if (codePage == Utf8)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0xFF) {
            out.append('?');
            if (lossless)
                *lossless = false;
        } else {
            out.append(char(c.unicode()));
        }
    }
    return out;
}

}  // namespace codepage
