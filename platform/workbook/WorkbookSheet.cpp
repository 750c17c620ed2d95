/*
 * Stores a sheet as sorted rows of sorted cells and presents it as a table with its column names
 * in row 0. setCell is where rows and cells are added and removed, and it keeps both orders and
 * drops empty rows. The table methods rely on that: they take the first or last cell of a row
 * without checking that there is one. The two free functions convert between tab and table names.
 */
#include "WorkbookSheet.h"

#include <algorithm>

QString tableNameOfSheet(const QString& sheetName)
{
    // A name already in table form stays as it is.
    if (sheetName.endsWith(u'$'))
        return sheetName;
    if (sheetName.contains(u' '))
        return u'\'' + sheetName + QStringLiteral("'$");
    return sheetName + u'$';
}

QString sheetNameOfTable(const QString& tableName)
{
    if (!tableName.endsWith(u'$'))
        return tableName;
    QString name = tableName.chopped(1);
    // The driver quotes only names holding a blank.
    if (name.contains(u' ') && name.size() >= 2 && name.startsWith(u'\'') && name.endsWith(u'\''))
        name = name.mid(1, name.size() - 2);
    return name;
}

QString WorkbookSheet::tableName() const
{
    return tableNameOfSheet(m_name);
}

WorkbookSheet::Row* WorkbookSheet::findRow(int index)
{
    // Finds the first row at or after the index; a different index there means that the row holds
    // no cells.
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), index,
                               [](const Row& row, int i) { return row.index < i; });
    return it != m_rows.end() && it->index == index ? &*it : nullptr;
}

const WorkbookSheet::Row* WorkbookSheet::findRow(int index) const
{
    return const_cast<WorkbookSheet*>(this)->findRow(index);
}

// Finds or makes the row, then the cell in it. Inserting or erasing can move the stored rows, so
// pointers from findRow do not outlast this call.
void WorkbookSheet::setCell(int row, int column, QString text)
{
    auto rowIt = m_rows.end();
    // Readers and writers mostly go forward: check the last row before searching.
    if (m_rows.empty() || m_rows.back().index < row) {
        if (text.isEmpty())
            return;
        // Rows of a table are alike: room for as many cells as the row before.
        const std::size_t room = m_rows.empty() ? 0 : m_rows.back().cells.size();
        rowIt = m_rows.insert(m_rows.end(), Row{row, {}});
        rowIt->cells.reserve(room);
    } else {
        rowIt = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                 [](const Row& r, int i) { return r.index < i; });
        if (rowIt == m_rows.end() || rowIt->index != row) {
            // Clearing a cell in a row that does not exist must not create the row.
            if (text.isEmpty())
                return;
            rowIt = m_rows.insert(rowIt, Row{row, {}});
        }
    }
    auto& cells = rowIt->cells;
    // The usual append to the right skips the search; otherwise the cell goes where the columns
    // stay ascending.
    auto cellIt = !cells.empty() && cells.back().column < column
                      ? cells.end()
                      : std::lower_bound(cells.begin(), cells.end(), column,
                                         [](const Cell& c, int i) { return c.column < i; });
    if (cellIt != cells.end() && cellIt->column == column) {
        if (text.isEmpty())
            cells.erase(cellIt);
        else
            cellIt->text = std::move(text);
    } else if (!text.isEmpty()) {
        cells.insert(cellIt, Cell{column, std::move(text)});
    }
    // Erasing the last cell must take the row with it, as columnNames and records read back() and
    // front() of the cells unchecked.
    if (cells.empty())
        m_rows.erase(rowIt);
}

QString WorkbookSheet::cell(int row, int column) const
{
    const Row* r = findRow(row);
    if (!r)
        return {};
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                               [](const Cell& c, int i) { return c.column < i; });
    return it != r->cells.end() && it->column == column ? it->text : QString();
}

QStringList WorkbookSheet::columnNames() const
{
    const Row* header = findRow(0);
    if (!header)
        return {};
    QStringList names;
    // Names at columns 0 and 2 give a count of 3. The loop first fills in F1, F2 and F3, then the
    // real names replace F1 and F3, leaving F2 for the gap.
    const int count = header->cells.back().column + 1;
    names.reserve(count);
    for (int c = 0; c < count; ++c)
        names.append(QStringLiteral("F%1").arg(c + 1));
    for (const Cell& cell : header->cells)
        names[cell.column] = cell.text;
    return names;
}

int WorkbookSheet::columnIndex(const QString& name) const
{
    // The list includes the made-up names, so "F2" finds an unnamed column too.
    const QStringList names = columnNames();
    for (int c = 0; c < names.size(); ++c)
        if (names[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int WorkbookSheet::addColumn(const QString& name)
{
    const Row* header = findRow(0);
    // The new column follows the last header cell; gaps before it are not filled.
    const int column = header ? header->cells.back().column + 1 : 0;
    setCell(0, column, name);
    return column;
}

QList<QStringList> WorkbookSheet::records() const
{
    QList<QStringList> result;
    const Row* header = findRow(0);
    if (!header)
        return result;
    const int count = header->cells.back().column + 1;
    for (const Row& row : m_rows) {
        // Cells ascend by column, so if the first lies beyond the header, the others do too.
        if (row.index == 0 || row.cells.front().column >= count)
            continue;
        QStringList record;
        record.resize(count);
        for (const Cell& cell : row.cells) {
            if (cell.column >= count)
                break;
            record[cell.column] = cell.text;
        }
        result.append(record);
    }
    return result;
}
