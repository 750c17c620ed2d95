#pragma once
// Command 33121: the symbol files are re-imported into the stations' symbol databases, then
// the project's PLC connections and messages follow their symbols.
class CVisuDoc;

void RunSymbolUpdate(CVisuDoc* document);
// Fills the application's symbol-update hook.
void installSymbolUpdate();
