/*
 * Runs the symbol update as one command under a wait cursor: symbol files are imported, the
 * project's connections follow their symbols, and one output line reports the counts.
 */
#include "SymbolUpdateCommand.h"

#include "ApplicationHooks.h"
#include "CUpdateSymbol.h"
#include "CUpdateSymbolRECON.h"
#include "CVisuDoc.h"
#include "CommandOutput.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "WaitCursor.h"

namespace {

constexpr unsigned TextSymbolsUpdated = 56710;
constexpr unsigned TextNoSymbolDatabases = 56711;

}  // namespace

void RunSymbolUpdate(CVisuDoc* document)
{
    if (!document)
        return;
    WaitCursor wait;
    const CommandOutput output;
    CUpdateSymbolRECON symbolFiles(document);
    // The import comes before the CUpdateSymbol object, so that object meets the databases as the
    // import left them.
    symbolFiles.ImportRstFiles();
    CUpdateSymbol update(document);
    document->RefreshListView();
    if (update.databases() == 0 && symbolFiles.filesRead() == 0)
        outtext_outp(loadText(TextNoSymbolDatabases), OutNormal);
    else
        outtext_outp(formatMessage(loadText(TextSymbolsUpdated),
                                   {symbolFiles.filesRead(), update.databases(), update.connections()}),
                     OutNormal);
}

void installSymbolUpdate()
{
    applicationHooks().updateSymbols = [](FrameDocument* document) {
        // dynamic_cast gives null for a document of another class, and RunSymbolUpdate then
        // returns at once.
        RunSymbolUpdate(dynamic_cast<CVisuDoc*>(document));
    };
}
