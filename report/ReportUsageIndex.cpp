/*
 * Reads the project tables once through typed recordsets and files their rows into hashes that
 * later queries look up by id. Object list rows are stored once in a vector, while the per-parent
 * hash holds only positions in it, so a list query copies just its own rows. The load has to run
 * before any lookup, as it is the only code here that fills the containers. Function parameters
 * are parsed into object ids on the way, which turns the function table into a lookup by named
 * object.
 */
#include "ReportUsageIndex.h"

#include "ArrayRecords.h"
#include "CDaoUserRecordset.h"
#include "Database.h"

#include <algorithm>

namespace {

// The first read passes -2, the following ones -3. Code 0 delivers a row, a positive code ends the
// walk as a success, and a negative one makes it return false, even after rows were already handed
// to fn.
template <class Row, class Fn>
bool walk(dao::Database* db, const TableDefinition& def, Fn fn)
{
    CDaoUserRecordset set(def, db);
    set.SetDisplayMode(0);
    Row row;
    int rc = set.Read(-2, &row);
    for (; rc == 0; rc = set.Read(-3, &row))
        fn(row);
    return rc >= 0;
}

// The first row of an id wins; later rows with the same id are ignored.
template <class Row>
void names(dao::Database* db, const TableDefinition& def, QHash<qint32, QString>* out)
{
    walk<Row>(db, def, [out](const Row& r) {
        if (!out->contains(r.CommonID))
            out->insert(r.CommonID, r.Name);
    });
}

}  // namespace

// Only the object list table decides the result; a later table that cannot be read just leaves its
// lookups short. Rows are appended without clearing, so call this once per object.
bool ReportUsageIndex::load(dao::Database* db)
{
    if (!db)
        return false;
    const bool ok = walk<svMibList>(db, VMIBLIST_Def, [this](const svMibList& r) {
        // Copied field by field: the row is packed.
        ReportListEntry e;
        e.parentId = r.ParentID;
        e.index = r.Index;
        e.mibId = r.MibID;
        e.mibType = char(r.MibType);
        e.state = r.State;
        // Taken before the push_back below, so the size is this row's own position: 0 for the
        // first row.
        entriesByParent[e.parentId].append(int(entries.size()));
        ownersByMib[e.mibId].append(e.parentId);
        entries.push_back(e);
    });
    if (!ok)
        return false;
    names<svERRORMSG>(db, VERRORMSG_Def, &errorNames);
    names<svSTATUSMSG>(db, VSTATUSMSG_Def, &statusNames);
    names<svRECIPE>(db, VRECIPE_Def, &recipeNames);
    walk<svCURVE>(db, VCURVE_Def, [this](const svCURVE& c) {
        curvesByMib[c.MibID1].append(c.Name);
        // A curve that names the same variable twice must be listed once.
        if (c.MibID2 != c.MibID1)
            curvesByMib[c.MibID2].append(c.Name);
    });
    walk<svFIELD>(db, VFIELD_Def, [this](const svFIELD& f) {
        fieldsBySymbol[f.SymLstID].append(f.ParentID);
        fieldsByMib[f.MibID].append(f.ParentID);
    });
    walk<svPRINTRECORD>(db, VPRINTRECORD_Def, [this](const svPRINTRECORD& p) {
        for (qint32 page : {p.HeadPageID, p.TabPageID, p.FeetPageID})
            if (!printRecordByPage.contains(page))
                printRecordByPage.insert(page, p.Name);
    });
    walk<svFUNCT>(db, VFUNCT_Def, [this](const svFUNCT& f) {
        if (f.ParentID <= 0 || f.ID <= 0)
            return;
        // Cuts the last four characters, so "Main.abc" becomes "Main"; shorter names become empty.
        const QString file = f.FktFile.left(std::max<qsizetype>(0, f.FktFile.size() - 4));
        for (qint32 id : parameterIds(f.FktParameter))
            functionFilesById[id].append(file);
    });
    return true;
}

// A parent without rows gives an empty vector.
std::vector<ReportListEntry> ReportUsageIndex::listOf(qint32 parentId, bool byIndex) const
{
    std::vector<ReportListEntry> out;
    for (int i : entriesByParent.value(parentId))
        out.push_back(entries[std::size_t(i)]);
    if (byIndex)
        std::stable_sort(out.begin(), out.end(),
                         [](const ReportListEntry& a, const ReportListEntry& b) { return a.index < b.index; });
    return out;
}

// "A12;X5;D3;;P7;" gives 12 and 3: X is no accepted letter, and the empty token stops the scan
// before P7.
QList<qint32> ReportUsageIndex::parameterIds(const QString& parameter)
{
    QList<qint32> ids;
    qsizetype start = 0;
    // Only tokens closed by ';' are read; the first empty one ends the text.
    for (qsizetype semi = parameter.indexOf(u';'); semi >= 0; semi = parameter.indexOf(u';', start)) {
        const QString token = parameter.mid(start, semi - start);
        start = semi + 1;
        if (token.isEmpty())
            break;
        const QChar letter = token.at(0);
        if (letter != u'A' && letter != u'D' && letter != u'P' && letter != u'S')
            continue;
        // Like "%d": leading digits (with sign) after the letter; none reads nothing.
        qsizetype end = 1;
        if (end < token.size() && (token.at(end) == u'-' || token.at(end) == u'+'))
            ++end;
        while (end < token.size() && token.at(end).isDigit())
            ++end;
        bool ok = false;
        // Fails for a letter without digits and for numbers beyond 32 bits; such tokens are
        // skipped.
        const qint32 id = token.mid(1, end - 1).toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}
