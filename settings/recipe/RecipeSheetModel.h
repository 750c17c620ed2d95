#pragma once
// The recipe sheet without its window: the recipe page, the variable page over the same
// rows, the PLC connection of the demand bit, and what the sheet does as a whole: read,
// load another recipe, store everything together with the project's recipe records in
// one savepoint, delete with its questions, stamp a changed list and pass the lock on.
//
//     RecipeSheetModel sheet;
//     sheet.Init(doc);  sheet.Read(doc->currentObjectId());
//     ... sheet.recipe().Exchange(typed, rows, &stamp, &focus) ...
//     sheet.OnSheetApply(0);                    // 1 stored
#include "MibListPageModel.h"
#include "PcPageModel.h"
#include "RecipePageModel.h"
#include "SheetProtocol.h"

#include <functional>

class RecipeSheetModel final : public SheetInterface {
public:
    static constexpr unsigned TextCaption = 51652, TextUsed = 51552, TextAskDelete = 51535;

    RecipeSheetModel();

    int Init(CVisuDoc* doc);
    int Read(qint32 id);
    // UM_SHEET_LOAD: id to read, objectId the sheet's object id (0 in new-object mode).
    int Load(qint32 id, qint32 objectId);
    // 0, or -1 with nothing of this store left in the project.
    int StoreAll();
    // 1 deleted, 0 not, -1 failed (nothing deleted then).
    int Delete(qint32 id);
    // New and Copy of the name combo: the sheet shows the default record, or the recipe
    // shown with its variables and demand bit, as a recipe not stored yet. 0 or -1.
    int TurnIntoNew();
    int TurnIntoCopy();
    // UM_LIST_CHANGED: stamps the recipe and marks the variable page changed.
    void OnListChanged();
    // UM_RECIPE_LOCK and UM_RECIPE_GETLOCK.
    void SetLock(bool locked);
    int GetLock() const { return m_recipe.record.State & 1; }

    // SheetInterface
    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int) override { return Load(id, id); }
    QString OnGetName() override;

    RecipePageModel& recipe() { return m_recipe; }
    MibListPageModel& list() { return m_list; }
    MibListRows& rows() { return m_rows; }
    // The rows both pages' lists show.
    CMibListArray& rowArray() { return m_array; }
    PcPageModel& pc() { return m_pc; }
    CVisuDoc* document() const { return m_doc; }
    qint32 objectId() const { return m_objectId; }
    qint32 resultId() const { return m_resultId; }

    // The window's parts: the sheet's Apply button is enabled; the name combo's text; the
    // lock reaches the variable page; the recipe was loaded again.
    std::function<bool()> applyEnabled;
    std::function<QString()> nameText;
    std::function<void(bool)> onLock;
    std::function<void()> onLoaded;

private:
    CVisuDoc* m_doc = nullptr;
    CMibListArray m_array;
    MibListRows m_rows;
    RecipePageModel m_recipe;
    MibListPageModel m_list;
    PcPageModel m_pc;
    qint32 m_objectId = 0;
    qint32 m_resultId = 0;
};

// The entry of recipes on the document's current command and object: the recipe id after
// OK or Cancel (0 when nothing was stored), for delete 1, 0 or -1, 0 for other commands.
int OnPropertyRecipe(CVisuDoc* doc);
// The window part installs how the sheet is shown; null leaves only the delete.
std::function<int(CVisuDoc*)>& recipeSheetRunner();
