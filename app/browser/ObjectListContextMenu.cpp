/*
 * Builds the context menu from the command table of a resource and shows it. ShowContextMenu
 * gathers the list's facts once, adds what only a menu needs, and derives each item's state from
 * them. A chosen item runs through the list first and then through the document, the same two
 * places that decide whether the command counts as handled.
 */
#include "ObjectListContextMenu.h"

#include "CBaseListView.h"
#include "CVisuDoc.h"
#include "CommandCatalog.h"
#include "InPlaceRename.h"
#include "LanguagePack.h"
#include "ObjectListCommands.h"
#include "ObjectSheetEntries.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int CmdGroupPaste = 33144;

// The commands the main menus do not name.
unsigned ownTextId(int command)
{
    switch (command) {
    case 32937: return 80400;
    case 902: return 80401;
    case 34138: return 80402;
    case 32781: return 80403;
    case 1086: return 80404;
    case 32981: return 80405;
    case 33141: return 80406;
    case 33143: return 80407;
    case 33144: return 80408;
    case 41851: return 80409;
    case 32929: return 80410;
    case 32930: return 80411;
    default: return 0;
    }
}

}  // namespace

// The reference gives access to one shared tracker: assigning to it changes how later menus run,
// and an empty one falls back to QMenu::exec.
ContextMenuTracker& contextMenuTracker()
{
    static ContextMenuTracker tracker;
    return tracker;
}

// Own texts win, then 57642 serves as its own text id, and the rest is looked up in the command
// catalog. So 902 gives 80401.
unsigned ContextMenuTextId(int command)
{
    if (const unsigned own = ownTextId(command))
        return own;
    if (command == 57642)
        return 57642;
    return CommandTextId(command);
}

bool ShowContextMenu(CBaseListView& list, int resource, const QPoint& globalPos)
{
    const std::vector<int>& commands = ContextMenuCommands(resource);
    if (commands.empty())
        return false;
    CVisuDoc* document = list.document();
    ListCommandFacts facts = ObjectListFacts(list);
    // Rename is prepared only when the rows are objects.
    facts.renameAllowed = facts.objects && PrepareInPlaceRename(facts.nodeType);
    const int row = list.selectedRow();
    if (facts.objects && facts.selected == 1 && row >= 0)
        facts.helpPageOfItem = list.objectModel()->helpPageAt(row);
    CommandUpdate group;
    group.id = CmdGroupPaste;
    // Group paste counts as available only if an update handler answered and left it enabled.
    facts.groupOnClipboard = list.updateCommand(CmdGroupPaste, group) && group.enabled;
    if (document) {
        facts.anchor04 = document->projectInfo().Anker04ID;
        facts.anchor05 = document->projectInfo().Anker05ID;
    }

    // The menu lives on the stack, so a tracker must not keep the reference after it returns.
    QMenu menu(&list);
    menu.setObjectName(QStringLiteral("ObjectListMenu%1").arg(resource));
    CBaseListView* view = &list;
    for (const int id : commands) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        const bool handled = list.hasHandler(id) || (document && document->hasHandler(id));
        const MenuItemState state = ContextMenuItemState(id, facts, handled);
        QAction* action = menu.addAction(loadText(ContextMenuTextId(id)));
        action->setObjectName(QStringLiteral("command%1").arg(id));
        action->setData(id);
        action->setEnabled(state.enabled);
        if (state.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        QObject::connect(action, &QAction::triggered, &list, [view, id] {
            if (!view->runCommand(id) && view->document())
                view->document()->runCommand(id);
        });
    }
    addCopyAsNewEntry(menu, list);
    if (ContextMenuTracker& tracker = contextMenuTracker())
        tracker(menu, globalPos);
    else
        menu.exec(globalPos);
    return true;
}
