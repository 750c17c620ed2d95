#include "LanguageListCommands.h"

#include "CBaseListView.h"
#include "CommandCatalog.h"
#include "DocumentLanguageTexts.h"
#include "LanguagePack.h"

#include <QMenu>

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

void registerLanguageListCommands(CBaseListView& list)
{
    CBaseListView* view = &list;
    list.onCommand(
        CmdExportLanguage, [view] { ExportLanguageTexts(view->document(), selectedLanguage(*view)); },
        [view](CommandUpdate& ui) { ui.Enable(showsLanguages(*view) && view->selectedRow() >= 0); });
    list.onCommand(
        CmdImportLanguage, [view] { ImportLanguageTexts(view->document(), selectedLanguage(*view)); },
        [view](CommandUpdate& ui) { ui.Enable(showsLanguages(*view)); });
}

bool addLanguageListEntries(QMenu& menu, CBaseListView& list)
{
    if (!showsLanguages(list))
        return false;
    for (const int id : {CmdExportLanguage, CmdImportLanguage}) {
        CommandUpdate ui;
        ui.id = id;
        list.updateCommand(id, ui);
        CBaseListView* view = &list;
        menu.addAction(loadText(CommandTextId(id)), &list, [view, id] { view->runCommand(id); })
            ->setEnabled(ui.enabled);
    }
    return true;
}
