#include "CCopyFile.h"

int CCopyFile::CopyTo(const QString& destination)
{
    if (!isOpen())
        return 0;
    QFile target(destination);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    char buffer[2048];
    for (;;) {
        const qint64 got = read(buffer, sizeof buffer);
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        if (target.write(buffer, got) != got)
            return 0;
    }
    // A full disk may only show when the last block is flushed.
    return target.flush() ? 1 : 0;
}
