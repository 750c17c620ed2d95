#pragma once
// The object transfer list on the clipboard: the source project's path and the list of
// svElementList records, in the byte layout other programs of the family read:
//
//     path     length prefix (1 byte; 0xFF + 16 bits; 0xFF 0xFFFF + 32 bits), UTF-8 bytes
//     count    16 bits; 0xFFFF + 32 bits from 0xFFFF on
//     records  count x 20 bytes: ParentID, ID (32), Index (16), TargetID, TargetType (32),
//              State (16), all little-endian
//
// The clipboard is outside input: a stream whose prefix or count does not fit its length
// is refused whole.
#include "TypedStructArrays.h"

#include <QByteArray>
#include <QString>

QByteArray WriteTransferList(const QString& sourcePath, const CElementListArray& list);
// False (path and list unchanged) for a malformed stream.
bool ReadTransferList(const QByteArray& data, QString* sourcePath, CElementListArray* list);

// Places the stream on the clipboard under the format (a MIME name); replaces all of it.
void PutTransferListOnClipboard(const QString& format, const QString& sourcePath, const CElementListArray& list);
// Reads the clipboard's data of the format. Without such data, or with malformed data, the
// list is left empty and the path unchanged; false then.
bool ReadTransferListFromClipboard(const QString& format, QString* sourcePath, CElementListArray* list);
