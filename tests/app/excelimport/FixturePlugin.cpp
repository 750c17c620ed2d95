// An import plug-in for the tests: it describes itself and writes a small exchange
// workbook; built a second time with only its description.
#include <cstring>

#ifndef XLS_FIXTURE_DESCRIPTION_ONLY
#include "ExchangeRows.h"
#include "ExchangeSheets.h"
#include "Workbook.h"
#endif

extern "C" __attribute__((visibility("default"))) int GetDescription(char* buf, int size)
{
    const char* text = "Fixture tags";
    std::strncpy(buf, text, size_t(size));
    return int(std::strlen(text));
}

#ifndef XLS_FIXTURE_DESCRIPTION_ONLY
extern "C" __attribute__((visibility("default"))) void CreateEcxelSheet(const char* utf8Path)
{
    Workbook book;
    WorkbookSheet& sheet = book.addSheet(exchangeSheetName(ExchangeSheet::DMIB));
    const QStringList header = exchangeColumnNames(ExchangeSheet::DMIB);
    for (int c = 0; c < header.size(); ++c)
        sheet.setCell(0, c, header[c]);
    const char* names[] = {"PlugA", "PlugB", "pluga"};
    for (int r = 0; r < 3; ++r) {
        DmibExchangeValues v;
        v.name = QString::fromLatin1(names[r]);
        v.mode = 1;
        const QStringList row = exchangeRowDMIB(v);
        for (int c = 0; c < row.size(); ++c)
            sheet.setCell(r + 1, c, row[c]);
    }
    writeWorkbook(QString::fromUtf8(utf8Path), book);
}
#endif
