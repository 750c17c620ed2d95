// The program's globals that the tests of the program's binaries (app, document, controls)
// must leave as they found them: a flag or an object one test leaves behind changes what a
// later one does (a password dialog flag left set makes a later archive test wait on a modal
// dialog).
#include "AppContext.h"
#include "CVisuApp.h"
#include "LeftoverGlobals.h"
#include "ProgramGlobals.h"
#include "TransferState.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QWidget>

#include <sstream>

namespace {

std::string address(const void* pointer)
{
    std::ostringstream text;
    text << pointer;
    return text.str();
}

std::string visibleWindows()
{
    std::string names;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                names += std::string(widget->metaObject()->className()) + " ";
    return names;
}

const LeftoverGlobal globals[] = {
    {"g_bDisplayPasswordDlg", [] { return std::to_string(g_bDisplayPasswordDlg); }},
    {"g_bCloseAfterTransfer", [] { return std::to_string(g_bCloseAfterTransfer.load()); }},
    {"g_nRunningTransfers", [] { return std::to_string(g_nRunningTransfers.load()); }},
    {"the application object", [] { return address(CVisuApp::instance()); }},
    {"the active document", [] { return address(appContext().activeDocument); }},
    {"the installed prompts", [] { return address(&userPrompts()); }},
    {"the visible windows", visibleWindows},
};

}  // namespace
