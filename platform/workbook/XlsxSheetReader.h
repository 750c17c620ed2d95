#pragma once
// A worksheet part read with expat, several times faster than the general reader on
// sheets of many thousand rows. It reads a part exactly as the general reader does or
// not at all: a part it does not take (XML the general reader may judge otherwise, a
// document type declaration) is left to the general reader.
#include "XlsxSheetRows.h"

#include <QByteArray>

#include <optional>

// The part's result; nullopt when the general reader is to read it (the sheet may hold
// cells of the attempt then).
std::optional<WorkbookError> readWorksheetFast(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                                               WorkbookSheet* sheet);
