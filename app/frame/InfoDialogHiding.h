#pragma once
// When the info dialog goes away around an action of the project tree: some node types
// keep it until the action has run, for pages only while the action opens properties.
enum class InfoDialogHiding { AtOnce, Later, Keep };

// nodeType -1 means none; command 0 means none.
InfoDialogHiding InfoDialogHidingFor(int nodeType, int command);
