#pragma once
// The demo's Excel workbook in the exchange layout: a tank area with a few variables and
// two error messages whose texts name them, ready for Project › Import from Excel.
#include <QString>

// Writes the workbook at path; false with the reason in *error.
bool WriteDemoWorkbook(const QString& path, QString* error);
