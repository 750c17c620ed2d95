#pragma once
// What the document asks of the import and export part. The kind mask: bit 0 digital
// variables, 1 analog variables, 2 string variables, 3 error messages, 4 status messages.
#include <functional>

class CVisuDoc;

struct ExchangeServices {
    std::function<void(CVisuDoc*, int kindMask)> OnImportPlugin;
    std::function<void(CVisuDoc*, int kindMask)> OnExportExcel;
    // Writes the recipe structure files.
    std::function<void(CVisuDoc*)> RecipeStructExport;
    // Removes the texts of a language (1..32) and what depends on them; 0 done, anything
    // else refused (the current language) or failed. ask: ask the user before refusing.
    std::function<int(CVisuDoc*, int language, int ask)> DeleteLanguageTexts;
    // The automatic import of a controller's symbol list for one driver (its [CommonID]).
    std::function<void(CVisuDoc*, int driverId)> ImportDriverSymbols;
    // The same for every driver of the symbolic protocols, at the start of code generation.
    std::function<void(CVisuDoc*)> ImportAllSymbols;
};

ExchangeServices& exchangeServices();
