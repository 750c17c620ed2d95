/*
 * Turns a call to a service that is not set into one warning line in the output window.
 * reportMissingService builds the line around the words missingServiceSubject picks, drops it if
 * the same line was already written in this command or event loop pass, and otherwise prints it.
 * The subject and the set of written lines are plain globals without a lock. A
 * MissingServiceSubject on the stack overrides the chosen words for as long as it lives.
 */
#include "MissingService.h"

#include "CommandRegistry.h"
#include "CommandTarget.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "TreeNodes.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace {

constexpr unsigned TextServiceMissing = 53700;

// Empty means no override; the lookups by service name then decide.
QString g_subject;
// Lines written by the command that runs, or since the event loop last ran.
QSet<QString> g_reported;
// Serial of the command the lines in g_reported belong to, 0 for lines written outside a command.
quint64 g_reportedRun = 0;
// True while a queued timer is still to empty g_reported, so that only one is queued at a time.
bool g_turnPending = false;

// The project tree's node whose label names the kind of object a service edits.
int kindNodeOf(const QByteArray& name)
{
    // Keys must match the service name exactly, case included. Several names may share a node, as
    // the recipe services do with 28.
    static const QHash<QByteArray, int> nodes = {
        {"OnPropertyStoermeld", 1},  {"OnPropertySystemMSG", 4},    {"OnPropertyFtast", 5},
        {"CDlgMenuTree", 7},         {"OnPropertyPrint", 10},       {"OnPropertyTMIB", 13},
        {"OnPropertySemigrafic", 14}, {"OnPropertyGMIB", 15},       {"OnPropertyBMIB", 17},
        {"OnPropertyHMIB", 19},      {"OnPropertyDMIB", 22},        {"OnPropertyAMIB", 23},
        {"OnPropertyCurve", 24},     {"OnPropertySMIB", 25},        {"OnPropertyCollection", 26},
        {"OnPropertyPC", 27},        {"OnPropertyStation", 27},     {"OnPropertyRecipe", 28},
        {"OnPropertyDriver", 29},    {"CSheetUserManagement", 54},
        {"CDlgPanelKeys", 55},       {"OnPropertyLanguage", 56},    {"OnPropertyGroup", 57},
        {"CSheetRecipe::StoreSystemRecipe", 28}, {"CSheetRecipe::UpdateRecipeVariables", 28},
    };
    // -1 marks an unknown name, because the caller accepts 0 and above as a node.
    return nodes.value(name, -1);
}

// Services that are a step of a command rather than a kind of object: their own words,
// so that a command that works is not named as missing.
unsigned wordsOf(const QByteArray& name)
{
    static const QHash<QByteArray, unsigned> texts = {
        {"CUpdateDatabase", 56110},     {"DeleteLanguageTexts", 56111},      {"CProjectProgressDlg", 56112},
        {"CSheetProjektSummary", 56113}, {"ShowChoiceDialog", 56115},
        {"CMainFrame", 56116},           {"CVisuDoc::OnRebuildColors", 56117}, {"CVisuDoc::OnTidyUp", 56118},
        {"CProjectTransfer::UploadVisuProject", 80250},
        {"CDlgProjectStatistics", 56215}, {"CDlgPagePreview", 56216},        {"CArchivePackDlg", 56217},
        {"CSheetOptionen", 56218},       {"RewriteLanguageRecords", 56219},  {"CRecipeStructExport", 56220},
        {"OnExportExcel", 56221},        {"CProjectTransfer::UploadHistory", 56222}, {"CDeleteUnused", 56223},
        {"CDownloadThread", 56224},      {"CDriverFileDlg", 56225},
    };
    return texts.value(name, 0);
}

// A menu text as a sentence names it: no mnemonic, no ellipsis.
QString plainCommandText(QString text)
{
    // "&Save as..." becomes "Save as": the loop strips three dots as well as the single ellipsis
    // character, and the trim removes a space left before them.
    text.remove(u'&');
    while (text.endsWith(u'.') || text.endsWith(u'\u2026'))
        text.chop(1);
    return text.trimmed();
}

}  // namespace

QString missingServiceSubject(const char* name)
{
    // From the most specific words to the least: each step that yields an empty text falls through
    // to the next, and the raw service name at the end keeps the report from being blank.
    if (!g_subject.isEmpty())
        return g_subject;
    const int node = kindNodeOf(QByteArray(name));
    if (node >= 0) {
        const QString label = TreeNodeLabelText(node);
        if (!label.isEmpty())
            return label;
    }
    if (const unsigned words = wordsOf(QByteArray(name))) {
        const QString text = loadText(words);
        if (!text.isEmpty())
            return text;
    }
    if (const int command = CommandTarget::runningCommand()) {
        if (QAction* action = theCommandRegistry().find(command)) {
            const QString text = plainCommandText(action->text());
            if (!text.isEmpty())
                return text;
        }
    }
    return QString::fromLatin1(name);
}

void reportMissingService(const char* name)
{
    const QString line =
        formatMessage(loadText(TextServiceMissing), {FormatArg(missingServiceSubject(name))});
    // One command, or one pass of the event loop, says each line once.
    const bool inCommand = CommandTarget::runningCommand() != 0;
    // Without a running loop the timer below would not fire, so a report outside both a command
    // and a loop is written each time and not remembered.
    const bool inEventLoop = QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0;
    if (inCommand || inEventLoop) {
        const quint64 run = inCommand ? CommandTarget::commandRunSerial() : 0;
        // A new command serial starts a fresh set, so a second run of the same command reports
        // again. Outside a command, lines are kept only while the timer is pending.
        if (run != g_reportedRun || (!inCommand && !g_turnPending)) {
            g_reported.clear();
            g_reportedRun = run;
        }
        // The finished text is compared, not the service name: two services with the same words
        // give one line.
        if (g_reported.contains(line))
            return;
        g_reported.insert(line);
        if (inEventLoop && !g_turnPending) {
            g_turnPending = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                g_turnPending = false;
                g_reported.clear();
            });
        }
    }
    outtext_outp(line, OutWarning);
}

// The previous subject is kept in m_outer, so scopes can nest; they must end in reverse order, as
// stack objects do, for the right one to come back.
MissingServiceSubject::MissingServiceSubject(QString subject) : m_outer(std::exchange(g_subject, std::move(subject))) {}

MissingServiceSubject::~MissingServiceSubject() { g_subject = m_outer; }
