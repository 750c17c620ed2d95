/*
 * Turns default lines into stored system messages. One pass over the message table builds an index
 * sorted by message number, and each parsed line is then looked up in it. A hit loads that message
 * and a miss starts a new one; both go through one SystemMessagePageModel, whose public rows are
 * filled directly, without its Exchange. New messages join the index, so later lines see them.
 */
#include "ImportDefaultSystemMessages.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MessageTexts.h"
#include "OutText.h"
#include "ProgressSink.h"
#include "SystemMessagePageModel.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WaitCursor.h"


#include <algorithm>
#include <vector>

namespace {

// Sorted by number, so the import finds a message by binary search instead of a table query per
// line.
struct IndexEntry {
    qint32 id = 0;
    quint16 number = 0;
    // The language's text was not empty when the import began.
    bool hadText = false;
};

struct Default {
    int number = 0;
    QString text;
    int prio = 0;
    int colour = 0;
};

// Number, text, priority and colour: everything after the third comma is the colour.
bool parseDefault(const QString& line, Default* out)
{
    // "7,Low oil,3,12" gives number 7, text "Low oil", priority 3 and colour 12. The text is
    // neither trimmed nor unquoted, so it cannot hold a comma: in "7,Stop, now,3,1" the priority
    // field would be " now" and the line is refused.
    const qsizetype first = line.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u',', first + 1);
    const qsizetype third = second < 0 ? -1 : line.indexOf(u',', second + 1);
    if (third < 0)
        return false;
    bool okNumber = false, okPrio = false, okColour = false;
    out->number = line.left(first).trimmed().toInt(&okNumber);
    out->text = line.mid(first + 1, second - first - 1);
    out->prio = line.mid(second + 1, third - second - 1).trimmed().toInt(&okPrio);
    out->colour = line.mid(third + 1).trimmed().toInt(&okColour);
    // The import bypasses the page's Exchange, so its number range 1 to 500 is enforced here.
    return okNumber && okPrio && okColour && out->number >= 1 && out->number <= 500;
}

}  // namespace

void ImportDefaultSystemMessages(CVisuDoc* doc, int language, const QString& key)
{
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    QStringList defaults;
    if (!device || device->GetDefaultSystemmsg(&defaults, key) == 0)
        return;
    ImportSystemMessageTexts(doc, language, defaults);
}

void ImportSystemMessageTexts(CVisuDoc* doc, int language, const QStringList& defaults)
{
    if (!doc || language < 1 || language > 32 || defaults.isEmpty())
        return;
    WaitCursor wait;
    // Languages count from 1, text columns from 0: language 3 writes column 2.
    const int column = language - 1;
    // The working page writes under the document's command; the caller keeps its own.
    const int command = doc->currentCommand();
    doc->setCurrentCommand(0);
    SystemMessagePageModel page;
    page.Setup(doc);
    std::unique_ptr<ProgressSink> progress = startProgress(MessageText::ImportProgress, int(defaults.size()));

    CDaoUserRecordset* set = doc->recordset(TabSystemMsg);
    CDaoUserRecordset* texts = doc->recordset(TabSystemMsgText);
    std::vector<IndexEntry> index;
    bool readable = set && texts;
    svSYSTEMMSG row;
    // A result of 1 ends the pass; a negative one marks the tables unreadable.
    for (int rc = readable ? set->Read(-2, &row) : 1; rc != 1; rc = set->Read(-3, &row)) {
        if (rc < 0) {
            readable = false;
            break;
        }
        if (row.CommonID > 0)
            index.push_back({row.CommonID, quint16(row.ErrorNumber), false});
        // Deleted messages keep a row with a negative CommonID. They get no index entry, and this
        // test keeps their text from being credited to the entry before them.
        if (index.empty() || index.back().id != row.CommonID || row.TextID <= 0)
            continue;
        svSYSTEMMSG_TEXT text;
        const int textRc = texts->Read(row.TextID, &text);
        if (textRc < 0) {
            readable = false;
            break;
        }
        index.back().hadText = textRc == 0 && !text.text(column).isEmpty();
    }
    // Stable, so if two messages share a number the lower_bound below finds the one read first.
    std::stable_sort(index.begin(), index.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return a.number < b.number; });

    bool overwrite = true, ask = true;
    for (const QString& line : defaults) {
        // With a partial index, existing messages would look missing and be created again, so a
        // failed read stops the import before the first line.
        if (!readable)
            break;
        if (progress)
            progress->StepIt();
        Default value;
        if (!parseDefault(line, &value)) {
            outtext(formatMessage(loadText(MessageText::DefaultRejected), {line}), OutWarning, 2);
            continue;
        }
        const auto found = std::lower_bound(index.begin(), index.end(), quint16(value.number),
                                            [](const IndexEntry& e, quint16 n) { return e.number < n; });
        const bool exists = found != index.end() && found->number == value.number;
        if (exists && found->hadText) {
            if (!overwrite)
                continue;
            // The question comes once, at the first text that would be replaced. No skips this and
            // all later filled messages but still fills empty ones; Cancel ends the import and
            // leaves what is already stored.
            if (ask) {
                ask = false;
                const int answer =
                    DisplayUserMessage(MessageText::OverwriteTexts, CaptionWarning, MessageBox::YesNoCancel);
                if (answer == Answer::Cancel)
                    break;
                if (answer == Answer::No) {
                    overwrite = false;
                    continue;
                }
            }
        }
        // Each line loads its rows afresh, so nothing from the previous message leaks into this
        // one. Id 0 loads the default row for a new message.
        if (page.Load(exists ? found->id : 0) != 0)
            break;
        qint32 id = exists ? found->id : 0;
        if (!exists) {
            const QString name = QStringLiteral("%1_%2").arg(loadText(MessageText::SystemDefaultName)).arg(value.number);
            page.record.Name = set->GetDefName(0xFFFF, name.left(31)).left(31);
            id = doc->GetNewMasterID();
            if (id <= 0)
                break;
            page.record.CommonID = id;
        }
        // Only this language's column changes; the other languages are written back as loaded.
        page.text.text(column) = value.text;
        page.record.Prio = quint8(value.prio);
        page.color.FgColor = quint8(value.colour);
        page.record.ErrorNumber = qint16(value.number);
        if (page.Store(id) != 0)
            break;
        if (!exists) {
            // A repeated number further down the list finds this message.
            const auto at = std::upper_bound(index.begin(), index.end(), quint16(value.number),
                                             [](quint16 n, const IndexEntry& e) { return n < e.number; });
            // hadText stays false because the text comes from this import: a repeated number
            // replaces it without a question. Inserting at the upper bound keeps the index sorted
            // for the next search.
            index.insert(at, {id, quint16(value.number), false});
        }
    }
    progress.reset();
    // Past the early return the function leaves its loop only by break, so the caller's command is
    // restored on failure and cancel too.
    doc->setCurrentCommand(command);
}
