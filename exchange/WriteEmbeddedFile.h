#pragma once
// A new exchange workbook: the five sheets in their tab order, each with its column
// names in row 1 (bold Arial 10) and nothing else. Built in code; there is no
// template file to carry around.
#include "Workbook.h"

#include <QString>

Workbook exchangeTemplateWorkbook();

// Writes a new exchange workbook at the path, over an existing (even read-only) file.
// When it cannot be written, message 5690 is shown and the path is emptied, so the
// caller's own opening of the workbook fails.
void WriteEmbeddedFile(QString& path);
