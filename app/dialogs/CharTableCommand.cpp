#include "CharTableCommand.h"

#include "CPageCharTable.h"
#include "CVisuApp.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "CVisuDoc.h"

void registerCharTableCommand(CVisuDoc& document)
{
    CVisuDoc* doc = &document;
    document.onCommand(
        Cmd::CharTable,
        [doc] {
            CVisuApp* app = CVisuApp::instance();
            CPageCharTable table(doc, app ? app->mainFrame() : nullptr);
            table.m_bCopyOnOk = 1;
            table.DoModal();
        },
        [doc](CommandUpdate& ui) { ui.Enable(doc->currentDevice() != nullptr && doc->IsProjectLoaded()); });
}
