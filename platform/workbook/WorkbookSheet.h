#pragma once
// One worksheet: its tab name and every non-empty cell, kept sparse so that a stray
// cell far out costs no more than any other. Seen as a table, row 1 names the
// columns and every later row holding a cell in those columns is one record.
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class WorkbookSheet {
public:
    struct Cell {
        int column;
        QString text;
    };
    struct Row {
        int index;
        std::vector<Cell> cells; // ascending columns, never an empty text
    };

    WorkbookSheet() = default;
    explicit WorkbookSheet(QString name) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    // The name the Excel driver gave the sheet as a table: "NAME$", or "'NAME'$" when it holds a blank.
    QString tableName() const;

    // Rows and columns count from 0; an empty text clears the cell. Taken by value so that a
    // reader's text moves in without another touch of a shared string's count.
    void setCell(int row, int column, QString text);
    QString cell(int row, int column) const;
    // One past the last row holding a cell (0 for an empty sheet).
    int rowCount() const { return m_rows.empty() ? 0 : m_rows.back().index + 1; }
    const std::vector<Row>& rows() const { return m_rows; }

    // Column names from row 1, up to its last non-empty cell; a gap is named "F<n>"
    // after its column number, as the Excel driver named it.
    QStringList columnNames() const;
    // Column of a name, ignoring case (the first of equal names); -1 when none.
    int columnIndex(const QString& name) const;
    // Adds a column after the last named one; returns its index.
    int addColumn(const QString& name);
    // The records below the header row, each as long as columnNames(); rows with no
    // cell in those columns are left out.
    QList<QStringList> records() const;

private:
    Row* findRow(int index);
    const Row* findRow(int index) const;

    QString m_name;
    std::vector<Row> m_rows; // ascending indexes, never a row without cells
};

// A sheet's table name and back: "My Sheet" <-> "'My Sheet'$", "DMIB" <-> "DMIB$". A name already
// ending in "$" is taken as a table name; quotes go only around names holding a blank.
QString tableNameOfSheet(const QString& sheetName);
QString sheetNameOfTable(const QString& tableName);
