/*
 * Fills the sheets of the exchange template with a few demo rows that refer to each other by name,
 * and saves them as one workbook. Each record is filled as a value struct, turned into cells by
 * the row function of its kind and appended to the sheet of that kind. The book is built in memory
 * and written once at the end.
 */
#include "DemoWorkbook.h"

#include "ExchangeRows.h"
#include "ExchangeSheets.h"
#include "WriteEmbeddedFile.h"

bool WriteDemoWorkbook(const QString& path, QString* error)
{
    Workbook book = exchangeTemplateWorkbook();
    const auto append = [&](ExchangeSheet kind, const QStringList& row) {
        WorkbookSheet* sheet = book.sheetOfTable(exchangeTableName(kind));
        if (!sheet)
            return;
        // Taken before the first cell is set, so that all cells of the row land on one line: a
        // sheet with 3 rows gets the new one at index 3.
        const int at = sheet->rowCount();
        for (int c = 0; c < row.size(); ++c)
            sheet->setCell(at, c, row[c]);
    };
    DmibExchangeValues valve{QStringLiteral("TankValve"), QStringLiteral("Tank"), 1, QStringLiteral("closed"),
                             QStringLiteral("open"), std::nullopt, QStringLiteral("Inlet valve of the tank")};
    append(ExchangeSheet::DMIB, exchangeRowDMIB(valve));
    DmibExchangeValues mixer{QStringLiteral("MixerOn"), QStringLiteral("Tank"), 1, QStringLiteral("off"),
                             QStringLiteral("on"), std::nullopt, QStringLiteral("Mixer motor")};
    append(ExchangeSheet::DMIB, exchangeRowDMIB(mixer));
    AmibExchangeValues level;
    level.name = QStringLiteral("TankLevel");
    level.group1 = QStringLiteral("Tank");
    level.mode = 1;
    level.type = 11;
    // Names the TankMax row added below instead of holding a number, so the two spellings must
    // stay the same.
    level.oplaus = QStringLiteral("TankMax");
    level.uplaus = QStringLiteral("0");
    level.decimalSet = 1;
    level.comment = QStringLiteral("Filling level in percent");
    append(ExchangeSheet::AMIB, exchangeRowAMIB(level));
    AmibExchangeValues max;
    max.name = QStringLiteral("TankMax");
    max.group1 = QStringLiteral("Tank");
    max.mode = 1;
    max.type = 1;
    max.oplaus = QStringLiteral("100");
    max.uplaus = QStringLiteral("0");
    max.comment = QStringLiteral("Highest allowed level");
    append(ExchangeSheet::AMIB, exchangeRowAMIB(max));
    SmibExchangeValues recipe{QStringLiteral("TankRecipe"), QStringLiteral("Tank"), 1, QStringLiteral("Water"), 16,
                              std::nullopt, QStringLiteral("Product in the tank")};
    append(ExchangeSheet::SMIB, exchangeRowSMIB(recipe));
    MessageExchangeValues full;
    full.name = QStringLiteral("TankFull");
    full.group1 = QStringLiteral("Tank");
    full.text = QStringLiteral("Tank full: {A#TankLevel} %, valve {D#TankValve}");
    full.bitOffset = -1;
    full.prio = 1;
    // Two bits are set together, which gives 0x0102.
    full.errorGroup = 0x0002 | 0x0100;
    append(ExchangeSheet::ERRORMSG, exchangeRowERRORMSG(full));
    // Starts as a copy, so everything but the name and text carries over from the first message.
    MessageExchangeValues mixerFault = full;
    mixerFault.name = QStringLiteral("MixerFault");
    mixerFault.text = QStringLiteral("Mixer does not run ({D#MixerOn})");
    append(ExchangeSheet::ERRORMSG, exchangeRowERRORMSG(mixerFault));
    // The declared value tests true on failure, and its description becomes the caller's reason.
    if (const WorkbookError failed = writeWorkbook(path, book)) {
        if (error)
            *error = workbookErrorDescription(failed);
        return false;
    }
    return true;
}
