#pragma once
// What went wrong with a workbook, in a form the caller can turn into a numbered
// message: the kind picks the text, the path and the detail are its inserts.
#include <QString>

enum class WorkbookErrorKind {
    None,
    NotFound,      // no file at the path
    ReadFailed,    // the file exists but cannot be read (permissions, I/O)
    UnknownFormat, // neither an .xls nor an .xlsx by its first bytes
    Corrupt,       // recognised but broken, hostile or beyond the sheet limits
    Protected,     // the .xls is protected by a password
    NoSuchTable,   // the workbook has no sheet of that table name
    BadTableName,  // a sheet of that name cannot exist in a workbook
    WriteFailed,   // writing the .xlsx or replacing the old file failed
};

struct WorkbookError {
    WorkbookErrorKind kind = WorkbookErrorKind::None;
    QString path;   // the workbook file
    QString detail; // what exactly: the part, the sheet, the library's or system's words

    explicit operator bool() const { return kind != WorkbookErrorKind::None; }
    static WorkbookError make(WorkbookErrorKind kind, const QString& path, const QString& detail = {})
    {
        return {kind, path, detail};
    }
};

// Number of the language text that words an error of this kind (inserts: path, detail).
unsigned workbookErrorTextId(WorkbookErrorKind kind);
// The same in plain English, for logs and test output.
QString workbookErrorDescription(const WorkbookError& error);
