#pragma once
// A whole workbook in memory: its sheets in tab order and the format it was read from.
// Reading and writing go through readWorkbook and writeWorkbook.
#include "WorkbookError.h"
#include "WorkbookSheet.h"

#include <QList>

enum class WorkbookFormat { None, Xls, Xlsx };

class Workbook {
public:
    WorkbookFormat format() const { return m_format; }
    void setFormat(WorkbookFormat format) { m_format = format; }

    QList<WorkbookSheet>& sheets() { return m_sheets; }
    const QList<WorkbookSheet>& sheets() const { return m_sheets; }
    WorkbookSheet& addSheet(const QString& name);

    // The sheets as the Excel driver listed its tables, in tab order.
    QStringList tableNames() const;
    // A sheet by table name ("DMIB$", "'My Sheet'$") or tab name, ignoring case; null when none.
    WorkbookSheet* sheetOfTable(const QString& tableName);
    const WorkbookSheet* sheetOfTable(const QString& tableName) const;

private:
    WorkbookFormat m_format = WorkbookFormat::None;
    QList<WorkbookSheet> m_sheets;
};

// Reads the file by its content: an OLE compound file is an .xls, a zip an .xlsx;
// anything else is refused. On an error *book is left empty.
WorkbookError readWorkbook(const QString& path, Workbook* book);
// Writes the book as .xlsx, every cell a text cell, row 1 in bold Arial 10. The file is
// written beside the target and renamed over it only when complete, so a failure
// leaves an existing file as it was. A read-only file at the path is replaced.
WorkbookError writeWorkbook(const QString& path, const Workbook& book);
// Whether a sheet of this tab name can exist in a workbook.
bool isValidSheetName(const QString& name);
