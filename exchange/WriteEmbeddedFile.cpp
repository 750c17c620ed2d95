#include "WriteEmbeddedFile.h"

#include "ExchangeSheets.h"
#include "UserMessages.h"
#include "UserPrompts.h"

Workbook exchangeTemplateWorkbook()
{
    Workbook book;
    book.setFormat(WorkbookFormat::Xlsx);
    for (ExchangeSheet kind : c_ExchangeSheetOrder) {
        WorkbookSheet& sheet = book.addSheet(exchangeSheetName(kind));
        for (const QString& column : exchangeColumnNames(kind))
            sheet.addColumn(column);
    }
    return book;
}

void WriteEmbeddedFile(QString& path)
{
    if (path.isEmpty() || writeWorkbook(path, exchangeTemplateWorkbook())) {
        path.clear();
        // The text leads with a slot for the caller's prefix (the tag-list import names itself).
        DisplayUserMessage(5690, CaptionError, MessageBox::IconWarning, QString());
    }
}
