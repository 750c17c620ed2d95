#pragma once
// What the document asks of the project settings sheets beyond their entry functions.
#include <functional>

class CVisuDoc;
struct svRECIPE;

struct SettingsServices {
    // The project summary sheet on the document's project-info record; true after OK
    // (the record then holds the edited texts).
    std::function<bool(CVisuDoc*)> ShowProjectSummary;
    // The project options sheet; true after OK.
    std::function<bool(CVisuDoc*)> ShowProjectOptions;
    // Repairs the "{#...}" references of the error and status message texts and writes
    // back the rows that changed.
    std::function<void(CVisuDoc*)> RewriteLanguageRecords;
    // Makes sure the system recipe with its function records exists and writes it.
    std::function<int(CVisuDoc*, svRECIPE*)> StoreSystemRecipe;
    // Creates or updates the variables of a recipe.
    std::function<int(CVisuDoc*, qint32 recipeId)> UpdateRecipeVariables;
};

SettingsServices& settingsServices();
