/*
 * Carries out the commands of the language list: giving a language a slot, making it the current
 * one, and exporting or importing its texts. The slot and current-language changes each run in one
 * transaction, and a return before commit leaves it uncommitted. MakeLanguageCurrent updates the
 * open document only after the commit, so the document does not get ahead of the database.
 * registerLanguageListCommands maps the command ids to these functions and reloads the list after
 * a slot or current-language command.
 */
#include "LanguageListCommands.h"

#include "CBaseListView.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "Database.h"
#include "ProjectSchema.h"
#include "Transaction.h"
#include "DocumentLanguageTexts.h"

namespace {

constexpr int LanguageNode = 56;

bool showsLanguages(const CBaseListView& list)
{
    return list.listMode() == CBaseListView::ObjectMode && list.objectType() == LanguageNode;
}

// The language number of the selected row (its key); -1 when none is selected.
int selectedLanguage(const CBaseListView& list)
{
    const int row = list.selectedRow();
    return row >= 0 ? int(list.objectModel()->keyAt(row)) : -1;
}

}  // namespace

// Slots 1 to 4 have one holder each, while slot 0 means none and may be shared by many languages.
// Returns 0 on success, otherwise -1.
int MoveLanguageToSlot(CVisuDoc& document, qint32 language, int slot)
{
    dao::Database* db = document.GetDatabase();
    if (!db || language <= 0 || slot < 0 || slot > 4)
        return -1;
    dao::Transaction tx(*db);
    if (!tx.isActive())
        return -1;
    CDaoUserRecordset set(VLNGUDEFTAB_Def, db);
    set.SetDisplayMode(0);
    std::vector<svLNGUDEFTAB> holders;
    svLNGUDEFTAB row;
    // Read(-2) starts the walk through the table and Read(-3) continues it until a nonzero result.
    // Other holders of the slot are only collected here and written afterwards, so no write falls
    // into the walk. For slot 0 nothing is collected.
    for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
        if (row.CommonID > 0 && row.CommonID != language && slot > 0 && row.PromID == slot)
            holders.push_back(row);
    for (svLNGUDEFTAB& holder : holders) {
        holder.PromID = 0;
        if (set.Write(holder.CommonID, &holder) != 0)
            return -1;
    }
    // The walk used the same row variable, so the language's own record is read afresh.
    if (set.Read(language, &row) != 0)
        return -1;
    row.PromID = qint16(slot);
    if (set.Write(language, &row) != 0)
        return -1;
    return tx.commit() ? 0 : -1;
}

int MakeLanguageCurrent(CVisuDoc& document, qint32 language)
{
    dao::Database* db = document.GetDatabase();
    if (!db || language <= 0)
        return -1;
    dao::Transaction tx(*db);
    if (!tx.isActive())
        return -1;
    CDaoUserRecordset set(VLNGUDEFTAB_Def, db);
    set.SetDisplayMode(0);
    svLNGUDEFTAB row;
    // If the old current language has no readable record, the switch goes on. If it is the same
    // language, its State becomes 0 here and 1 again below.
    if (set.Read(document.currentLanguage(), &row) == 0) {
        row.State = 0;
        if (set.Write(row.CommonID, &row) != 0)
            return -1;
    }
    if (set.Read(language, &row) != 0)
        return -1;
    row.State = 1;
    if (set.Write(language, &row) != 0)
        return -1;
    CDaoUserRecordset info(VCOMMON_Def, db);
    info.SetDisplayMode(0);
    svCommon common;
    if (info.Read(-2, &common) != 0)
        return -1;
    // The project's common record holds the current language too, so it changes in the same
    // transaction as the State fields.
    common.LanguageID = qint16(language);
    if (info.Write(-2, &common) != 0 || !tx.commit())
        return -1;
    document.projectInfo().LanguageID = qint16(language);
    document.setCurrentLanguage(qint16(language));
    document.LoadLanguageCharSets(-1);
    return 0;
}

void registerLanguageListCommands(CBaseListView& list)
{
    CBaseListView* view = &list;
    auto slotCommand = [view](int id) {
        const int language = selectedLanguage(*view);
        if (language <= 0 || !view->document())
            return;
        // The first four ids are slots 1 to 4: LanguageSlot1 + 2 gives slot 3.
        if (id <= Cmd::LanguageSlot1 + 3)
            MoveLanguageToSlot(*view->document(), language, id - Cmd::LanguageSlot1 + 1);
        else if (id == Cmd::LanguageSlot1 + 4)
            MoveLanguageToSlot(*view->document(), language, language <= 4 ? language : 0);
        else if (id == Cmd::LanguageSlot1 + 5)
            MoveLanguageToSlot(*view->document(), language, 0);
        else
            MakeLanguageCurrent(*view->document(), language);
        // Reloads whether or not the change succeeded, as the results above are not looked at.
        view->LoadMoreItems();
    };
    list.onCommandRange(Cmd::LanguageSlot1, Cmd::LanguageSlot1 + 6, slotCommand,
                        [view](int id, CommandUpdate& ui) {
                            ui.Enable(id == Cmd::LanguageSlot1
                                      || (showsLanguages(*view) && view->selectedRow() >= 0));
                        });
    list.onCommand(
        CmdExportLanguage, [view] { ExportLanguageTexts(view->document(), selectedLanguage(*view)); },
        [view](CommandUpdate& ui) { ui.Enable(showsLanguages(*view) && view->selectedRow() >= 0); });
    // Import needs no selected row, unlike export; without one the language passed is -1.
    list.onCommand(
        CmdImportLanguage, [view] { ImportLanguageTexts(view->document(), selectedLanguage(*view)); },
        [view](CommandUpdate& ui) { ui.Enable(showsLanguages(*view)); });
}
