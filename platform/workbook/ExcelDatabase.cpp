/*
 * Holds one workbook in memory between open and close and lets callers add sheets, columns and
 * rows to it by table definition. Changes touch only the memory copy and set m_modified; close
 * writes the book if that flag is set. addRow goes through openTable, which checks that the
 * database is open and creates what the definition lacks.
 */
#include "ExcelDatabase.h"

#include "WorkbookLimits.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

WorkbookError ExcelDatabase::open(const QString& path)
{
    // The previous book goes first, unsaved changes included, so a failed read leaves the database
    // closed.
    discard();
    Workbook book;
    if (QFileInfo::exists(path)) {
        if (WorkbookError error = readWorkbook(path, &book))
            return error;
    }
    m_path = path;
    m_book = std::move(book);
    m_open = true;
    return {};
}

QString ExcelDatabase::xlsxPathBeside(const QString& path)
{
    const QFileInfo info(path);
    QString base = info.fileName();
    // Only the last extension goes: "a.b.xls" gives "a.b.xlsx". A dot in first place is part of
    // the name and stays.
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot > 0)
        base.truncate(dot);
    return info.dir().filePath(base + QStringLiteral(".xlsx"));
}

QString ExcelDatabase::writePath() const
{
    return m_book.format() == WorkbookFormat::Xls ? xlsxPathBeside(m_path) : m_path;
}

WorkbookError ExcelDatabase::openTable(const WorkbookTableDef& def)
{
    if (!m_open)
        return WorkbookError::make(WorkbookErrorKind::WriteFailed, m_path, QStringLiteral("database not open"));
    WorkbookSheet* sheet = m_book.sheetOfTable(def.tableName);
    if (!sheet) {
        const QString name = sheetNameOfTable(def.tableName);
        if (!isValidSheetName(name))
            return WorkbookError::make(WorkbookErrorKind::BadTableName, m_path, def.tableName);
        sheet = &m_book.addSheet(name);
        m_modified = true;
    }
    for (const WorkbookFieldDef& field : def.fields) {
        // Looking the name up anew for each field means that a name given twice, even in other
        // case, adds one column only.
        if (sheet->columnIndex(field.columnName()) < 0) {
            if (sheet->columnNames().size() >= WorkbookLimits::MaxColumns)
                return WorkbookError::make(WorkbookErrorKind::WriteFailed, m_path,
                                           QStringLiteral("sheet %1 is full").arg(sheet->name()));
            sheet->addColumn(field.columnName());
            m_modified = true;
        }
    }
    return {};
}

WorkbookError ExcelDatabase::addRow(const WorkbookTableDef& def, const QStringList& values)
{
    if (WorkbookError error = openTable(def))
        return error;
    WorkbookSheet* sheet = m_book.sheetOfTable(def.tableName);
    // Row 0 is reserved for the column names, so records start at 1. With the last cell in row 9
    // the new record goes to row 10.
    const int row = std::max(sheet->rowCount(), 1);
    if (row >= WorkbookLimits::MaxRows)
        return WorkbookError::make(WorkbookErrorKind::WriteFailed, m_path,
                                   QStringLiteral("sheet %1 is full").arg(sheet->name()));
    // One list of names serves the whole record, since columnIndex would build it again per field.
    // The match follows the same rule: first equal name, ignoring case.
    const QStringList columns = sheet->columnNames();
    for (qsizetype i = 0; i < def.fields.size() && i < values.size(); ++i) {
        const WorkbookFieldDef& field = def.fields[i];
        int column = -1;
        for (int c = 0; c < columns.size() && column < 0; ++c)
            if (columns[c].compare(field.columnName(), Qt::CaseInsensitive) == 0)
                column = c;
        // An empty value stores no cell, so a record of empty values takes up no row.
        sheet->setCell(row, column, values[i].left(field.size));
    }
    m_modified = true;
    return {};
}

WorkbookError ExcelDatabase::close()
{
    WorkbookError error;
    if (m_open && m_modified)
        error = writeWorkbook(writePath(), m_book);
    // The book is dropped even when the write failed; the returned error is all that remains of
    // it.
    discard();
    return error;
}

void ExcelDatabase::discard()
{
    m_path.clear();
    m_book = Workbook();
    m_open = false;
    m_modified = false;
}
