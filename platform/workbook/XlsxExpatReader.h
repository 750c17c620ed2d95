#pragma once
// The large parts of an .xlsx, its worksheets and shared strings, read with expat:
// several times faster than the general reader on books of many thousand rows. A part
// is read exactly as the general reader reads it or not at all: one it does not take
// (XML the general reader may judge otherwise, a document type declaration) is left to
// the general reader.
#include "XlsxSheetRows.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

// The part's result; nullopt when the general reader is to read it (the sheet may hold
// cells of the attempt then).
std::optional<WorkbookError> readWorksheetFast(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                                               WorkbookSheet* sheet);
// Appends the texts of the part's strings; false (with nothing appended) when the
// general reader is to read it.
bool readSharedStringsFast(const QByteArray& bytes, QStringList* strings);
