/*
 * Installs the document shell's handler that opens the character table modally over the main
 * window, with copying on OK switched on beforehand.
 */
#include "CharTableCommand.h"

#include "CPageCharTable.h"
#include "CVisuApp.h"
#include "CMainFrame.h"
#include "CVisuDoc.h"
#include "DocumentShell.h"

void installCharTableCommand()
{
    documentShell().showCharTable = [](CVisuDoc* doc) {
        CVisuApp* app = CVisuApp::instance();
        CPageCharTable table(doc, app ? app->mainFrame() : nullptr);
        table.m_bCopyOnOk = 1;
        table.DoModal();
    };
}
