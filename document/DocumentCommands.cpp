// The project document's command table: every command the document handles, when each
// is enabled, and the handlers that do not live with a subsystem of their own.
#include "CVisuDoc.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CaseBlindLookup.h"
#include "CommandIds.h"
#include "DocumentCommandRules.h"
#include "DocumentReport.h"
#include "DocumentSave.h"
#include "DocumentShell.h"
#include "DocumentViews.h"
#include "ExcelImportRows.h"
#include "ExchangeServices.h"
#include "DownloadCommand.h"
#include "GenerateCommand.h"
#include "LanguagePack.h"
#include "LifecycleShell.h"
#include "MaintenanceServices.h"
#include "MessageFormat.h"
#include "MissingService.h"
#include "FolderLauncher.h"
#include "ObjectServices.h"
#include "OutText.h"
#include "ProjectRowCount.h"
#include "SettingsServices.h"
#include "ToolbarSets.h"
#include "TransferServices.h"
#include "WaitCursor.h"

namespace {

constexpr unsigned TextTidiedUp = 56700;
constexpr unsigned TextAlreadyTidy = 56701;
constexpr unsigned TextColoursRemoved = 56702;
constexpr unsigned TextColoursKept = 56703;
constexpr unsigned TextDefaultColumns = 56704;
constexpr unsigned TextNoObjectList = 56705;

}  // namespace

// ---- Update rules ------------------------------------------------------------------------

bool visuTargetOnly(int deviceFamily) { return deviceFamily == 3; }

// Takes plain values, so the rule can be checked without a device object. "rv-3" passes and
// "RV-30" does not, since the whole name is compared; without a device the name is not looked at.
bool statisticsTarget(bool hasDevice, const QString& modelName)
{
    return hasDevice && modelName.compare(QLatin1String("RV-3"), Qt::CaseInsensitive) == 0;
}

// Accepts null: the name is then empty and the first argument false, so the answer is false.
bool statisticsTarget(const CDeviceDll* device)
{
    return statisticsTarget(device != nullptr, device ? device->GetModelName() : QString());
}

// Maps the five tree node types that can be exchanged to their mask bits, for example 22 to
// ExchangeDigital. Callers must treat 0 as "nothing to exchange" and not pass it on as a mask.
int exchangeKindOfListType(int objectType)
{
    switch (objectType) {
    case 2: return ExchangeErrorMsg;
    case 3: return ExchangeStatusMsg;
    case 22: return ExchangeDigital;
    case 23: return ExchangeAnalog;
    case 25: return ExchangeString;
    default: return 0;
    }
}

// ---- The table ---------------------------------------------------------------------------

void CVisuDoc::registerDocumentCommands()
{
    // Project, files and transfers
    onCommand(Cmd::ProjectSummary, [this] { OnProjectSummary(); });
    onCommand(Cmd::FileClose, [this] { CloseProject(); });
    onCommand(Cmd::FileSave, [this] { OnFileSave(); });
    onCommand(Cmd::FileSaveAs, [this] { OnFileSaveAs(); });
    onCommand(Cmd::Generate, [this] { OnGenerateCode(*this); });
    onCommand(Cmd::Download, [this] { OnDownload(*this); });
    onCommand(Cmd::UploadHistory, [this] { OnUploadHistory(*this); });
    onCommand(Cmd::PackProject, [this] { OnPackProject(); });
    onCommand(Cmd::ProjectOptions, [this] { OnProjectOptions(); });
    // The rule runs at each update and asks for the family then, so the command follows a change
    // of device without being registered again.
    onCommand(Cmd::ExportRecipes, [this] { OnExportRecipes(); },
              [this](CommandUpdate& ui) { ui.Enable(visuTargetOnly(deviceFamily())); });
    onCommand(Cmd::ImportTemplatePages, [this] { OnImportTemplatePages(); },
              [this](CommandUpdate& ui) { ui.Enable(visuTargetOnly(deviceFamily())); });
    onCommand(Cmd::TidyUp, [this] { OnTidyUp(); });
    onCommand(Cmd::RebuildColors, [this] { OnRebuildColors(); });
    onCommand(Cmd::RebuildListStruct, [this] { OnRebuildListStruct(); });
    onCommand(Cmd::ProjectStatistics, [this] { OnProjectStatistics(); },
              [this](CommandUpdate& ui) { ui.Enable(statisticsTarget(currentDevice())); });
    onCommand(Cmd::ProjectReport, [this] { projectReportCommand()(*this); });
    // Import and export
    onCommand(Cmd::ImportExcel, [this] {
        // The mask is read when the command runs, not when it is registered. At rest it covers
        // every kind; the list variants further down narrow it for the length of one call.
        callService(exchangeServices().OnImportPlugin, "OnImportPlugin", this, importExportMask());
    });
    onCommand(Cmd::ExportExcel, [this] {
        callService(exchangeServices().OnExportExcel, "OnExportExcel", this, importExportMask());
    });
    onCommand(Cmd::ImportExcelForList, [this] { OnImportPluginForList(); });
    onCommand(Cmd::ExportExcelForList, [this] { OnExportExcelForList(); });
    onCommand(Cmd::ExploreProject, [this] { OnExploreProject(); });
    // Windows and the list
    onCommand(Cmd::NavigatorToolBar, [this] { OnToggleToolbar(); }, [](CommandUpdate& ui) {
        const DocumentShell& shell = documentShell();
        // A shell that has not supplied isToolBarShown leaves the item unchecked; testing the
        // function first avoids calling an empty std::function, which would throw.
        ui.SetCheck(shell.isToolBarShown && shell.isToolBarShown(ToolbarId::Navigator));
    });
    onCommand(Cmd::PagePreview, [this] { OnTogglePagePreview(); }, [this](CommandUpdate& ui) {
        ui.SetCheck(m_bPreviewOpen);
        // The update of this one menu item also refreshes the buttons of the preview window
        // itself. Both tests are needed, as the pointer is used straight after.
        if (m_bPreviewOpen && m_pagePreview) {
            // Read once, so that both zoom buttons are judged by the same value.
            const double zoom = m_pagePreview->zoom();
            m_pagePreview->enableCommand(PreviewCommand::ZoomIn, previewZoomInEnabled(zoom));
            m_pagePreview->enableCommand(PreviewCommand::ZoomOut, previewZoomOutEnabled(zoom));
            m_pagePreview->enableCommand(PreviewCommand::Check, true);
            m_pagePreview->checkCommand(PreviewCommand::Check, m_pagePreview->isChecked());
        }
    });
    onCommand(Cmd::NavFirst, [this] { OnFirstObject(); });
    onCommand(Cmd::NavLast, [this] { OnLastObject(); });
    onCommand(Cmd::NavNext, [this] { StepNext(); }, [this](CommandUpdate& ui) {
        int item = 0;
        // The search is run just for its yes or no; the item it finds is dropped here. The command
        // is thus enabled when a neighbour exists in that direction, true meaning the next one and
        // false the previous.
        ui.Enable(FindListNeighbour(true, &item));
    });
    onCommand(Cmd::NavPrev, [this] { StepPrevious(); }, [this](CommandUpdate& ui) {
        int item = 0;
        ui.Enable(FindListNeighbour(false, &item));
    });
    onCommand(Cmd::CharTable, [this] {
        // A shell without a character table leaves the command without effect, and nothing is
        // reported.
        if (const auto& show = documentShell().showCharTable)
            show(this);
    }, [this](CommandUpdate& ui) { ui.Enable(currentDevice() != nullptr && IsProjectLoaded()); });
}

// ---- Handlers ----------------------------------------------------------------------------

void CVisuDoc::OnTidyUp()
{
    // Links stored the old way are mended first: the search for unreferenced lists reads
    // them. Unreferenced lists are detached next, so that the removal of detached rows
    // takes them as well; the conditions are rebuilt from what is left.
    const long before = projectRows(GetDatabase());
    callService(maintenanceServices().MendStoredLinks, "CVisuDoc::OnTidyUp", this);
    callService(objectServices().DeleteUnused, "CDeleteUnused", this);
    // Starts after DeleteUnused has returned and lasts until the handler ends, so it covers the
    // remaining steps and the final count.
    WaitCursor wait;
    callService(settingsServices().RewriteLanguageRecords, "RewriteLanguageRecords", this);
    callService(maintenanceServices().DeleteOrphanedRows, "CVisuDoc::OnTidyUp", this);
    callService(maintenanceServices().DeleteNegativeIdRecords, "CVisuDoc::OnTidyUp", this);
    callService(maintenanceServices().RebuildConditionTable, "CVisuDoc::OnTidyUp", this);
    // The steps report only what went wrong; the user learns here what the command did.
    const long removed = before - projectRows(GetDatabase());
    // The figure is the net change over all steps: 500 rows before and 488 after are reported as
    // 12. No change, or more rows than before, gives the other text.
    if (removed > 0)
        outtext_outp(formatMessage(loadText(TextTidiedUp), {removed}), OutNormal);
    else
        outtext_outp(loadText(TextAlreadyTidy), OutNormal);
}

void CVisuDoc::OnRebuildColors()
{
    WaitCursor wait;
    const QString table = QStringLiteral("VCOLOR");
    // Must be counted before the rebuild, as the number removed is known only from the difference.
    const long before = projectTableRows(GetDatabase(), table);
    callService(maintenanceServices().RebuildColorTable, "CVisuDoc::OnRebuildColors", this);
    const long after = projectTableRows(GetDatabase(), table);
    // With 40 colours before and 34 after, the message gets 6 and 34. When the table did not
    // shrink, only the present count is given.
    if (before > after)
        outtext_outp(formatMessage(loadText(TextColoursRemoved), {before - after, after}), OutNormal);
    else
        outtext_outp(formatMessage(loadText(TextColoursKept), {after}), OutNormal);
}

void CVisuDoc::OnProjectOptions()
{
    callService(settingsServices().ShowProjectOptions, "CSheetOptionen", false, this);
}

void CVisuDoc::OnExportRecipes()
{
    callService(exchangeServices().RecipeStructExport, "CRecipeStructExport", this);
}

void CVisuDoc::OnImportTemplatePages()
{
    // The page library of the panel model.
    callService(lifecycleShell().importTemplate, "CProjectProgressDlg", this, 0);
}

void CVisuDoc::OnProjectStatistics()
{
    // Repeats the rule of the command table, so a call that arrives by another way than the
    // enabled menu item ends here too. A null device is refused by the overload.
    if (!statisticsTarget(m_pCurrentDevice))
        return;
    callService(documentShell().showProjectStatistics, "CDlgProjectStatistics", this);
}

void CVisuDoc::OnRebuildListStruct()
{
    // The columns are rebuilt by the list view, so with none open there is nothing to work on, and
    // the user is told so.
    if (!m_pListView) {
        outtext_outp(loadText(TextNoObjectList), OutNormal);
        return;
    }
    m_pListView->RebuildListStructTable();
    outtext_outp(loadText(TextDefaultColumns), OutNormal);
}

namespace {

// The import or export for the one kind the list shows; the mask is back at all kinds
// afterwards.
void exchangeForList(CVisuDoc& doc, const std::function<void(CVisuDoc*, int)>& service, const char* name)
{
    // Depends on the node type current at the time of the call: with type 25 only strings are
    // exchanged, while a type outside the five returns before the mask is touched.
    const int kind = exchangeKindOfListType(doc.currentNodeType());
    if (kind == 0)
        return;
    // The kind goes out twice, as the document's mask and as the service's argument, so code that
    // asks the document during the exchange sees the same limit.
    doc.setImportExportMask(kind);
    callService(service, name, &doc, kind);
    // Needed because ImportExcel and ExportExcel pass the document's mask as they find it; left
    // narrowed, the next full exchange would cover this one kind.
    doc.setImportExportMask(ExchangeAllKinds);
}

}  // namespace

void CVisuDoc::OnImportPluginForList()
{
    exchangeForList(*this, exchangeServices().OnImportPlugin, "OnImportPlugin");
}

void CVisuDoc::OnExportExcelForList() { exchangeForList(*this, exchangeServices().OnExportExcel, "OnExportExcel"); }

void CVisuDoc::OnExploreProject()
{
    // An empty path means there is no project folder to show, and the command then does nothing.
    if (!m_strProjectFolder.isEmpty())
        openFolderInFileManager(m_strProjectFolder);
}

void CVisuDoc::OnPackProject()
{
    // The save comes first, so what it writes is in place before the packing dialog is asked for.
    SaveDocument(*this);
    callService(documentShell().packProject, "CArchivePackDlg", this);
}

void CVisuDoc::OnToggleToolbar()
{
    DocumentShell& shell = documentShell();
    // Both functions are needed, one to read the state and one to change it; if either is absent
    // the toggle is reported as missing and not half done.
    if (!shell.isToolBarShown || !shell.showToolBar) {
        reportMissingService("CMainFrame");
        return;
    }
    // The new state is derived from what the shell reports now. No copy is kept in the document,
    // so a bar shown or hidden elsewhere still toggles the right way.
    shell.showToolBar(ToolbarId::Navigator, !shell.isToolBarShown(ToolbarId::Navigator));
}
