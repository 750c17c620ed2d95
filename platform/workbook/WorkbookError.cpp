/*
 * Maps an error kind to the number of its language text or to an English sentence. Both switches
 * go without a default, so that a compiler can warn when a new kind is not handled.
 */
#include "WorkbookError.h"

// The numbers do not follow the order of the enum, so they cannot be computed from it; 0 means
// there is no text.
unsigned workbookErrorTextId(WorkbookErrorKind kind)
{
    switch (kind) {
    case WorkbookErrorKind::None: return 0;
    case WorkbookErrorKind::NotFound: return 55100;
    case WorkbookErrorKind::ReadFailed: return 55101;
    case WorkbookErrorKind::UnknownFormat: return 55102;
    case WorkbookErrorKind::Corrupt: return 55103;
    case WorkbookErrorKind::Protected: return 55108;
    case WorkbookErrorKind::NoSuchTable: return 55105;
    case WorkbookErrorKind::BadTableName: return 55106;
    case WorkbookErrorKind::WriteFailed: return 55104;
    }
    return 0;
}

QString workbookErrorDescription(const WorkbookError& error)
{
    QString what;
    switch (error.kind) {
    case WorkbookErrorKind::None: return {};
    case WorkbookErrorKind::NotFound: what = QStringLiteral("does not exist"); break;
    case WorkbookErrorKind::ReadFailed: what = QStringLiteral("cannot be read"); break;
    case WorkbookErrorKind::UnknownFormat: what = QStringLiteral("is not an Excel workbook"); break;
    case WorkbookErrorKind::Corrupt: what = QStringLiteral("is damaged"); break;
    case WorkbookErrorKind::Protected: what = QStringLiteral("is password protected"); break;
    case WorkbookErrorKind::NoSuchTable: what = QStringLiteral("has no such sheet"); break;
    case WorkbookErrorKind::BadTableName: what = QStringLiteral("cannot hold a sheet of that name"); break;
    case WorkbookErrorKind::WriteFailed: what = QStringLiteral("cannot be written"); break;
    }
    // Both inserts are filled in one call, so a "%2" inside the path is left alone. A missing
    // "a.xls" gives "workbook a.xls does not exist", followed by a colon and the detail if there
    // is one.
    QString text = QStringLiteral("workbook %1 %2").arg(error.path, what);
    if (!error.detail.isEmpty())
        text += QStringLiteral(": ") + error.detail;
    return text;
}
