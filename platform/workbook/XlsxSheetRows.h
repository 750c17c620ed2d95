#pragma once
// What the .xlsx reader needs besides the XML: the book's shared strings, cell formats
// and date system, the cell texts made from them, and the rows of one worksheet as a
// parser meets them (row and cell numbering, the sheet limits, the cells' texts).
#include "CellText.h"
#include "WorkbookError.h"
#include "WorkbookSheet.h"

#include <QString>
#include <QStringList>

#include <vector>

struct XlsxContext {
    QString path;
    QStringList sharedStrings;
    std::vector<NumberFormatKind> cellFormats;  // per cellXfs index
    bool date1904 = false;

    WorkbookError corrupt(const QString& part, const QString& what) const;
};

// Characters XML cannot carry are written as "_xHHHH_"; "_x005F_" stands for "_".
QString decodeEscapes(const QString& text);

// The cells of one worksheet, fed in document order: startRow for each <row>, startCell
// and endCell around each <c>. An error ends the reading.
class XlsxSheetRows {
public:
    XlsxSheetRows(const XlsxContext& ctx, const QString& part, WorkbookSheet* sheet)
        : m_ctx(ctx), m_part(part), m_sheet(sheet)
    {
    }
    // Rows count afresh in every <sheetData>.
    void startSheetData() { m_rowIndex = -1; }
    // r: the row's number attribute, empty when it has none.
    WorkbookError startRow(QStringView r);
    // The cell's reference, type and style attributes (empty when missing).
    WorkbookError startCell(QStringView ref, QStringView type, QStringView style);
    // The cell's <v> text and the text of its <is>.
    WorkbookError endCell(const QString& value, const QString& inlineText);

private:
    const XlsxContext& m_ctx;
    const QString& m_part;
    WorkbookSheet* m_sheet;
    int m_rowIndex = -1;
    int m_column = -1;
    int m_cellRow = 0;
    QString m_type;
    int m_style = 0;
};
