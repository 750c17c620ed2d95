// The download command: generate first where needed, prepare a panel PC's driver files,
// then the transfer side's settings sheet and download.
#include "DownloadCommand.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "CopyTree.h"
#include "DriverFiles.h"
#include "GenerateCommand.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MissingService.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "TempFolder.h"
#include "TransferServices.h"
#include "TransferState.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <optional>

namespace {

constexpr unsigned TextDownloadRunningModified = 704;
constexpr unsigned TextRegenerateQuestion = 32904;
constexpr unsigned TextSkipGenerating = 32905;
constexpr unsigned TextFilesNotRestored = 32906;
constexpr unsigned TextFilesNotSaved = 32907;
constexpr int PanelPcFamily = 3;

bool altKeyHeld()
{
    const DownloadCommandSteps& steps = downloadCommandSteps();
    if (steps.altHeld)
        return steps.altHeld();
    // Asks for the state of the keyboard at this moment, not the one left by the last event
    // handled. Without a GUI application the answer is no.
    return QGuiApplication::instance() && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
}

int generate(CVisuDoc& document)
{
    const DownloadCommandSteps& steps = downloadCommandSteps();
    return steps.generate ? steps.generate(document) : OnGenerateCode(document);
}

void runProjectDownload(CVisuDoc* document)
{
    callService(transferServices().RunProjectDownload, "RunProjectDownload", document);
}

// The files of the project folder (not its sub-folders), made writable first so that
// they can be put back over the generated ones.
bool saveProjectFiles(const QString& projectFolder, const QString& workingFolder)
{
    const QFileInfoList files = QDir(projectFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files)
        if (!file.isWritable())
            QFile::setPermissions(file.filePath(), file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    CopyTreeOptions options;
    options.filesOnly = true;
    return copyTree(projectFolder, workingFolder, options).ok();
}

}  // namespace

DownloadCommandSteps& downloadCommandSteps()
{
    static DownloadCommandSteps steps;
    return steps;
}

void OnDownload(CVisuDoc& document)
{
    // The running download is looked up by the active document's path, and by this document's own
    // path only when none is active.
    const QString path = appContext().activeDocument ? appContext().activeDocument->GetPathName() : document.GetPathName();
    if (IsDownloadRunning(path)) {
        // While a download runs nothing is generated or saved here. The user hears that the
        // changes are not part of it, and the transfer side is called all the same.
        if (document.IsModified())
            DisplayUserMessage(TextDownloadRunningModified, CaptionWarning);
        runProjectDownload(&document);
        return;
    }

    // The file may be spelled in another case on disk. If it is not found, the name is appended as
    // it is, so the project folder must end with a separator.
    const QString iniName = findCaseBlind(document.GetProjectFolder(), QStringLiteral("Project.ini"));
    PrivateProfile ini(iniName.isEmpty() ? document.GetProjectFolder() + QStringLiteral("Project.ini") : iniName);
    const int display = ini.getInt(QStringLiteral("Flags"), QStringLiteral("DisplayPasswordDlg"), 1);
    g_bDisplayPasswordDlg = display != 0;
    // Written back so that the key exists afterwards even when the default of 1 was used.
    ini.writeString(QStringLiteral("Flags"), QStringLiteral("DisplayPasswordDlg"), QString::number(display));

    const int state = document.generationState();
    // State 1 without changes goes straight to the download, and state 0 generates without a
    // question. State 2, or any state other than 0 with unsaved changes, asks first: Yes keeps
    // generateFirst true, No clears it and Cancel leaves the command.
    bool generateFirst = !(state == 1 && !document.IsModified());
    if ((state != 0 && document.IsModified()) || state == 2) {
        const int answer = DisplayUserMessage(TextRegenerateQuestion, CaptionWarning,
                                              MessageBox::YesNoCancel | MessageBox::IconQuestion);
        if (answer == Answer::Cancel)
            return;
        if (answer == Answer::No) {
            generateFirst = false;
            // The download further down goes on only in state 1, so declining has to mark the
            // existing files as current.
            document.setGenerationState(1);
            g_bCodeFreshlyGenerated = 1;
            g_bTransferFinished = 0;
        }
    }

    // "Skip generating?": the project is saved and updated, the files of the last
    // generation are put back and downloaded.
    std::optional<CTempFolder> working;
    if (generateFirst) {
        if (altKeyHeld() &&
            userPrompts().question(loadText(CaptionWarning), loadText(TextSkipGenerating), false) == Answer::Yes) {
            // From here on a filled working folder is the sign that the old files must go back
            // before the download.
            working.emplace();
            if (working->GetFolder().isEmpty() || !saveProjectFiles(document.GetProjectFolder(), working->GetFolder())) {
                // Without a complete copy the old files could not be put back.
                DisplayUserMessage(TextFilesNotSaved, CaptionError);
                return;
            }
        }
        // The result is not looked at; the generation state checked below decides whether there is
        // something to download.
        generate(document);
        if (working)
            document.setGenerationState(1);
    }
    if (document.generationState() != 1)
        return;

    // The files of the last generation go back; false (nothing to download) when one failed.
    auto restore = [&working, &document] {
        if (!working)
            return true;
        QStringList failed;
        CopyTreeOptions options;
        options.filesOnly = true;
        // The callback collects the name of each file that could not be copied, for the output
        // lines below.
        const TreeResult back = copyTree(working->GetFolder(), document.GetProjectFolder(), options,
                                         [&failed](const QString& file, int) { failed.append(file); });
        if (back.ok())
            return true;
        // The saved files are the only copy of the last generation: keep them.
        const QString kept = working->release();
        outtext_outp(formatMessage(loadText(TextFilesNotRestored), {kept}), OutError);
        for (const QString& file : failed)
            outtext_outp(file, OutError);
        return false;
    };
    // Done once for a panel PC as long as the document keeps its flag. The flag is set only after
    // success, so a failed preparation is tried again at the next download.
    if (!document.driverFilesPrepared() && document.deviceFamily() == PanelPcFamily) {
        if (PrepareDriverFiles(document) != 0) {
            // The generated files have already replaced the old ones, so these must go back on
            // this way out too. Its result changes nothing, as no download follows.
            restore();
            return;
        }
        document.setDriverFilesPrepared(true);
    }
    document.SetModifiedFlag(false);
    if (!restore())
        return;
    runProjectDownload(&document);
}

int PrepareDriverFiles(CVisuDoc& document)
{
    DriverFileJob job;
    job.programFolder = appContext().programFolder;
    job.projectFolder = document.GetProjectFolder();
    // Without a device these fields keep the job's defaults. A system file name without a dot
    // makes prepareDriverFiles return -1.
    if (CDeviceDll* device = document.currentDevice()) {
        job.deviceFolder = device->GetDeviceFolder();
        job.systemFileName = device->GetSystemFileName();
        job.driverAreaMode = device->GetDescInt180();
    }
    // The document's own table is handed over, not a copy: lines swapped and drivers chosen during
    // the preparation stay in the document.
    job.lines = &document.driverLines();
    job.plcAnswer = [](int protocolType, int code, void* data) {
        const auto& answer = transferServices().GetPlcAnswer;
        // Without the service data is left untouched, so the value the caller put there beforehand
        // stands as the answer.
        return answer ? answer(quint16(protocolType), code, data) : 0;
    };
    job.chooseDriverFile = [&document](int* code, QString* fixedFile) {
        // Only a result of 1 counts as a choice, so the -1 for a missing dialog ends the
        // preparation as a cancelled one does.
        return callService(transferServices().ChooseDriverFile, "CDriverFileDlg", -1, &document, code, fixedFile);
    };
    // The callbacks hold the bare generator pointer and are used only during the call below.
    // Without a generator no image can be split, which prepareDriverFiles accepts only in area
    // mode 3.
    if (DocumentCodeGenerator* generator = document.codeGenerator()) {
        job.splitImage = [generator](const QString& image) { return generator->SplitImageIntoAreaFiles(image); };
        job.writeMemoryAreas = [generator] { return generator->WriteMemoryAreas(); };
        job.storeDriverVersion = [generator](quint32 date) { generator->SetDriverVersion(date); };
    }
    return prepareDriverFiles(job);
}

void OnUploadHistory(CVisuDoc& document)
{
    callService(transferServices().UploadHistory, "CProjectTransfer::UploadHistory", &document);
}
