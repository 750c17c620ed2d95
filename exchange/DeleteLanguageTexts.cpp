/*
 * Clears one language's texts in two passes that share one transaction. DeleteLanguageTexts checks
 * the request, asks or logs, then runs emptyTexts over the text tables and detachPageTexts over
 * the pages. Both helpers address the language by a zero-based slot, step the same progress sink
 * and return 0 or -1; a -1 keeps the commit from being reached. After a failure the document is
 * reloaded before the message goes out.
 */
#include "DeleteLanguageTexts.h"

#include "LanguageTextDocument.h"
#include "LanguageTextTables.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "ProgressSink.h"
#include "ProjectSchema.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <memory>

namespace {

constexpr unsigned TextCurrentLanguage = 51891;
constexpr unsigned TextAskRemove = 51888;
constexpr unsigned TextRemoving = 51892;
constexpr unsigned TextCannotUndo = 57861;
constexpr unsigned TextNotRemoved = 51899;

long rowsOf(CDaoUserRecordset* set) { return set ? set->GetRecordCount() : 0; }

// Read(-2) starts each walk and Read(-3) continues it; a positive result ends the table normally,
// a negative one fails the run. A table without a record set is skipped.
int emptyTexts(LanguageTextDocument* doc, int slot, ProgressSink& progress)
{
    for (const LanguageTextTable& table : languageTextTables()) {
        CDaoUserRecordset* set = doc->GetRecordsetForType(table.code);
        if (!set)
            continue;
        svHEADLINE_TEXT row;
        int rc = set->Read(-2, &row);
        for (; rc == 0; rc = set->Read(-3, &row)) {
            progress.StepIt();
            if (row.ParentID <= 0 || row.text(slot).isEmpty())
                continue;
            row.text(slot).clear();
            if (set->Write(row.ParentID, &row) != 0)
                return -1;
        }
        if (rc < 0)
            return -1;
    }
    return 0;
}

// Goes from each page through its StapagID to the index row, whose slot field holds the text
// group. Unlike in emptyTexts, a missing record set is an error here.
int detachPageTexts(LanguageTextDocument* doc, int slot, ProgressSink& progress)
{
    CDaoUserRecordset* pages = doc->GetRecordsetForType('P');
    CDaoUserRecordset* index = doc->GetRecordsetForType('i');
    CDaoUserRecordset* texts = doc->GetRecordsetForType(138);
    if (!pages || !index || !texts)
        return -1;
    svFTAST page;
    svIDTAB idtab;
    int rc = pages->Read(-2, &page);
    for (; rc == 0; rc = pages->Read(-3, &page)) {
        if (page.CommonID <= 0 || page.StapagID <= 0)
            continue;
        // A result of 1 skips the page as having no index row; other nonzero results abort.
        const int found = index->Read(page.StapagID, &idtab);
        if (found == 1)
            continue;
        if (found != 0)
            return -1;
        progress.StepIt();
        const qint32 group = idtab.id(slot);
        if (group == 0)
            continue;
        // A group already detached has nothing left to detach.
        if (group > 0 && texts->Del(group, 0, false) < 0)
            return -1;
        // Clearing the field also covers pages sharing a StapagID: the next one reads 0 and skips
        // the group.
        idtab.id(slot) = 0;
        if (index->Write(idtab.ParentID, &idtab) != 0)
            return -1;
    }
    return rc < 0 ? -1 : 0;
}

}  // namespace

int DeleteLanguageTexts(LanguageTextDocument* doc, int language, bool ask)
{
    if (!doc || language < 1 || language > 32)
        return -1;
    if (language == doc->GetCurrentLanguage()) {
        if (ask)
            DisplayUserMessage(TextCurrentLanguage, CaptionWarning, MessageBox::Ok);
        else
            outtext(loadText(TextCurrentLanguage), 2, 2);
        return -1;
    }
    CDaoUserRecordset* definitions = doc->GetRecordsetForType('L');
    svLNGUDEFTAB definition;
    if (!definitions || definitions->Read(language, &definition) != 0)
        return -1;
    if (ask) {
        if (DisplayUserMessage(TextAskRemove, CaptionWarning, MessageBox::YesNo, definition.Name,
                               QStringLiteral("\n") + loadText(TextCannotUndo)) != Answer::Yes)
            return -1;
    } else {
        // Without ask the question is only printed, its second argument left empty, and the
        // removal goes ahead.
        outtext(formatMessage(loadText(TextAskRemove), {definition.Name, QString()}), 2, 2);
    }

    dao::Database* db = doc->GetProjectDatabase();
    if (!db)
        return -1;
    long steps = rowsOf(doc->GetRecordsetForType('i'));
    for (const LanguageTextTable& table : languageTextTables())
        steps += rowsOf(doc->GetRecordsetForType(table.code));
    const std::unique_ptr<ProgressSink> progress = startProgress(TextRemoving, int(steps));
    // Languages count from 1 and slots from 0, so language 3 uses slot 2.
    const int slot = language - 1;
    {
        // The inner block ends the transaction object's life before ReloadAfterRollback runs.
        dao::Transaction tx(*db);
        if (tx.isActive() && emptyTexts(doc, slot, *progress) == 0 && detachPageTexts(doc, slot, *progress) == 0 &&
            tx.commit())
            return 0;
    }
    doc->ReloadAfterRollback();
    outtext(formatMessage(loadText(TextNotRemoved), {definition.Name}), 2, 2);
    return -1;
}
