/*
 * Asks the device on a serial line for its model name and returns 1 for a text panel, 2 for a
 * graphic panel and 0 for neither. The line is opened, the request repeated until it is sent, the
 * answer polled until a deadline, and the name looked up in the two model lists. Each failure
 * shows its own message before returning 0, and each exit after a successful open closes the
 * channel. Line and pacing are passed in, so the same steps run with the serial port and scan
 * window or with substitutes.
 */
#include "DetectPanelType.h"

#include "CScanDlg.h"
#include "CVisuApp.h"
#include "CMainFrame.h"
#include "DeviceFamilyNames.h"
#include "FileErrorText.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "SimulatedPanelPort.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr unsigned TextScanning = 708;
constexpr unsigned TextNoAnswer = 732;
constexpr unsigned TextUnusable = 826;
constexpr unsigned TextNoPort = 825;
constexpr unsigned TextNotSent = 15562;
constexpr unsigned TextUnknownModel = 81307;
constexpr unsigned TextPortUnusable = 81308;
constexpr unsigned TextNoTerminal = 81310;
constexpr unsigned TextLineRefused = 81311;
constexpr int Attempts = 10;

class LinvarLine final : public PanelLine {
public:
    void defaults(sUnipComParameter* p) override { UnipDefaultComParameter(p); }
    // The port assignment is read anew at each open, so a change in the settings counts from the
    // next detection on.
    int open(int com) override
    {
        // The COM numbers map to devices in the settings, as for a download.
        UnipReadComDevices(QFile::encodeName(ProgramSettings::file()).constData());
        return UnipOpenCom(com);
    }
    int setParameter(int ch, const sUnipComParameter& p) override { return UnipSetComParameter(ch, &p); }
    int sendUser(int ch, int address, const uint8_t* data, int length) override
    {
        return UnipSendUser7F(ch, address, length, data);
    }
    int evaluate(int ch, uint8_t* data, sUnipTeleInfo* info) override { return UnipEvaluate(ch, data, info); }
    void close(int ch) override { UnipCloseCom(ch); }
};

// Blanks removed and trailing A, B and C cut, so "QP-21 B" names the model "QP-21".
QString modelKey(QString name)
{
    // A whole run of suffix letters goes, so "QP-21 AB" also becomes "QP-21". A name made of
    // nothing but these letters ends up empty, which listed turns down.
    name.remove(u' ');
    while (!name.isEmpty() && (name.endsWith(u'A') || name.endsWith(u'B') || name.endsWith(u'C')))
        name.chop(1);
    return name;
}

// Both sides are reduced by modelKey, so a list entry may carry a suffix as well. An empty key is
// refused, or an answer without a name would match an entry that reduces to nothing.
bool listed(const QString& key, const QStringList& models)
{
    if (key.isEmpty())
        return false;
    for (const QString& model : models)
        if (modelKey(model) == key)
            return true;
    return false;
}

// Takes at most 10 bytes and stops at the first zero; a position beyond the answer gives an empty
// name.
QString nameAt(const QByteArray& answer, int position)
{
    QByteArray part = answer.mid(position, 10);
    const int zero = part.indexOf('\0');
    if (zero >= 0)
        part.truncate(zero);
    return QString::fromLatin1(part);
}

// "COM1 (/dev/pts/5) cannot be used as a serial port: <why>", the device as the line maps it.
QString portFailure(int comNumber)
{
    char path[4096] = {};
    SimulatedPanelComDevice(comNumber, path, int(sizeof path));
    const QString device = QFile::decodeName(path);
    const QString port = QStringLiteral("COM%1").arg(comNumber);
    // This reason remains when the device can be opened and is a terminal, so that neither check
    // below explains the failure.
    QString reason = loadText(TextLineRefused);
    // Opened only to find the reason; non-blocking, so that a line waiting for a carrier cannot
    // hang the program, and without making it the controlling terminal.
    const int fd = device.isEmpty() ? -1 : ::open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = FileErrorText(device.isEmpty() ? ENOENT : errno);
    } else {
        if (!::isatty(fd))
            reason = loadText(TextNoTerminal);
        ::close(fd);
    }
    return formatMessage(loadText(TextPortUnusable),
                         {device.isEmpty() ? port : QStringLiteral("%1 (%2)").arg(port, device), reason});
}

}  // namespace

PanelLine& linvarPanelLine()
{
    static LinvarLine line;
    return line;
}

// The name is read from byte 5 for text panels and from byte 6 for graphic panels, and a match in
// the text list wins. "QP-21 B" from byte 6 gives the key "QP-21" and, if only the graphic list
// matches, the result 2.
int PanelFamilyOfAnswer(const QByteArray& answer, const QStringList& textModels, const QStringList& graphicModels)
{
    if (listed(modelKey(nameAt(answer, 5)), textModels))
        return 1;
    if (listed(modelKey(nameAt(answer, 6)), graphicModels))
        return 2;
    return 0;
}

int DetectPanelType(const sUploadParams& params, PanelLine& line, const DetectionPacing& pacing)
{
    sUnipComParameter parameter{};
    line.defaults(&parameter);
    parameter.mode = 'M';
    parameter.variant = 'A';
    parameter.sendSubVariant = 'A';
    parameter.receiveSubVariant = 'A';
    parameter.charTimeout = 200;
    parameter.teleTimeout = 3500;
    parameter.teleRepeat = 2;
    parameter.baudRate = params.pcBaud;
    std::memcpy(parameter.frame, params.lineFrame, sizeof parameter.frame);
    // Limits the copied frame text to three characters, even when the caller's field has no
    // terminator there.
    parameter.frame[3] = 0;

    const int channel = line.open(params.pcPort);
    if (channel == UnipErrPortLibrary) {
        DisplayUserMessage(TextUnusable, CaptionError);
        return 0;
    }
    if (channel < 0) {
        QString caption, format;
        FormatUserMessage(TextNoPort, CaptionError, &caption, &format);
        userPrompts().messageBox(caption,
                                 formatMessage(format, {channel}) + QStringLiteral("\n\n") + portFailure(params.pcPort),
                                 MessageBox::IconWarning | MessageBox::Ok);
        return 0;
    }
    static const uint8_t request[4] = {'1', '8', '8', '0'};
    bool sent = false;
    // Ten attempts with a pause of 500 ms before each: a line that takes nothing is given up after
    // about 5 seconds of pauses plus the time of the sends.
    for (int attempt = 0; attempt < Attempts && !sent; ++attempt) {
        pacing.tick();
        pacing.wait(500);
        line.setParameter(channel, parameter);
        sent = line.sendUser(channel, params.stationNo, request, 4) == 0;
    }
    if (!sent) {
        DisplayUserMessage(TextNotSent, CaptionError, MessageBox::IconError);
        line.close(channel);
        return 0;
    }
    // Any answer but a user telegram ends the wait: an ACK or EOT alone would otherwise
    // leave the line idle for ever.
    uint8_t buffer[512] = {};
    sUnipTeleInfo info{};
    int result = 0;
    QElapsedTimer clock;
    clock.start();
    // The line is asked before the clock is read, so an answer that is there when the time runs
    // out still counts.
    while ((result = line.evaluate(channel, buffer, &info)) == 0 && clock.elapsed() < pacing.deadlineMs) {
        pacing.tick();
        pacing.wait(100);
    }
    if (result != UnipResUser) {
        DisplayUserMessage(TextNoAnswer, CaptionError, MessageBox::IconError);
        line.close(channel);
        return 0;
    }
    const int length = qBound(0, int(info.length), int(sizeof buffer));
    // Both name fields, bytes 5 to 14 and 6 to 15, lie within 16 bytes. A shorter answer is
    // extended to that from the buffer, which began as zeros, so bytes not written end the name.
    const QByteArray answer(reinterpret_cast<const char*>(buffer), qMax(length, 16));
    const int family = PanelFamilyOfAnswer(answer, g_astrDevTEXT, g_astrDevGRAPHICS);
    // Closed before the message below, so the port is not held while the user reads it.
    line.close(channel);
    // An answer naming no model of ours would otherwise end the command without a word.
    if (family == 0)
        DisplayUserMessage(TextUnknownModel, CaptionError, MessageBox::IconError,
                           QString::fromLatin1(answer.mid(5, 11)).trimmed());
    return family;
}

int DetectPanelType(const sUploadParams& params)
{
    CVisuApp* app = CVisuApp::instance();
    QWidget* main = app ? app->mainFrame() : nullptr;
    CScanDlg scan(main, loadText(TextScanning));
    scan.Create(main);
    DetectionPacing pacing;
    pacing.tick = [&scan] { scan.tick(); };
    pacing.wait = [](int milliseconds) {
        // Events are handled during the wait so that the scan window keeps painting. User input is
        // held back until later, so no other command can start in the middle of the detection.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
            // Keeps the loop from using the processor all the time when no events are pending.
            QThread::msleep(5);
        }
    };
    return DetectPanelType(params, linvarPanelLine(), pacing);
}
