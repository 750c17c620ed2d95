#pragma once
// A workbook opened as the Excel driver opened it: a database whose tables are the
// sheets. Reading gives every sheet's columns and records as text. Writing adds
// rows (always appended, there is no key), creating a missing sheet or column from
// the table definition first; the whole book is written back when the database is
// closed. An .xls cannot be written: its changes go to "<name>.xlsx" beside it.
#include "Workbook.h"
#include "WorkbookTableDef.h"

class ExcelDatabase {
public:
    // Reads the book at the path. A missing file opens as an empty book, which the
    // first written table turns into a file on close. Nothing is read or written on error.
    WorkbookError open(const QString& path);
    bool isOpen() const { return m_open; }
    const QString& path() const { return m_path; }
    // The file that close() writes: the path itself, or the .xlsx beside an .xls.
    QString writePath() const;
    // The .xlsx beside a file: same folder and base name.
    static QString xlsxPathBeside(const QString& path);

    const Workbook& workbook() const { return m_book; }
    QStringList tableNames() const { return m_book.tableNames(); }
    // A sheet by its table name, null when the book has none of that name.
    const WorkbookSheet* table(const QString& tableName) const { return m_book.sheetOfTable(tableName); }

    // Makes sure the sheet and every column of the definition exist; missing ones are
    // added after the last sheet or column.
    WorkbookError openTable(const WorkbookTableDef& def);
    // Appends one record: values in definition order, each placed in the column named
    // by its field and cut to the field's size. Opens the table first when needed.
    WorkbookError addRow(const WorkbookTableDef& def, const QStringList& values);

    bool isModified() const { return m_modified; }
    // Writes the book when it changed, then forgets it. On a failed write the old file
    // stays as it was.
    WorkbookError close();
    // Forgets the book without writing.
    void discard();

private:
    QString m_path;
    Workbook m_book;
    bool m_open = false;
    bool m_modified = false;
};
