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
};

ExchangeServices& exchangeServices();
