/*
 * Takes a project from the settings sheet to a running download. The sheet works on a model built
 * from the document; once it is accepted and an archive, if wanted, is packed, the result goes
 * into g_DownloadParams and the thread entry is called.
 */
#include "ProjectDownload.h"

#include "CArchivePackDlg.h"
#include "CSheetDownload.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "DownloadSettingsModel.h"
#include "LinkProjectBindings.h"
#include "LinkSheetParts.h"
#include "MissingService.h"
#include "ProjectCodeGenerator.h"
#include "TransferServices.h"
#include "TransferState.h"
#include "TransferThreads.h"

#include <QApplication>
#include <QDialog>

namespace {

constexpr unsigned CaptionDownload = 720;

QString projectIniPath(const CVisuDoc& document)
{
    // An existing file is found whatever its case; otherwise the default name is returned, so a
    // new file can be created under it.
    const QString folder = document.GetProjectFolder();
    const QString existing = findCaseBlind(folder, QStringLiteral("Project.ini"));
    return existing.isEmpty() ? folder + QStringLiteral("Project.ini") : existing;
}

}  // namespace

ProjectDownloadSettings makeProjectDownloadSettings(CVisuDoc& document)
{
    ProjectDownloadSettings settings;
    // The model is built on this device, so the device comes first; as the later member, the model
    // is also destroyed first.
    settings.device = std::make_unique<DeviceDllLink>(document.currentDevice());
    auto plcAnswer = [](quint16 protocolType, int code, void* data) {
        // The entry is looked up at each call, so a service installed or replaced later is used;
        // an empty one answers 0.
        const auto& answer = transferServices().GetPlcAnswer;
        return answer ? answer(protocolType, code, data) : 0;
    };
    settings.model = std::make_unique<DownloadSettingsModel>(
        *settings.device, projectIniPath(document),
        DownloadMarkers{&g_bProjectJustLoaded, &g_bCodeFreshlyGenerated, &g_bTransferFinished},
        makePortDriverLookup(document.GetDatabase()),
        makeStationLimitsQuery(programStationPageRecord(), plcAnswer), linksheet::promptMessages());
    settings.sortFlag = document.projectInfo().SortFlag;
    settings.passwordFileExists =
        !findCaseBlind(document.GetProjectFolder(), QStringLiteral("Password.dat")).isEmpty();
    return settings;
}

int projectSystemVersion(const CVisuDoc& document)
{
    // A missing generator, or one of another class, gives version 0.
    auto* generator = dynamic_cast<ProjectCodeGenerator*>(document.codeGenerator());
    return generator ? int(generator->document().driverVersion()) : 0;
}

void RunProjectDownload(CVisuDoc* document)
{
    if (!document)
        return;
    ProjectDownloadSettings settings = makeProjectDownloadSettings(*document);
    CSheetDownload sheet(CaptionDownload, QApplication::activeWindow(), 0, *settings.model);
    sheet.SetProject(settings.sortFlag, settings.passwordFileExists);
    if (sheet.DoModal() != QDialog::Accepted)
        return;
    // The project goes along for a later upload from the panel; a failed pack downloads nothing.
    if (settings.model->includeArchive && CArchivePackDlg::SetUploadPassword(document) != PackStatus::Packed)
        return;
    // Must precede the call below, which passes only the document: the thread takes its settings
    // from the global block.
    sheet.GetDownloadParams(&g_DownloadParams, projectSystemVersion(*document), document->GetProjectName());
    callService(transferThreads().StartDownloadThread, "CDownloadThread", document);
}
