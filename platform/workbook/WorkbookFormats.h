#pragma once
// The two readers behind readWorkbook; each fills an empty book or reports why not.
#include "Workbook.h"

WorkbookError readXlsWorkbook(const QString& path, Workbook* book);
WorkbookError readXlsxWorkbook(const QString& path, Workbook* book);
