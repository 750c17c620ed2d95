// Where a variable or picture object is used: messages, recipes, curve buffers, pages,
// print records and function files, from the lookups read once per run.
#include "CReportWriter.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PumpPendingMessages.h"
#include "ReportObjectTexts.h"

// The lookups are loaded on the first call and kept for the writer's later calls. They reach
// m_usage only after a complete load; after a failure it stays empty, the caller gets null and the
// next call tries again.
const ReportUsageIndex* CReportWriter::UsageIndex()
{
    if (!m_usage) {
        auto usage = std::make_unique<ReportUsageIndex>();
        if (!usage->load(m_db))
            return nullptr;
        m_usage = std::move(usage);
    }
    return m_usage.get();
}

// Collects the names per kind of user, then writes a line for each kind that has some. With
// displayFlag 0 the id is a variable's, otherwise a picture symbol's. Missing lookups are no
// error: the block is still written, with a count of 0, and the result is always 0.
int CReportWriter::WriteWhereUsed(qint32 id, int kind, int displayFlag)
{
    namespace T = ReportObjectText;
    BeginBlock(1);
    WriteHeading(12, true, false, loadText(T::WhereUsed));
    SkipLines(2);
    int hits = 0;
    const ReportUsageIndex* usage = UsageIndex();
    const ReportProjectIndex* index = ProjectIndex();
    // Every call counts, before JoinUniqueList sees the list: a page reached through three fields
    // adds 3 to the hits. Lists meant for JoinUniqueList are joined with a bare comma; recipes and
    // curves get a comma and a blank and are printed as they are.
    auto add = [&hits](QString& list, const QString& name, int blanks) {
        if (!list.isEmpty())
            list += blanks ? QStringLiteral(", ") : QStringLiteral(",");
        list += name;
        ++hits;
    };
    if (usage && displayFlag == 0) {
        QString errors, status, recipes;
        // The first match wins, in the order errors, status, recipes. An owner found in none of
        // them is neither listed nor counted.
        for (qint32 owner : usage->ownersByMib.value(id)) {
            if (auto e = usage->errorNames.constFind(owner); e != usage->errorNames.constEnd())
                add(errors, *e, 0);
            else if (auto s = usage->statusNames.constFind(owner); s != usage->statusNames.constEnd())
                add(status, *s, 0);
            else if (auto r = usage->recipeNames.constFind(owner); r != usage->recipeNames.constEnd())
                add(recipes, *r, 1);
        }
        if (!errors.isEmpty())
            WriteLabelValue(0, 11, loadText(T::UsedInErrors), JoinUniqueList(errors));
        if (!status.isEmpty())
            WriteLabelValue(0, 11, loadText(T::UsedInStatus), JoinUniqueList(status));
        if (!recipes.isEmpty())
            WriteLabelValue(0, 11, loadText(T::UsedInRecipes), recipes);
    }
    // Kind 23 is the analog variables, the one kind looked up among the curve buffers.
    if (usage && kind == 23) {
        QString curves;
        for (const QString& name : usage->curvesByMib.value(id))
            add(curves, name, 1);
        if (!curves.isEmpty())
            WriteLabelValue(0, 11, loadText(T::UsedInCurves), curves);
    }
    QString pages, records, files;
    // The path runs from the id to its fields, from a field to the display items that show it, and
    // from an item's ParentID to the page. An item whose parent is not a known page is left out.
    if (usage && index) {
        const QList<qint32> fields = displayFlag ? usage->fieldsBySymbol.value(id) : usage->fieldsByMib.value(id);
        for (qint32 field : fields) {
            for (int item : index->displayItemsByField.value(field)) {
                const svFTAST* page = index->page(index->displayItems[std::size_t(item)].ParentID);
                if (!page)
                    continue;
                // State bit 0x10 separates print records from ordinary pages. Such a page is
                // listed under its print record's name, and without an entry for it nothing is
                // added or counted.
                if (page->State & 0x10) {
                    if (auto r = usage->printRecordByPage.constFind(page->CommonID);
                        r != usage->printRecordByPage.constEnd())
                        add(records, *r, 0);
                } else {
                    add(pages, page->Name, 0);
                }
            }
        }
    }
    if (usage)
        for (const QString& file : usage->functionFilesById.value(id))
            add(files, file, 0);
    PumpPendingMessages();
    if (!pages.isEmpty())
        WriteLabelValue(0, 11, loadText(T::UsedInPages), JoinUniqueList(pages));
    if (!records.isEmpty())
        WriteLabelValue(0, 11, loadText(T::UsedInPrintRecords), JoinUniqueList(records));
    if (!files.isEmpty())
        WriteLabelValue(0, 11, loadText(T::UsedInFunctions), JoinUniqueList(files));
    WriteLabelValue(0, 11, loadText(T::Hits), formatMessage(loadText(T::HitCount), {hits}));
    EndBlock(2);
    return 0;
}
