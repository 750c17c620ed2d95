#include "OutText.h"

#include "OutputFile.h"
#include "OutputSettingsHold.h"
#include "OutputTabHold.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace {

OutputHost* g_host = nullptr;
QElapsedTimer g_lastPump;
// Set when the output file failed and OutPutFile could not be turned off either, so
// the warning is still said only once; lasts as long as the main window.
bool g_mirrorBroken = false;

constexpr qint64 PumpIntervalMs = 50;
constexpr int OutputTab = 2;

QRgb kindColour(int kind)
{
    switch (kind) {
    case OutWarning:
        return qRgb(0, 0, 255);
    case OutError:
        return qRgb(255, 0, 0);
    default:
        return qRgb(0, 0, 0);
    }
}

// Repainting on every line would make a long run crawl; every 50 ms keeps it alive.
void pumpThrottled()
{
    if (g_lastPump.isValid() && g_lastPump.elapsed() < PumpIntervalMs)
        return;
    g_host->pumpMessages();
    g_lastPump.start();
}

QString dataFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/vistrel");
}

// Open OutputSettingsHolds, and the setting as read under them (-1: not read yet).
int g_holds = 0;
int g_heldOutputFile = -1;
// Under the holds, where output.txt is was looked up at the first mirrored line; the
// lines wait in the file's buffer until the last hold ends. The next command looks again.
QString g_heldPath;

int outputFileSetting()
{
    if (g_holds == 0)
        return ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 1);
    if (g_heldOutputFile < 0)
        g_heldOutputFile = ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 1) != 0;
    return g_heldOutputFile;
}

bool mirroring()
{
    return !g_mirrorBroken && outputFileSetting() != 0;
}

void reportFileFailure()
{
    if (g_holds > 0)
        g_heldOutputFile = 0;
    if (!ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0))
        g_mirrorBroken = true;
    OutputFile::close();
    outtext(QString::fromLatin1(OutputFileWarning), OutNormal, OutputTab);
}

// The lines of the held tab, as they would have gone to the host; tab -1 when none is held.
struct HeldLine {
    QString text;
    QRgb colour;
    bool underline, bold, italic, lineEnd;
};
int g_heldTab = -1;
std::vector<HeldLine> g_heldLines;

int addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd)
{
    if (tab == g_heldTab) {
        g_heldLines.push_back({text, colour, underline, bold, italic, lineEnd});
        return 1;
    }
    return g_host->addMessage(tab, text, colour, underline, bold, italic, lineEnd, true);
}

}  // namespace

OutputTabHold::OutputTabHold(int tab)
{
    if (g_heldTab >= 0 || tab == OutputTab)
        return;
    g_heldTab = tab;
    m_holding = true;
}

OutputTabHold::~OutputTabHold()
{
    if (!m_holding)
        return;
    g_heldTab = -1;
    g_heldLines.clear();
}

void OutputTabHold::release()
{
    if (!std::exchange(m_holding, false))
        return;
    const int tab = std::exchange(g_heldTab, -1);
    std::vector<HeldLine> lines = std::exchange(g_heldLines, {});
    if (g_host)
        for (const HeldLine& l : lines)
            g_host->addMessage(tab, l.text, l.colour, l.underline, l.bold, l.italic, l.lineEnd, true);
    // The room goes back for the next command: grown anew each time, it is fresh memory.
    lines.clear();
    if (g_heldLines.empty())
        g_heldLines.swap(lines);
}

OutputSettingsHold::OutputSettingsHold() { ++g_holds; }

OutputSettingsHold::~OutputSettingsHold()
{
    if (--g_holds > 0)
        return;
    g_heldOutputFile = -1;
    if (!g_heldPath.isEmpty()) {
        g_heldPath.clear();
        if (!OutputFile::flush() && mirroring())
            reportFileFailure();
    }
}

void setOutputHost(OutputHost* host)
{
    g_host = host;
    g_lastPump.invalidate();
    g_mirrorBroken = false;
    g_heldPath.clear();
    if (!host)
        OutputFile::close();
}

OutputHost* outputHost() { return g_host; }

QString outputFilePath()
{
    if (!g_host)
        return {};
    QString folder = g_host->activeProjectFolder();
    if (folder.isEmpty()) {
        // The program folder is read-only here; the data folder stands in for it.
        folder = dataFolder();
        QDir().mkpath(folder);
    }
    return QDir(folder).filePath(QStringLiteral("output.txt"));
}

int outtext(const QString& text, int kind, int tab)
{
    if (!g_host)
        return 0;
    g_host->showOutputWindow();
    pumpThrottled();
    if (!g_host)  // the pump may have closed the main window
        return 0;

    if (kind == OutWarning && g_host->activeDocumentGenerating()
        && ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("ShowWarning"), 1) == 0)
        return 0;

    if (tab == OutputTab && mirroring()) {
        const bool held = g_holds > 0;
        QString path = held ? g_heldPath : QString();
        if (path.isEmpty()) {
            path = outputFilePath();
            if (!QFileInfo::exists(path))
                clearouttextwin(OutputTab);
            if (held)
                g_heldPath = path;
        }
        // "(kind)text" and CRLF, put together in a buffer kept between lines: an import
        // writes a line per row.
        static thread_local QString line;
        line.resize(0);
        line.append(u'(').append(QString::number(kind)).append(u')').append(text).append(u'\r').append(u'\n');
        if (mirroring() && !OutputFile::append(path, line, held))
            reportFileFailure();
    }
    return addMessage(tab, text, kindColour(kind), false, kind == OutError, false, true);
}

void outtext_select(const QString& text, int kind, int tab, QRgb markColour, int markUnderline, int markBold,
                    int markItalic, int markStart, int markLength)
{
    if (!g_host)
        return;
    g_host->showOutputWindow();
    pumpThrottled();
    if (!g_host)
        return;

    const QRgb colour = kindColour(kind);
    const bool bold = kind == OutError;
    if (markLength <= 0 || markStart < 0) {
        addMessage(tab, text, colour, markUnderline != 0, bold, false, true);
        return;
    }
    addMessage(tab, text.left(markStart), colour, false, bold, false, false);
    addMessage(tab, text.mid(markStart, markLength), markColour, markUnderline != 0, markBold != 0, markItalic != 0,
               false);
    addMessage(tab, text.mid(qsizetype(markStart) + markLength), colour, false, bold, false, true);
}

int clearouttextwin(int tab)
{
    if (!g_host)
        return 0;
    g_host->showOutputWindow();
    if (tab == g_heldTab)
        g_heldLines.clear();
    const int cleared = g_host->clearEdit(tab);
    if (tab != OutputTab)
        return cleared;
    if (!mirroring())
        return 0;
    if (!OutputFile::recreate(outputFilePath()))
        reportFileFailure();
    return 0;
}
