/*
 * Frames a page's tool commands with the fixed select, zoom, colour-pick and colour-bar buttons,
 * and hands the result to setCommands.
 */
#include "CDrawToolBar.h"

#include "CommandIds.h"

namespace {

// The object-kind commands that have a button on the bar.
constexpr int ToolButtons[] = {32771, 32772, 32773, 32774, 32815, 32816, 32817, 32818, 32819, 32820,
                               32825, 32914, 32915, 33143, 33148, 34167, 51716};

bool hasButton(int command)
{
    for (int id : ToolButtons)
        if (id == command)
            return true;
    return false;
}

}  // namespace

QList<int> CDrawToolBar::ButtonCommands(const QList<int>& list)
{
    QList<int> commands = {Cmd::SelectTool, Cmd::ZoomIn, Cmd::ZoomOut, Cmd::ColorPick, 0};
    for (int entry : list) {
        // Separators pass and unlisted ids drop out: {32771, 5, 0} adds 32771 and 0 between the
        // fixed commands.
        if (entry == 0 || hasButton(entry))
            commands.append(entry);
    }
    commands.append(Cmd::ColorBar);
    return commands;
}

void CDrawToolBar::Setup(const QList<int>& list) { setCommands(ButtonCommands(list)); }
