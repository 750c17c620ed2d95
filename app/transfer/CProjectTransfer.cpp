/*
 * Starts uploads from a panel: finds a device library, lets the engineer confirm the settings in a
 * sheet, then hands the device list and a filled parameter block to CUploadThread. UploadPanel
 * also checks the panel's family and may change the library; the other uploads share uploadVisu,
 * which uses up names set beforehand and reports a cancelled sheet to the waiting receiver.
 * installUploadCommands hooks these into the main frame and the transfer services, with a new
 * CProjectTransfer for each call.
 */
#include "CProjectTransfer.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "CMainFrame.h"
#include "CSheetUpload.h"
#include "CUploadThread.h"
#include "CVisuApp.h"
#include "CVisuDoc.h"
#include "DetectPanelType.h"
#include "LinkSheetParts.h"
#include "MainFrameHooks.h"
#include "TransferLinkDevice.h"
#include "TransferServices.h"
#include "TransferState.h"
#include "TransferThreads.h"
#include "UploadReceiver.h"
#include "UploadSettingsModel.h"
#include "UserMessages.h"

#include <QApplication>
#include <QDialog>

#include <cstring>

namespace {

constexpr unsigned CaptionUpload = 820;
constexpr unsigned TextNoDeviceLibrary = 826;
constexpr unsigned TextWrongFamily = 2356;

std::unique_ptr<CDeviceDllList> makeDeviceList()
{
    return std::make_unique<CDeviceDllList>(projectTransferSteps().deviceFolder);
}

// The first library and model of the pairs that exists, selected; false when none does.
bool selectFirst(CDeviceDllList& devices, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    // The order is the preference: a later pair is tried when the earlier ones are not found. Once
    // a pair is found the search ends, even if selecting it gives no current device.
    for (const auto& [library, model] : pairs) {
        if (devices.FindDevice(QString::fromLatin1(library), QString::fromLatin1(model))) {
            devices.SelectDevice(QString::fromLatin1(library), QString::fromLatin1(model));
            return devices.GetCurrentDevice() != nullptr;
        }
    }
    return false;
}

int runSheet(CDeviceDllList& devices, sUploadParams* block)
{
    // A step set from outside replaces the sheet and has to fill the block itself.
    if (projectTransferSteps().runUploadSheet)
        return projectTransferSteps().runUploadSheet(devices, block);
    DeviceDllLink link(devices.GetCurrentDevice());
    UploadSettingsModel model(link, linksheet::promptMessages());
    CSheetUpload sheet(CaptionUpload, QApplication::activeWindow(), 0, model);
    const int answer = sheet.DoModal();
    // A cancelled sheet leaves the block as it was.
    if (answer == QDialog::Accepted)
        sheet.GetUploadParams(block);
    return answer;
}

CMainFrame* mainFrame()
{
    CVisuApp* app = CVisuApp::instance();
    return app ? app->mainFrame() : nullptr;
}

void setUploadRunning()
{
    if (CMainFrame* frame = mainFrame())
        frame->setUploadRunning(true);
}

void noDeviceLibrary() { DisplayUserMessage(TextNoDeviceLibrary, CaptionError); }

void copyText(char* field, size_t size, const QByteArray& text)
{
    // The field is cleared first and one byte is held back, so the text ends with a zero: of 10
    // characters an 8-byte field takes 7. size must be at least 1, or size - 1 wraps round.
    std::memset(field, 0, size);
    std::memcpy(field, text.constData(), std::min(size - 1, size_t(text.size())));
}

}  // namespace

ProjectTransferSteps& projectTransferSteps()
{
    // One shared instance, built at the first call; a change made through the reference holds for
    // later uploads.
    static ProjectTransferSteps steps;
    return steps;
}

void CProjectTransfer::UploadPanel()
{
    m_block = sUploadParams{};
    auto devices = makeDeviceList();
    // The first library found serves the settings sheet and the family question; for family 1
    // another one is selected further down.
    if (!selectFirst(*devices, {{"dev___graphic.so", "QP-51"}, {"dev___graphicext.so", "QP-23"}, {"dev___zns.so", "QP-ZNS"}})) {
        noDeviceLibrary();
        return;
    }
    // A plain pointer to the list that devices owns. It stays valid when devices is moved to the
    // thread, because the move hands over the same list.
    m_block.deviceList = devices.get();
    m_block.mainWindow = mainFrame();
    if (runSheet(*devices, &m_block) != QDialog::Accepted)
        return;
    // The family question goes over the serial line; over Ethernet the command's family holds.
    const auto detect = projectTransferSteps().detectPanelType;
    const int family = m_block.ethernet ? m_nExpectedFamily
                       : detect         ? detect(m_block)
                                        : DetectPanelType(m_block);
    // With family 1 expected, an answer of 2 brings the message and ends, and another one such as
    // 0 ends without a message. Family 1 goes on, and its own library is selected before the
    // thread gets the list.
    if (m_nExpectedFamily == 1) {
        if (family == 2) {
            DisplayUserMessage(TextWrongFamily, CaptionError, 0, "TEXT");
            return;
        }
        if (family != 1)
            return;
        if (!selectFirst(*devices, {{"dev___text.so", "QP-21"}})) {
            noDeviceLibrary();
            return;
        }
    } else if (m_nExpectedFamily == 2) {
        // The message alone does not end the upload; the next test does, also for a family that is
        // neither 1 nor 2.
        if (family == 1)
            DisplayUserMessage(TextWrongFamily, CaptionError, 0, "GRAPHIC");
        if (family != 2)
            return;
    } else {
        return;
    }
    setUploadRunning();
    g_UploadParams = m_block;
    m_pUploadThread = CUploadThread::Start(std::move(devices), m_block);
}

void CProjectTransfer::UploadVisu() { uploadVisu(false, nullptr); }

void CProjectTransfer::UploadHistory(CVisuDoc* document) { uploadVisu(true, document); }

void CProjectTransfer::uploadVisu(bool history, CVisuDoc* document)
{
    m_block = sUploadParams{};
    // The name is taken and emptied at once, so a later upload does not inherit it even when this
    // one returns early.
    const QString modelName = std::exchange(m_strModelName, QString());
    const QString historyProject = history && document ? document->GetProjectName() : QString();
    // Where the history files go is known before anything is asked: a project without a
    // name (or none at all) has no history folder, and nothing is written anywhere else.
    if (history && HistoryFolderOrRefuse(historyProject).isEmpty())
        return;
    auto devices = makeDeviceList();
    if (!selectFirst(*devices, {{"dev___visu.so", "QP-62"}})) {
        noDeviceLibrary();
        return;
    }
    m_nExpectedFamily = 3;
    m_block.deviceList = devices.get();
    m_block.mainWindow = mainFrame();
    m_block.history = history ? 1 : 0;
    copyText(m_block.modelText, sizeof m_block.modelText, "VISU");
    copyText(m_block.modelName, sizeof m_block.modelName, modelName.toLatin1());
    if (!history) {
        // The project name goes into the block for a plain upload and is then used up. For history
        // the field stays zero, and the name reaches the thread as a separate argument.
        copyText(m_block.projectName, sizeof m_block.projectName, m_strProjectName.toLatin1());
        m_strProjectName.clear();
    }
    // A receiver may be waiting for a plain upload, so a cancelled sheet is reported to it as -1;
    // otherwise it would wait on.
    if (runSheet(*devices, &m_block) != QDialog::Accepted) {
        if (!history)
            notifyUploadReceiver(-1, QString());
        return;
    }
    // A history upload leaves the running state of the main frame alone.
    if (!history)
        setUploadRunning();
    g_UploadParams = m_block;
    m_pUploadThread = CUploadThread::Start(std::move(devices), m_block, historyProject);
}

void CProjectTransfer::UploadVisuProject(CVisuDoc* document, const QString& projectName)
{
    // Both names must be set before UploadVisu, which uses them up. Without a document or a device
    // the model name is empty.
    m_strProjectName = projectName;
    m_strModelName = document && document->currentDevice() ? document->currentDevice()->GetModelName() : QString();
    UploadVisu();
}

void installUploadCommands()
{
    mainFrameHooks().upload = [](int mode) {
        CProjectTransfer transfer;
        // The mode is the expected family: 3 goes to UploadVisu, 1 and 2 to UploadPanel, which
        // starts no thread for another number.
        transfer.m_nExpectedFamily = mode;
        if (mode == 3)
            transfer.UploadVisu();
        else
            transfer.UploadPanel();
        transfer.m_nExpectedFamily = 0;
    };
    transferServices().UploadHistory = [](CVisuDoc* document) {
        CProjectTransfer transfer;
        transfer.UploadHistory(document);
    };
    transferServices().UploadVisuProject = [](CVisuDoc* document, const QString& item,
                                              std::function<void(int, const QString&)> done) {
        // The page waiting for the item takes it through its receiver handler, once.
        static QObject standIn;
        // With no page waiting, the static object becomes the receiver. It is static because the
        // handler may run after this call has returned.
        QObject* receiver = g_pUploadReceiver.data();
        const bool ownReceiver = !receiver;
        if (ownReceiver) {
            receiver = &standIn;
            g_pUploadReceiver = receiver;
        }
        // Shared by the handler and the failure branch below. exchange empties it before the call,
        // so done runs at most once.
        auto pending = std::make_shared<std::function<void(int, const QString&)>>(std::move(done));
        setUploadReceiverHandler(receiver, [pending, receiver, ownReceiver](int number, const QString& folder) {
            setUploadReceiverHandler(receiver, nullptr);
            // Cleared just while it still points to the static object, so a receiver set since
            // then stays.
            if (ownReceiver && g_pUploadReceiver == receiver)
                g_pUploadReceiver = nullptr;
            // A number such as 7 comes back as 0 with the folder, a negative one as -1 with an
            // empty folder.
            if (auto callback = std::exchange(*pending, nullptr))
                callback(number < 0 ? -1 : 0, number < 0 ? QString() : folder);
            return 1;
        });
        CProjectTransfer transfer;
        transfer.m_nExpectedFamily = 3;
        // uploadVisu returns without telling the receiver when the library is missing, so that
        // case is tested here first. The caller then gets -2, which differs from the -1 of a
        // cancelled sheet. The list built for the test is dropped again.
        const bool hadLibrary = [&] {
            auto devices = makeDeviceList();
            return devices->FindDevice(QStringLiteral("dev___visu.so"), QStringLiteral("QP-62")) != nullptr;
        }();
        if (!hadLibrary) {
            noDeviceLibrary();
            setUploadReceiverHandler(receiver, nullptr);
            if (ownReceiver)
                g_pUploadReceiver = nullptr;
            if (auto callback = std::exchange(*pending, nullptr))
                callback(-2, QString());
            return;
        }
        transfer.UploadVisuProject(document, item);
    };
}
