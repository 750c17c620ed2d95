/*
 * Deletes variable lists that nothing refers to, by mark and sweep. Run gathers the list ids into
 * m_ids, raises the counter of a list for every reference found in the referring tables, then
 * deletes the lists whose counter is still 0. The steps must run in that order, and an error while
 * collecting or counting stops the run before any deletion. EnsureOpen leaves the current table
 * and its row count in m_table and m_rows for the collecting step, while m_result carries the
 * error back to the caller.
 */
#include "CDeleteUnused.h"

#include "CDaoUserRecordset.h"
#include "ProgressSink.h"
#include "Database.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "ProgramOptions.h"
#include "ProjectSchema.h"
#include "Transaction.h"
#include "WaitCursor.h"

#include <QSet>

#include <memory>

#include <vector>

namespace {

constexpr unsigned TextChecking = 51648;
constexpr unsigned TextRemoved = 62850;
constexpr int kMibList = 130;
constexpr int kMultiplex = 132;

// Walks every row of an open set: fn(row) for each; 0 at the end or the read error.
template <class Row, class Fn>
int walk(CDaoUserRecordset* set, Fn fn)
{
    // One row buffer serves the whole walk, so fn must copy whatever it wants to keep. Read gives
    // 1 when no row is left, which becomes 0 here, so an empty set counts as success.
    Row row;
    int rc = set->Read(-2, &row);
    while (rc == 0) {
        fn(row);
        rc = set->Read(-3, &row);
    }
    return rc == 1 ? 0 : rc;
}

}  // namespace

// The debug option is read once, at construction; changing it later does not affect this object.
CDeleteUnused::CDeleteUnused() : m_report(programOptions().debug != 0) {}

void CDeleteUnused::Begin(ObjectDeleteDocument* doc)
{
    m_doc = doc;
    m_result = 0;
    m_listCount = 0;
    g_lpszCodeGeneratorElement.clear();
    m_ids.Init(doc ? doc->GetRecordsetForType(kMibList) : nullptr, kMibList, &m_listCount, 0, m_report ? 1 : 0);
}

int CDeleteUnused::Run(ObjectDeleteDocument* doc)
{
    // Without a document the run relies on an earlier Begin; if there was none, m_doc is still
    // null and the answer is -1.
    if (doc)
        Begin(doc);
    if (!m_doc || !m_doc->GetProjectDatabase())
        return -1;
    WaitCursor wait;
    clearouttextwin(2);
    const std::unique_ptr<ProgressSink> progress = startProgress(TextChecking, 3);
    progress->StepIt();
    // CollectListIds gives 1 when there are no lists, which ends the run with result 0. Removal
    // waits for a complete count, because a table left unread could make a list in use look
    // unused.
    if (CollectListIds() == 0) {
        progress->StepIt();
        if (CountListReferences() == 0)
            RemoveUnusedLists();
    }
    return m_result;
}

int CDeleteUnused::EnsureOpen(CDaoUserRecordset* set)
{
    m_table = set;
    m_rows = 0;
    if (!set)
        return 1;
    if (!set->IsOpen()) {
        // Opening would create a missing table.
        if (set->FindTable() < 0)
            return 1;
        // A positive code from OpenTest becomes -1, since callers take positive answers as
        // "nothing to read" and would otherwise skip a table that failed to open.
        if (const int rc = set->OpenTest(); rc != 0)
            return rc < 0 ? rc : -1;
    }
    set->Requery();
    m_rows = set->GetRecordCount();
    // Every table holds its default row: fewer than two rows is no real row.
    return m_rows >= 2 ? 0 : 2;
}

int CDeleteUnused::CollectListIds()
{
    const int open = EnsureOpen(m_doc->GetRecordsetForType(kMibList));
    if (open < 0)
        m_result = open;
    if (open != 0)
        return open < 0 ? open : 1;
    // The row count is an upper bound for the number of distinct lists, capped at what the map can
    // hold.
    m_ids.SetDefaultSize(int(std::min<long>(m_rows, CID2Pos::kMaxEntries)));
    QSet<qint32> seen;
    seen.reserve(int(m_rows));
    int position = 0;
    // Only [ParentID] is needed of each row.
    m_table->SetFieldCount(1);
    const int rc = walk<svMibList>(m_table, [&](const svMibList& row) {
        // Lists already marked deleted carry a negative id and are passed over. A list has one row
        // per variable, so only its first row is stored: ParentIDs 7, 7, 9 give 7 at position 0
        // and 9 at position 1.
        if (row.ParentID > 0 && !seen.contains(row.ParentID)) {
            seen.insert(row.ParentID);
            if (m_ids.Store1(row.ParentID, position, 0) == 0)
                ++position;
        }
    });
    // The field count is reset before the error check, so a failed read does not leave the set
    // narrowed to one column.
    m_table->SetFieldCount(-1);
    if (rc < 0)
        m_result = rc;
    return rc;
}

int CDeleteUnused::CountListReferences()
{
    // A row whose own key is zero or negative holds no reference: key -12 naming list 7 leaves the
    // counter of 7 unchanged.
    auto count = [this](qint32 key, qint32 list) {
        if (key > 0 && list > 0)
            m_ids.IncValue1(list, 1);
    };
    // One table: 0 done or skipped, negative its error (kept in the result).
    auto table = [&]<class Row>(int code, auto fn) -> int {
        CDaoUserRecordset* set = m_doc->GetRecordsetForType(code);
        const int open = EnsureOpen(set);
        if (open < 0)
            return m_result = open;
        if (open != 0)
            return 0;
        g_lpszCodeGeneratorTabelle = set->GetTBName();
        const int rc = walk<Row>(set, fn);
        if (rc < 0)
            m_result = rc;
        return rc;
    };
    // The chain stops at the first table that fails; a missing or empty table gives 0 and counting
    // goes on.
    if (table.template operator()<svERRORMSG>('E', [&](const svERRORMSG& r) { count(r.CommonID, r.DDIBID); }) < 0 ||
        table.template operator()<svSTATUSMSG>('F', [&](const svSTATUSMSG& r) { count(r.CommonID, r.DDIBID); }) < 0 ||
        table.template operator()<svSYSTEMMSG>('I', [&](const svSYSTEMMSG& r) { count(r.CommonID, r.DDIBID); }) < 0 ||
        table.template operator()<svHMIB>('H', [&](const svHMIB& r) { count(r.CommonID, r.SetValueGraphicID); }) < 0 ||
        // The list a recipe names in [RecipeListID] is its own: the recipe delete removes it.
        table.template operator()<svRECIPE>('R', [&](const svRECIPE& r) {
            count(r.CommonID, r.MIBListID);
            count(r.CommonID, r.RecipeListID);
        }) < 0 ||
        // Whatever its [State]: a multiplex row names a list either way.
        table.template operator()<svMULTIPLEX>(kMultiplex, [&](const svMULTIPLEX& r) { count(r.ParentID, r.MuxTabID); }) < 0 ||
        table.template operator()<svCOLLECTION>('N', [&](const svCOLLECTION& r) { count(r.CommonID, r.MIBListID); }) < 0)
        return m_result;
    // The project record has no row key to test, so a constant 1 stands in and only Anker02ID
    // decides.
    if (const svCommon* info = m_doc->GetProjectInfo())
        count(1, info->Anker02ID);
    return 0;
}

int CDeleteUnused::RemoveUnusedLists()
{
    CDaoUserRecordset* lists = m_doc->GetRecordsetForType(kMibList);
    if (!lists)
        return 0;
    dao::Database* db = m_doc->GetProjectDatabase();
    // One transaction for all lists; a list that fails ends the step, those marked stay.
    dao::Transaction tx(*db);
    int removed = 0;
    for (int i = 0; i < m_ids.GetRecordCount(); ++i) {
        const long id = m_ids.GetID(i);
        if (id <= 0)
            break;
        // Get1 takes no index: it reads the entry that GetID has just selected, so the two calls
        // must stay in this order.
        if (m_ids.Get1() != 0)
            continue;
        const int rc = lists->Del(id, 0, false);
        if (rc < 0) {
            m_result = rc;
            break;
        }
        ++removed;
    }
    if (tx.isActive() && !tx.commit()) {
        m_result = -1;
        return m_result;
    }
    // Reached after an early break too: lists marked before the failing one are committed and
    // reported, while m_result still holds the error.
    if (removed > 0)
        Report(lists->GetTBName(), removed);
    return m_result;
}

void CDeleteUnused::Report(const QString& table, int count)
{
    if (m_report)
        outtext(formatMessage(loadText(TextRemoved), {table, count}), 0, 2);
}
