/*
 * Turns workbook errors into user texts and wraps opening and closing a workbook, so that a caller
 * gets a plain true or false after the user has been told. Rows are added between a successful
 * open and the close.
 */
#include "WorkbookMessages.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>

QString workbookErrorMessage(const WorkbookError& error)
{
    if (!error)
        return {};
    return formatMessage(loadText(workbookErrorTextId(error.kind)),
                         {QDir::toNativeSeparators(error.path), error.detail});
}

void ShowWorkbookError(const WorkbookError& error)
{
    if (!error)
        return;
    DisplayUserMessage(workbookErrorTextId(error.kind), CaptionError, MessageBox::IconWarning,
                       QDir::toNativeSeparators(error.path), error.detail);
}

bool OpenWorkbookForAppend(ExcelDatabase& database, const QString& path)
{
    // A set error converts to true, so this branch is the failure path.
    if (WorkbookError error = database.open(path)) {
        ShowWorkbookError(error);
        return false;
    }
    // Differing paths mean the rows go to another file; this is a notice, and the opening still
    // succeeds.
    if (database.writePath() != database.path())
        DisplayUserMessage(55107, CaptionWarning, MessageBox::IconInformation, QDir::toNativeSeparators(path),
                           QDir::toNativeSeparators(database.writePath()));
    return true;
}

bool CloseWorkbookAfterAppend(ExcelDatabase& database)
{
    if (WorkbookError error = database.close()) {
        ShowWorkbookError(error);
        return false;
    }
    return true;
}
