/*
 * Connects the symbol update command to a run in fixed order, the Rst import before CUpdateSymbol
 * and the list refresh last; a document of another type is ignored.
 */
#include "SymbolUpdateCommand.h"

#include "ApplicationHooks.h"
#include "CUpdateSymbol.h"
#include "CUpdateSymbolRECON.h"
#include "CVisuDoc.h"
#include "WaitCursor.h"

void RunSymbolUpdate(CVisuDoc* document)
{
    if (!document)
        return;
    WaitCursor wait;
    CUpdateSymbolRECON(document).ImportRstFiles();
    CUpdateSymbol update(document);
    document->RefreshListView();
}

void installSymbolUpdate()
{
    applicationHooks().updateSymbols = [](FrameDocument* document) {
        RunSymbolUpdate(dynamic_cast<CVisuDoc*>(document));
    };
}
