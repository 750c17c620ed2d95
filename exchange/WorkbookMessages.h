#pragma once
// Workbook errors worded for the user, and the opening of a workbook for adding rows
// with everything the user must hear about it.
#include "ExcelDatabase.h"

QString workbookErrorMessage(const WorkbookError& error);
// Shows the error in a message box with the error caption.
void ShowWorkbookError(const WorkbookError& error);

// Opens the workbook at the path to add rows (a missing file becomes a new workbook).
// An .xls cannot be extended: the user is told that the rows go to the .xlsx beside
// it. Read errors are shown; false then, and nothing is opened.
bool OpenWorkbookForAppend(ExcelDatabase& database, const QString& path);
// Writes the added rows and closes the database; a failure is shown and leaves the
// old file as it was.
bool CloseWorkbookAfterAppend(ExcelDatabase& database);
