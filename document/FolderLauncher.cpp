/*
 * Starts the launcher on a folder without waiting for it and reports to the Output window. Once
 * the folder check has passed, two handlers on the process do the rest: they report a failure and
 * delete the process object. The pointer to the latest process only observes it and owns nothing.
 */
#include "FolderLauncher.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

namespace {

// Becomes null by itself when the process object is deleted, so lastFolderLaunch() never hands out
// a dangling pointer.
QPointer<QProcess> g_lastLaunch;

constexpr unsigned TextNoLauncher = 56104;
constexpr unsigned TextOpening = 56706;
constexpr unsigned TextLauncherFailed = 56707;
constexpr unsigned TextNoFolder = 56708;

void report(unsigned textId, std::initializer_list<FormatArg> inserts, int kind)
{
    outtext_outp(formatMessage(loadText(textId), inserts), kind);
}

}  // namespace

QProcess* lastFolderLaunch() { return g_lastLaunch; }

QString& fileManagerLauncher()
{
    static QString launcher = QStringLiteral("xdg-open");
    return launcher;
}

QProcess* openFolderInFileManager(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isDir()) {
        report(TextNoFolder, {shown}, OutError);
        return nullptr;
    }
    report(TextOpening, {shown}, OutNormal);
    // No parent: the file manager outlives the program when the user quits first.
    auto* process = new QProcess;
    process->setProgram(fileManagerLauncher());
    process->setArguments({folder});
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardOutputFile(QProcess::nullDevice());
    // After a failed start no finished signal comes, so the process is deleted here. After other
    // errors, such as a crash, the finished handler reports and deletes, and returning early
    // avoids a second message.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, shown](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        report(TextNoLauncher, {shown}, OutError);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, shown](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            // xdg-open says why on its error channel ("no method available").
            QString reason = QString::fromLocal8Bit(process->readAllStandardError()).simplified();
            if (reason.isEmpty())
                reason = QString::number(code);
            report(TextLauncherFailed, {shown, reason}, OutError);
        }
        process->deleteLater();
    });
    // The handlers are connected before start(), so no early signal is lost.
    g_lastLaunch = process;
    process->start();
    return process;
}
