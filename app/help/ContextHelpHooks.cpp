/*
 * Registers callbacks that capture nothing, so the active window and the active document are
 * looked up at each call and not when the hooks are installed.
 */
#include "ContextHelpHooks.h"

#include "AppContext.h"
#include "CDlgRename.h"
#include "CHelp.h"
#include "CVisuDoc.h"
#include "MainFrameHooks.h"
#include "StartNumber.h"
#include "UserMessages.h"

#include <QApplication>

void installContextHelpHooks()
{
    setErrorHelp([](long context) { CHelp help(context); });
    mainFrameHooks().openHelp = [] { CHelp::OpenFile(QString()); };
    g_SetStartNumberEditor([](QString* number) { return EditStartNumber(number, QApplication::activeWindow()); });
    SetDeviceLibraryNameSource([] {
        // With no document, or one of another type, the cast gives null and the name is empty.
        auto* document = dynamic_cast<CVisuDoc*>(appContext().activeDocument);
        return document ? document->projectInfo().TargetDLL : QString();
    });
}
