#pragma once
// The object list's command states as plain functions of what the list knows: node type,
// selection, command mask, the clipboard's "Visu" summary, the device and the settings.
// The toolbar and menu updates, the context menu and the drop target all ask these.
#include <QString>
#include <QtGlobal>

#include <vector>

// What the paste rule needs of the "Visu" data, read once per clipboard change.
struct VisuClipboardSummary {
    int count = 0;         // 0: no readable "Visu" data
    int firstType = 0;     // the node type the first object was copied from
    qint32 firstKey = 0;
    QString firstSource;   // its source-project string
};

// The paste rule: several objects of this project, or function keys, are never pasted;
// otherwise only into the list of the node type they were copied from.
bool PasteAllowed(const VisuClipboardSummary& summary, int nodeType, const QString& ownSource);
// A drop onto the list of nodeType: from another project a copy; from this project only
// one object with Ctrl held, which is duplicated.
bool DropAccepted(const VisuClipboardSummary& summary, int nodeType, const QString& ownSource, bool control);

struct ListCommandFacts {
    int nodeType = 0;
    bool objects = false;       // the list shows the objects of a table (not a group or info list)
    int selected = 0;           // selected items
    quint16 commandMask = 0;    // 0x08 new, 0x10 delete, 0x20 properties
    int displayDialogKind = 0;
    VisuClipboardSummary clipboard;
    QString ownSource;
    // The device: its family (1 TEXT, 2 GRAPHIC, 3 VISU, 4; 0 none) and what it offers.
    int deviceType = 0;
    bool helpPages = false;
    bool errorMessages = false;
    // Settings: "Flags"/"DisplayDlg" and the branding's company identifier.
    int displayDlgSetting = 0;
    int companyIdentifier = 0;
    // What only the context menu asks.
    bool renameAllowed = false;
    qint32 helpPageOfItem = 0;     // the selected object's help-page field
    bool groupOnClipboard = false; // a transfer list that holds a group
    qint32 anchor04 = 0;
    qint32 anchor05 = 0;
};

// The window display dialog (33141): messages and pages of a VISU device with the dialog
// setting or the company that always has it.
bool CanOpenDisplayDialog(const ListCommandFacts& facts);
// The enabled state of a command in the toolbars and menus of the main window.
bool ListCommandEnabled(int command, const ListCommandFacts& facts);

// The context menu resource of a node type; 0 when it has none.
int ContextMenuResource(int nodeType);
// The commands of a context menu in order; 0 marks a separator.
const std::vector<int>& ContextMenuCommands(int resource);

struct MenuItemState {
    bool enabled = true;
    bool checked = false;
};
// The state of a context-menu item; handled says whether the list's route has a handler.
MenuItemState ContextMenuItemState(int command, const ListCommandFacts& facts, bool handled);
