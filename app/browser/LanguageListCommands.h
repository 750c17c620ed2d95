#pragma once
// The language list's commands of the object list: 33128 exports the selected language's
// texts for translation, 33129 imports a translated database into the selected language,
// or into a new one when no row is selected. Until the object list's own command table
// takes them over they sit in its context menu.
class CBaseListView;
class QMenu;

void registerLanguageListCommands(CBaseListView& list);
// Adds the two entries when the list shows the language definitions; false otherwise.
bool addLanguageListEntries(QMenu& menu, CBaseListView& list);
