/*
 * Gives the serial download session its access to the program through one Environment object.
 * Settings, texts and window requests are served on the calling thread, while reading the project
 * and asking questions go through onGui to the interface thread. The installer hands over the
 * object and then registers the three session functions by name.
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

#include <memory>
#include <optional>

namespace {

using serialdownload::ProjectAreas;

// Copies one list up to and including its first area with number 0, or adds such an end mark if
// the list has none. Numbers 3, 5, 0, 7 give 3, 5, 0, and an empty list gives just the mark. Two
// lists appended in turn can therefore still be told apart.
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
    std::string settingsPath() override { return QFile::encodeName(ProgramSettings::file()).toStdString(); }

    int readSetting(const char* section, const char* key) override
    {
        // A missing key comes back as AbsentSetting, which lets the session tell it from a stored
        // value.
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
        const auto read = onGui<std::optional<ProjectAreas>>(&readProject, std::nullopt);
        // Without a usable project the caller's structure is left untouched and the result is
        // false.
        if (read)
            *project = *read;
        return read.has_value();
    }

    std::string firstDriverName(const std::string& projectFolder) override
    {
        const QString folder = QFile::decodeName(QByteArray::fromStdString(projectFolder));
        const QString path = findCaseBlind(folder, QStringLiteral("Driver.cfg"));
        if (path.isEmpty())
            return std::string();
        // The file without the key yields Driver1, whereas a missing file yields an empty name.
        return PrivateProfile(path, 1252)
            .getString(QStringLiteral("DriverName"), QStringLiteral("Driver1"))
            .toStdString();
    }

    std::string text(unsigned id, const std::string& insert) override
    {
        const QString format = loadText(id);
        // With an empty insert the text is returned unformatted, so its placeholders, if it has
        // some, remain.
        return (insert.empty() ? format : formatMessage(format, {FormatArg(QString::fromStdString(insert))}))
            .toStdString();
    }

    // Cancel is also the answer when the transfer is given up during the question, so a caller
    // must expect it even with withCancel false.
    int ask(unsigned message, bool withCancel, const std::string& insert1, const std::string& insert2) override
    {
        const unsigned type = (withCancel ? MessageBox::YesNoCancel : MessageBox::YesNo) | MessageBox::IconQuestion;
        const QString first = QString::fromStdString(insert1), second = QString::fromStdString(insert2);
        return onGui<int>(
            [=] { return DisplayUserMessage(message, CaptionWarning, type, FormatArg(first), FormatArg(second)); },
            Answer::Cancel);
    }

    // Reading and clearing in one atomic step keeps a request that arrives in between from being
    // lost.
    bool takeReactivation() override { return g_bReactivateRequest.exchange(0) != 0; }
    void clearReactivation() override { g_bReactivateRequest = 0; }
    void bringToFront(void* window) override { TransferSession::requestAttention(window, false); }
    void flash(void* window, bool on) override
    {
        // Switching off needs no call here; only on requests attention.
        if (on)
            TransferSession::requestAttention(window, true);
    }
    bool mainWindowMinimised() override { return g_bMainWndMinimized.load() != 0; }
    void requestMainWindowFlash() override { g_bFlashRequest = 1; }
    // Qt reports the full on and off cycle, so 1000 gives 500 ms. The lower limit of 1 covers a
    // cursor that does not blink, where Qt reports 0 or less.
    int caretBlinkMs() override { return std::max(QApplication::cursorFlashTime() / 2, 1); }

private:
    // Runs the step on the user-interface thread and waits for its value; at once when this
    // is that thread. A transfer cancelled or given up by its window stops waiting (the
    // window's owner may be joining this worker) and gets the fallback; the step then still
    // runs, on values of its own.
    template <typename T>
    static T onGui(std::function<T()> step, T fallback)
    {
        // Queuing from the interface thread would block the very thread that has to run the step.
        // Without an application object there is no thread to hand over to, so the step runs here
        // too.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread())
            return step();
        // Stands in for the cancel flag when no session is current; the wait then ends only with
        // the step.
        static const std::atomic<bool> never{false};
        TransferSession* session = TransferSession::current();
        // Shared with the queued step, which may still write its value after this function has
        // returned.
        auto result = std::make_shared<T>(fallback);
        const bool done = runOnGuiAndWait(
            [result, step = std::move(step)](std::function<void()> finished) {
                *result = step();
                finished();
            },
            session ? session->cancelFlag() : never);
        // The value is read only after a finished step, because an abandoned one may be writing it
        // at this moment.
        return done ? *result : fallback;
    }

    static std::optional<ProjectAreas> readProject()
    {
        // Runs through onGui. No active document, one of another class, or a device that is not
        // initialised gives no project.
        auto* document = dynamic_cast<CVisuDoc*>(appContext().activeDocument);
        CDeviceDll* device = document ? document->currentDevice() : nullptr;
        if (!device || !device->IsInitialised())
            return std::nullopt;
        std::optional<ProjectAreas> project(std::in_place);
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
        // There are four code slots, so the count is held within 0 to 4; a count of 6 becomes 4.
        // The loop copies all four slots whatever the count, and requiredCount tells how many
        // apply.
        project->requiredCount = std::clamp(lines.count, 0, 4);
        for (int i = 0; i < 4; ++i)
            project->required[i] = lines.codes[size_t(i)];
        return project;
    }
};

}  // namespace

void installSerialDownload()
{
    // Static, because the session is given its address and uses it after this function has
    // returned.
    static ProgramEnvironment environment;
    // Set before the registrations, so that a function found in the table already has its
    // environment.
    serialdownload::setEnvironment(&environment);
    registerHostFunction("ProjectDownloadStart", reinterpret_cast<void*>(&ProjectDownloadStart));
    registerHostFunction("ProjectDownloadCycle", reinterpret_cast<void*>(&ProjectDownloadCycle));
    registerHostFunction("ProjectDownloadEnd", reinterpret_cast<void*>(&ProjectDownloadEnd));
}
