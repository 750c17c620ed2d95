#pragma once
// Texts, pictures and places of the main window's commands: which text of the language
// pack names each command, what each toolbar holds and how the menu bar is laid out.
#include <QIcon>
#include <QList>
#include <QString>

class QMenu;
class QMenuBar;

// Text id of a command's menu entry and tool tip; 0 when the command has none.
unsigned CommandTextId(int commandId);

// Text id of a command's status-bar prompt; 0 when its tool tip serves as prompt.
unsigned CommandPromptId(int commandId);

// Sets text, tool tip, status prompt, picture and shortcut of every catalogued command's
// action from the language pack in use (again after a language switch). The on/off
// commands become checkable and show their check mark, not their picture, in menus.
void ApplyCommandTexts();

// Commands of a toolbar, in button order; 0 marks a separator. The navigator bar and
// the language bar are built here too; the combo bar holds its lists first.
QList<int> ToolbarCommands(int toolbarId);

// The command's picture from the desktop's icon theme (the bundled fallback theme on a
// bare machine), else our own drawn one; null for a command without a picture.
QIcon CommandIcon(int commandId);

// The resource of the command's own drawn picture, taken where the icon theme has none;
// empty when the command takes its picture from the theme alone or has none.
QString CommandPictureFile(int commandId);

struct MainMenus {
    QMenu* file = nullptr;
    QMenu* edit = nullptr;     // the second popup: the print-record section items go here
    QMenu* view = nullptr;
    QMenu* project = nullptr;
    QMenu* extras = nullptr;
    QMenu* window = nullptr;
    QMenu* help = nullptr;
    QMenu* draw = nullptr;     // the editor menu; its first item is the select tool
    QMenu* recent = nullptr;
};

// Fills the menu bar with the registry's actions; popup titles come from the language pack.
MainMenus BuildMainMenu(QMenuBar* bar);
// Popup titles again after a language switch.
void RetranslateMainMenu(const MainMenus& menus);
