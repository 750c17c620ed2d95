#pragma once
// Menu 406 of the page editor: its commands from a table and each item's state as a
// plain function of the selection and the clipboard.
#include <vector>

struct PageMenuFacts {
    int selected = 0;                // objects selected
    int shape = -1;                  // the one selected object's shape code
    bool editingText = false;        // the one selected object is a text in editing
    bool textSelection = false;      // ... with a non-empty text selection
    bool objectsOnClipboard = false; // "MFC Draw Sample"
    bool textOnClipboard = false;    // plain text
    bool helpFeatures = false;       // the device has help pages (both features)
    bool helpSet = false;            // the one object has a help page of its own
};

struct PageMenuItemState {
    bool enabled = false;
    bool checked = false;
};

// The items of menu 406 in order, 0 a separator.
const std::vector<int>& PageContextMenuCommands();
// handled: the view's command routing has a handler for the command.
PageMenuItemState PageContextMenuItemState(int command, const PageMenuFacts& facts, bool handled);
// The commands the menu may carry out on the view; the rest are ignored there.
bool IsPageContextCommand(int command);
