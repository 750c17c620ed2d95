/*
 * Builds the options sheet, runs it modally and hooks it into the application. Each page is
 * initialised and read before it is added, and both apply handlers lead to StorePages, which
 * clears the change marks only after every store has succeeded. The settings themselves tell
 * afterwards whether the tree has to be rebuilt.
 */
#include "CSheetOption.h"

#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CPageOptionGlobal.h"
#include "CPageOptionProject.h"
#include "CSheetProjektSummary.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "DesktopIntegration.h"
#include "DocumentViews.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"
#include "SettingsServices.h"

#include <QApplication>

namespace {

constexpr unsigned TextGlobalTab = 81000;
constexpr unsigned TextProjectTab = 81001;

bool displayDlgSet()
{
    return ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::DisplayDlg, SettingsKeys::DefaultDisplayDlg) == 1;
}

}  // namespace

CSheetOption::CSheetOption(CVisuDoc* doc, DesktopIntegration& desktop, QWidget* parent)
    : ObjectSheet(loadText(TextCaption), doc, parent), m_global(new CPageOptionGlobal(desktop, this))
{
    m_global->Init(doc);
    m_global->Read();
    AddPage(m_global, loadText(TextGlobalTab));
    m_global->applyHandler = [this] { return StorePages(); };
    if (doc) {
        m_project = new CPageOptionProject(this);
        const QString folder = doc->GetProjectFolder();
        // An existing file is found whatever the case of its name. Otherwise the name is appended
        // without a separator, so the folder has to end with one.
        const QString found = findCaseBlind(folder, QStringLiteral("Project.ini"));
        m_project->Init(doc, found.isEmpty() ? folder + QStringLiteral("Project.ini") : found);
        m_project->Read();
        AddPage(m_project, loadText(TextProjectTab));
        // The global page's apply stores both pages.
        m_project->applyHandler = [this] { return m_global->WasShown() || StorePages(); };
    }
}

bool CSheetOption::StorePages()
{
    if (m_global->Store() != 0)
        return false;
    if (m_project && m_project->Store() != 0)
        return false;
    m_global->SetChanged(false);
    m_global->SetModified(false);
    if (m_project) {
        m_project->SetChanged(false);
        m_project->SetModified(false);
    }
    UpdateApplyButton();
    return true;
}

int ShowProgramOptions(CVisuDoc* doc)
{
    const bool displayDlg = displayDlgSet();
    int result = 0;
    {
        CSheetOption sheet(doc, desktopIntegration(), QApplication::activeWindow());
        result = RunModal(sheet);
    }
    // Compares the setting instead of the dialog's result, because Apply may have stored a change
    // before the sheet was cancelled.
    if (doc && displayDlgSet() != displayDlg && doc->treeView())
        doc->treeView()->FillTree(doc);
    return result;
}

void installProgramOptions()
{
    applicationHooks().programOptions = [] {
        // The active document is looked up at each call; the cast gives null when it is no
        // CVisuDoc, and the sheet then opens without the project page.
        ShowProgramOptions(dynamic_cast<CVisuDoc*>(appContext().activeDocument));
    };
    settingsServices().ShowProjectSummary = ShowProjectSummary;
}
