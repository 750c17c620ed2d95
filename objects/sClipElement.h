#pragma once
// One element of a clipboard payload: a record turned into text, or a marker.
#include <QString>

#include <memory>

struct sClipElement {
    char origin = 0;  // 'L' list form, 'D' page-editor form
    qint16 code = 0;  // record code (ClipRecordTables.h) or marker
    QString values;   // the field values, concatenated
    QString lengths;  // "n|" per field
    // The record of the code's table as reading the payload checked it, kept so that the
    // paste need not decode the text again; null when it was not read from a payload.
    std::shared_ptr<const void> decoded = {};
};
