#pragma once
// Worksheets and shared strings as spreadsheet programs write them, read straight from
// the bytes: several times faster than expat on books of many thousand rows. It takes
// only plain, well-formed XML it can judge fully itself (UTF-8, attributes in ASCII, the
// namespaces declared on the root, no comments, instructions, CDATA, document type or
// rich inline text in cells); anything else it leaves to the expat reader, from the start.
#include "XlsxSheetRows.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

// The part's result; nullopt when the expat reader is to read it (the sheet may hold
// cells of the attempt then).
std::optional<WorkbookError> scanWorksheet(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                                           WorkbookSheet* sheet);
// Appends the texts of the part's strings; false (with nothing appended) when the
// expat reader is to read it.
bool scanSharedStrings(const QByteArray& bytes, QStringList* strings);
