#pragma once
// The project-wide records that follow the recipes: the text list "Sys_Recipe" (one text
// per recipe under its number) and, on graphic panels, the four system recipe pages, four
// pages per recipe built on them (VRECTEMP) and the recipe variable table VRMIBLIST with
// its counter "!NZ" and the names !R01, !R02, ... Works without a window, so the document
// completes these records when it opens a project.
//
//     RecipeSystemRecords records(doc);
//     records.UpdateRecipeTextList();          // after every store and delete
//     records.StoreSystemRecipe(recipe);       // a new recipe on a graphic panel
//     records.RebuildRecipeVariables();        // an existing one was stored
#include "SchemaMessages.h"
#include "TypedStructArrays.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class CVisuDoc;

class RecipeSystemRecords {
public:
    static constexpr unsigned TextSystemPage = 61500;  // 61500..61503 by page type
    static constexpr int CounterRowId = 1;
    static constexpr int PageNameWidth = 31;
    // The recipe's part of "Rec_<name>_0", so that the name stays unique when written.
    static constexpr int RecipePartWidth = 25;

    explicit RecipeSystemRecords(CVisuDoc* doc);
    ~RecipeSystemRecords();

    // 0, or -1 at the first failed read or write.
    int UpdateRecipeTextList();
    // 1 done, 0 failed.
    int StoreSystemRecipe(const svRECIPE& recipe);
    // Type 0..3: the page id, 0 on failure, -1 for another type.
    qint32 CreateSystemPage(int type);
    // The page id, or 0.
    qint32 CreateRecipePage(qint32 systemPage, int type, const QString& recipeName);
    // 1, or 0 when a write failed.
    int CreateRecipeCounter();
    // 1, or 0 when a variable row could not be written.
    int UpdateRecipeVariables(qint32 recipeId);
    // Numbers the table afresh over all recipes: 1, or 0 when a write failed.
    int RebuildRecipeVariables();
    // 1, or 0 when the recipe has no page row or a delete failed.
    int DeleteRecipePages(qint32 recipeId);
    // The recipe's rows whose variable a display field shows and VRMIBLIST lacks.
    int CollectDisplayedVariables(qint32 recipeId, CMibListArray* out);
    // 0 when the field length dialog was shown, else -1.
    int CheckDisplayedVariables(qint32 recipeId);

    // Opens (and so makes) the tables these records use, before a savepoint: a table
    // made inside one that is rolled back would be missing for the next try.
    static void OpenTables(CVisuDoc* doc);
    // The name of variable row n of VRMIBLIST (n = 2 gives "!R01").
    static QString VariableName(int rowId);
    // "Rec_<name>_0" with the name cut so that the whole fits.
    static QString RecipePageBaseName(const QString& recipeName);

private:
    struct Cache;
    bool prepareCache();
    int addVariables(qint32 recipeId);

    CVisuDoc* m_doc;
    std::unique_ptr<Cache> m_cache;
};

// The field length dialog that CheckDisplayedVariables opens (installed by the window part).
std::function<void(CVisuDoc*, CMibListArray&)>& recipeFieldLengthDialog();

// The document's StoreSystemRecipe and UpdateRecipeVariables, each in one savepoint.
void installRecipeServices();
