/*
 * Picks the reader by the file's first bytes, whatever its extension says, and passes on its
 * result.
 */
#include "WorkbookFormats.h"

#include <QFile>
#include <QFileInfo>

WorkbookError readWorkbook(const QString& path, Workbook* book)
{
    *book = Workbook();
    const QFileInfo info(path);
    if (!info.exists())
        return WorkbookError::make(WorkbookErrorKind::NotFound, path);
    QFile file(path);
    // For a folder the open is skipped, so there is no system message and a fixed text stands in.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return WorkbookError::make(WorkbookErrorKind::ReadFailed, path,
                                   info.isFile() ? file.errorString() : QStringLiteral("not a file"));
    const QByteArray head = file.read(8);
    file.close();

    WorkbookError error;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        error = readXlsWorkbook(path, book);
    else if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        error = readXlsxWorkbook(path, book);
    else
        error = WorkbookError::make(WorkbookErrorKind::UnknownFormat, path);
    // A reader may have filled part of the book before it failed.
    if (error)
        *book = Workbook();
    return error;
}
