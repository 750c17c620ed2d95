// The recipe tables, which have no table code of their own: a copied recipe's pages record
// (VRECTEMP) and its rows of the recipe variable table (VRMIBLIST), written once the run has
// copied everything they name.
#include "CImport.h"

#include "CDaoUserRecordset.h"
#include "ProjectSchema.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace {

constexpr qint32 SystemPagesRow = 1;  // VRECTEMP row of the system pages, VRMIBLIST owner of the counter

std::array<qint32*, 4> pagesOf(svRECTEMP& row) { return {&row.Page_0, &row.Page_1, &row.Page_2, &row.Page_3}; }

// The recipe sheet names a row after its id.
QString recipeVariableName(qint32 rowId) { return QStringLiteral("!R%1").arg(rowId - 1, 2, 10, QLatin1Char('0')); }

}  // namespace

void CImport::NoteCopiedRecipe(long sourceId, qint32 targetId) { m_copiedRecipes.append({qint32(sourceId), targetId}); }

bool CImport::mapRecipePages(svRECTEMP& row)
{
    // Each page as the run copied or mapped it; a page the list does not name leaves the
    // row unwritten (an older list), for the document to complete as for any recipe.
    for (qint32* page : pagesOf(row)) {
        *page = *page > 0 ? ImportObject('P', *page, 0, 0) : 0;
        if (*page <= 0 || m_error < 0)
            return false;
    }
    return true;
}

int CImport::copyRecipeTables()
{
    if (m_copiedRecipes.isEmpty() || m_error < 0)
        return 0;
    dao::Database* target = m_doc->GetProjectDatabase();
    CDaoUserRecordset fromPages(VRECTEMP_Def, m_source), fromRows(VRMIBLIST_Def, m_source);
    for (CDaoUserRecordset* set : {&fromPages, &fromRows}) {
        set->SetDisplayMode(0);
        // A source without the tables has nothing to carry.
        if (set->FindTable() <= 0 || set->Open(QString(), 3) != 0)
            return 0;
    }
    CDaoUserRecordset intoPages(VRECTEMP_Def, target), intoRows(VRMIBLIST_Def, target);

    svRECTEMP system;
    if (intoPages.Read(SystemPagesRow, &system) == 1 && fromPages.Read(SystemPagesRow, &system) == 0 &&
        mapRecipePages(system)) {
        system.CommonID = SystemPagesRow;
        if (intoPages.Write(SystemPagesRow, &system) != 0)
            return int(fail('R', m_copiedRecipes.first().first));
    }

    // The variables the target's table lists already (each is listed once) and its highest row.
    QSet<qint32> listed;
    qint32 highest = SystemPagesRow;
    bool counter = false;
    svRMIBLIST row;
    for (int rc = intoRows.Read(-2, &row); rc == 0; rc = intoRows.Read(-3, &row)) {
        if (row.ID <= 0)
            continue;
        highest = std::max(highest, row.ID);
        listed.insert(row.MibID);
        counter = counter || row.ParentID == SystemPagesRow;
    }
    if (!counter && fromRows.Read(SystemPagesRow, &row) == 0 && row.ID > 0 && row.ID <= SystemPagesRow) {
        row.MibID = ImportObject(qint8(row.MibType), row.MibID, 0, 0);
        if (row.MibID > 0 && !listed.contains(row.MibID)) {
            if (intoRows.Write(row.ID, &row) != 0)
                return int(fail('R', m_copiedRecipes.first().first));
            listed.insert(row.MibID);
        }
    }

    for (const auto& [from, to] : std::as_const(m_copiedRecipes)) {
        svRECTEMP pages;
        if (fromPages.Read(from, &pages) == 0 && mapRecipePages(pages)) {
            pages.CommonID = to;
            if (intoPages.Write(to, &pages) != 0)
                return int(fail('R', from));
        }
        std::vector<svRMIBLIST> rows;
        for (int rc = fromRows.Read(from, &row); rc == 0; rc = fromRows.Read(-1, &row))
            rows.push_back(row);
        for (svRMIBLIST& r : rows) {
            r.MibID = ImportObject(qint8(r.MibType), r.MibID, 0, 0);
            if (r.MibID <= 0 || listed.contains(r.MibID))
                continue;
            r.ID = ++highest;
            r.ParentID = to;
            r.Name = recipeVariableName(r.ID);
            // The first field showing the variable, as the run copied it.
            const long field = r.State > 0 ? FindMappedId(141, r.State) : 0;
            r.State = field > 0 ? qint32(field) : 0;
            if (m_error < 0 || intoRows.Write(r.ID, &r) != 0)
                return int(fail('R', from));
            listed.insert(r.MibID);
        }
    }
    return m_error < 0 ? -1 : 0;
}
