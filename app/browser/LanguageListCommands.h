#pragma once
// The language list's commands of the object list: 33128 exports the selected language's
// texts for translation, 33129 imports a translated database into the selected language,
// or into a new one when no row is selected. The object list's menu table offers them.
#include <QtGlobal>

class CBaseListView;
class CVisuDoc;

// Puts the language into PROM slot 1 to 4, taking the slot from the language that held
// it; slot 0 takes the language out of its slot. One transaction. 0, or -1.
int MoveLanguageToSlot(CVisuDoc& document, qint32 language, int slot);
// Makes the language the project's current one ([State], [LanguageID], character sets).
int MakeLanguageCurrent(CVisuDoc& document, qint32 language);

void registerLanguageListCommands(CBaseListView& list);
