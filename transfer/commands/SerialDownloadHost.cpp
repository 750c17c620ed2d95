/*
 * Connects the serial download to the program: it implements the download's Environment on top of
 * the settings, the open document, the message texts and the windows, and registers the three
 * entry functions by name. The calls may come from a worker thread, so reading the document and
 * asking questions go through onGui(), which blocks the worker until the step has run. Requests
 * for attention go to the transfer session or to the shared atomic flags. installSerialDownload()
 * has to run before a download uses the environment.
 */
#include "SerialDownloadHost.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "GuiHandover.h"
#include "HostFunctions.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "ProjectCodeGenerator.h"
#include "SerialDownloadExports.h"
#include "TransferSession.h"
#include "TransferState.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QThread>

namespace {

using serialdownload::ProjectAreas;

// Copies up to and including the first record numbered 0 and adds one if the list has none. Lists
// 1, 2, 0 and 7 thus become 1, 2, 0, 7, 0, where each part has its own end.
void appendList(std::vector<sMemoryArea>& out, const std::vector<sMemoryArea>& list)
{
    for (const sMemoryArea& a : list) {
        out.push_back(a);
        if (a.number == 0)
            return;
    }
    out.push_back(sMemoryArea{});
}

class ProgramEnvironment final : public serialdownload::Environment {
public:
    // Encoded as the file system expects, because the path is passed on as a plain C string.
    std::string settingsPath() override { return QFile::encodeName(ProgramSettings::file()).toStdString(); }

    int readSetting(const char* section, const char* key) override
    {
        return ProgramSettings::getInt(QString::fromLatin1(section), QString::fromLatin1(key),
                                       serialdownload::AbsentSetting);
    }
    void writeSetting(const char* section, const char* key, int value) override
    {
        ProgramSettings::writeInt(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }

    bool activeProject(ProjectAreas* project) override
    {
        // The document is the user-interface thread's; the worker reads it while it waits.
        bool found = false;
        onGui([&] { found = readProject(project); });
        return found;
    }

    // Without a Driver.cfg the result is empty, which the driver check takes as no driver file
    // named.
    std::string firstDriverName(const std::string& projectFolder) override
    {
        const QString folder = QFile::decodeName(QByteArray::fromStdString(projectFolder));
        const QString path = findCaseBlind(folder, QStringLiteral("Driver.cfg"));
        if (path.isEmpty())
            return std::string();
        return PrivateProfile(path, 1252)
            .getString(QStringLiteral("DriverName"), QStringLiteral("Driver1"))
            .toStdString();
    }

    std::string text(unsigned id, const std::string& insert) override
    {
        const QString format = loadText(id);
        return (insert.empty() ? format : formatMessage(format, {FormatArg(QString::fromStdString(insert))}))
            .toStdString();
    }

    int ask(unsigned message, bool withCancel, const std::string& insert1, const std::string& insert2) override
    {
        // Stays Cancel if the question is never shown, so the download then counts as refused.
        int answer = Answer::Cancel;
        const unsigned type = (withCancel ? MessageBox::YesNoCancel : MessageBox::YesNo) | MessageBox::IconQuestion;
        onGui([&] {
            answer = DisplayUserMessage(message, CaptionWarning, type, FormatArg(QString::fromStdString(insert1)),
                                        FormatArg(QString::fromStdString(insert2)));
        });
        return answer;
    }

    // The exchange lets one caller only see each restore of the main window.
    bool takeReactivation() override { return g_bReactivateRequest.exchange(0) != 0; }
    void clearReactivation() override { g_bReactivateRequest = 0; }
    void bringToFront(void* window) override { TransferSession::requestAttention(window, false); }
    // Switching off needs no action here, as only the start of a flash is passed on.
    void flash(void* window, bool on) override
    {
        if (on)
            TransferSession::requestAttention(window, true);
    }
    bool mainWindowMinimised() override { return g_bMainWndMinimized.load() != 0; }
    void requestMainWindowFlash() override { g_bFlashRequest = 1; }
    // The flash time covers the caret's on and off phases, so 1000 ms gives 500. The lower bound
    // covers a caret that does not blink.
    int caretBlinkMs() override { return std::max(QApplication::cursorFlashTime() / 2, 1); }

private:
    // Runs the step on the user-interface thread and waits for it; at once when this is it.
    static void onGui(const std::function<void()>& step)
    {
        QCoreApplication* app = QCoreApplication::instance();
        // On the user-interface thread, waiting for that same thread would never end, so the step
        // runs directly.
        if (!app || QThread::currentThread() == app->thread()) {
            step();
            return;
        }
        // A cancel flag that stays false: the wait must not end early, because the step still
        // refers to the waiting caller's local variables.
        static const std::atomic<bool> never{false};
        runOnGuiAndWait(
            [&step](std::function<void()> done) {
                step();
                done();
            },
            never);
    }

    // Needs an open document with an initialised device. It runs through onGui() only, since
    // nothing here locks the document.
    static bool readProject(ProjectAreas* project)
    {
        auto* document = dynamic_cast<CVisuDoc*>(appContext().activeDocument);
        CDeviceDll* device = document ? document->currentDevice() : nullptr;
        if (!device || !device->IsInitialised())
            return false;
        project->areas.clear();
        // The generator's copies carry the states of the last generation.
        if (auto* generator = dynamic_cast<ProjectCodeGenerator*>(document->codeGenerator())) {
            appendList(project->areas, generator->document().applicationAreas());
            appendList(project->areas, generator->document().bankAreas());
        } else {
            appendList(project->areas, device->CopyApplicationAreas());
            appendList(project->areas, device->CopyBankAreas());
        }
        project->identification = device->GetDescInt12();
        const DriverLineTable& lines = document->driverLines();
        // The project record has room for four codes. All four are copied, and requiredCount says
        // how many of them matter.
        project->requiredCount = std::clamp(lines.count, 0, 4);
        for (int i = 0; i < 4; ++i)
            project->required[i] = lines.codes[size_t(i)];
        return true;
    }
};

}  // namespace

void installSerialDownload()
{
    // Static because the download gets only its address and uses it after this function has
    // returned.
    static ProgramEnvironment environment;
    serialdownload::setEnvironment(&environment);
    registerHostFunction("ProjectDownloadStart", reinterpret_cast<void*>(&ProjectDownloadStart));
    registerHostFunction("ProjectDownloadCycle", reinterpret_cast<void*>(&ProjectDownloadCycle));
    registerHostFunction("ProjectDownloadEnd", reinterpret_cast<void*>(&ProjectDownloadEnd));
}
