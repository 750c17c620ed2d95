/*
 * Cleans brace markup in texts and runs that cleaning over stored message rows. The text repair is
 * one left-to-right pass that edits a copy in place, so each removal shifts the positions still in
 * use. The table run reads a whole table, keeps changed rows in memory, then writes them, with a
 * single commit after the last table.
 */
#include "ReferenceMarkup.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "SchemaProject.h"
#include "Transaction.h"

#include <vector>

namespace {

constexpr int TextColumns = 32;

// Removes every '}' in [from, to); the number removed.
qsizetype dropClosing(QString& text, qsizetype from, qsizetype to)
{
    qsizetype removed = 0;
    // The range end moves left with each removal, and i stays put after one because the next
    // character has slid into its place.
    for (qsizetype i = from; i < to - removed;) {
        if (text[i] == u'}') {
            text.remove(i, 1);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

}  // namespace

QString RepairReferenceMarkup(const QString& input)
{
    QString text = input;
    // Text before scan is finished. searchFrom runs ahead of it only after an unclosed "{" was
    // removed, so closing braces from scan onwards still get checked.
    qsizetype scan = 0;
    qsizetype searchFrom = 0;
    for (;;) {
        // Example: "a}b{x}c{{#5}}d" first loses the stray "}", then the group "{x}", then one "{"
        // and one "}" around the reference, and ends as "abc{#5}d".
        qsizetype open = text.indexOf(u'{', searchFrom);
        if (open < 0) {
            dropClosing(text, scan, text.size());
            break;
        }
        // Braces dropped in front of the group move it left, so open must follow or it would point
        // past the "{".
        open -= dropClosing(text, scan, open);
        if (text.indexOf(u'}', open + 1) < 0) {
            text.remove(open, 1);
            searchFrom = open;
            continue;
        }
        while (open + 1 < text.size() && text[open + 1] == u'{')
            text.remove(open, 1);
        if (open + 1 >= text.size() || text[open + 1] != u'#') {
            // A closing brace is certain here: it was found above, and the loop since then removed
            // only opening braces.
            const qsizetype close = text.indexOf(u'}', open + 1);
            text.remove(open, close - open + 1);
            scan = searchFrom = open;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', open + 1);
        while (close + 1 < text.size() && text[close + 1] == u'}')
            text.remove(close + 1, 1);
        scan = searchFrom = close + 1;
    }
    return text;
}

int RewriteLanguageRecords(CVisuDoc* doc)
{
    if (!doc || !doc->GetDatabase())
        return 0;
    dao::Transaction tx(*doc->GetDatabase());
    if (!tx.isActive())
        return -1;
    for (DocTable table : {TabErrorMsgText, TabStatusMsgText}) {
        CDaoUserRecordset* set = doc->recordset(table);
        if (!set)
            break;
        set->Requery();
        // Read first, write after: a write may move the set's position.
        std::vector<svHEADLINE_TEXT> changed;
        svHEADLINE_TEXT row;
        for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row)) {
            // Rows without a positive ParentID are passed over, as that value is the key for the
            // write below.
            if (row.ParentID <= 0)
                continue;
            bool any = false;
            for (int slot = 0; slot < TextColumns; ++slot) {
                QString& text = row.text(slot);
                if (!text.contains(u'{') && !text.contains(u'}'))
                    continue;
                const QString repaired = RepairReferenceMarkup(text);
                if (repaired != text) {
                    text = repaired;
                    any = true;
                }
            }
            if (any)
                changed.push_back(row);
        }
        for (svHEADLINE_TEXT& text : changed) {
            // Returning here skips the commit for both tables, including rows already written.
            if (set->Write(text.ParentID, &text) != 0)
                return -1;
        }
    }
    return tx.commit() ? 0 : -1;
}
