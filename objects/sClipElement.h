#pragma once
// One element of a clipboard payload: a record turned into text, or a marker.
#include <QString>

struct sClipElement {
    char origin = 0;  // 'L' list form, 'D' page-editor form
    qint16 code = 0;  // record code (ClipRecordTables.h) or marker
    QString values;   // the field values, concatenated
    QString lengths;  // "n|" per field
};
