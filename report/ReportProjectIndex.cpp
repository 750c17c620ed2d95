/*
 * Loads the project tables a report looks things up in and answers from memory afterwards. load
 * fills the row vectors first and then builds hashes that hold row positions in them; page,
 * functionsOf and softKeysOf turn those positions into pointers. The vectors must therefore not be
 * reordered, and not grown while a caller holds such a pointer. load appends to the vectors, so it
 * is meant for one call on a fresh index.
 */
#include "ReportProjectIndex.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "ReportRecords.h"

namespace {

template <class Row>
bool readAll(dao::Database* db, const TableDefinition& def, std::vector<Row>* rows)
{
    CDaoUserRecordset set(def, db);
    set.SetDisplayMode(0);
    Row row;
    // Read(-2) fetches the first row and Read(-3) each following one. 0 means a row was delivered,
    // a negative result a failure; rows read before a failure stay in the vector.
    int rc = set.Read(-2, &row);
    for (; rc == 0; rc = set.Read(-3, &row))
        rows->push_back(row);
    return rc >= 0;
}

// Id, name, function list and help page of an owner table (columns it lacks read 0).
void readOwners(dao::Database* db, const TableDefinition& def, std::vector<ReportOwner>* owners)
{
    const QString id = report_db::column(def, QStringLiteral("[CommonID]"));
    const QString name = report_db::column(def, QStringLiteral("[Name]"));
    const QString fkt = report_db::column(def, QStringLiteral("[FktID]"));
    const QString help = report_db::column(def, QStringLiteral("[HelpID]"));
    // Without an id, name or function list column the owner list stays as it was; only the help
    // page is optional.
    if (!db || id.isEmpty() || name.isEmpty() || fkt.isEmpty())
        return;
    dao::Error error;
    // A literal 0 takes the place of a missing help column, so the result keeps four columns and
    // the indexes below hold.
    const QByteArray helpColumn = help.isEmpty() ? QByteArray("0") : report_db::quoted(help);
    std::shared_ptr<dao::Statement> st =
        db->privateStatement("SELECT " + report_db::quoted(id) + ", " + report_db::quoted(name) + ", " +
                                 report_db::quoted(fkt) + ", " + helpColumn + " FROM " +
                                 report_db::quoted(def.tableName()),
                             &error);
    while (st && st->step() == SQLITE_ROW)
        owners->push_back({qint32(st->columnInt(0)), st->columnText(1), qint32(st->columnInt(2)),
                           qint32(st->columnInt(3))});
}

template <class Row, class Key>
QHash<qint32, QList<int>> groupBy(const std::vector<Row>& rows, Key key)
{
    // Positions are appended in row order, so each group keeps table order: parents 7, 3, 7 give 7
    // -> [0, 2] and 3 -> [1].
    QHash<qint32, QList<int>> groups;
    for (int i = 0; i < int(rows.size()); ++i)
        groups[key(rows[std::size_t(i)])].append(i);
    return groups;
}

}  // namespace

bool ReportProjectIndex::load(dao::Database* db)
{
    // Only the page table decides the return value; a failure in a later table leaves its rows
    // short or empty and load still returns true.
    if (!db || !readAll(db, VFTAST_Def, &pages))
        return false;
    {
        CDaoUserRecordset info(VCOMMON_Def, db);
        info.SetDisplayMode(0);
        info.Read(-2, &common);
    }
    // Walks backwards because insert overwrites: when rows 0 and 4 share an id, row 0 is stored
    // last and wins.
    for (int i = int(pages.size()) - 1; i >= 0; --i)
        pageById.insert(pages[std::size_t(i)].CommonID, i);
    readAll(db, VFUNCT_Def, &functions);
    functionsByParent = groupBy(functions, [](const svFUNCT& f) { return f.ParentID; });
    readAll(db, VSOFTKEY_Def, &softKeys);
    softKeysByParent = groupBy(softKeys, [](const svSOFTKEY& k) { return k.ParentID; });
    readOwners(db, VFASTKEY_Def, &keys);
    readOwners(db, VDMIB_Def, &digital);
    readOwners(db, VAMIB_Def, &analog);
    readOwners(db, VSMIB_Def, &strings);
    readOwners(db, VERRORMSG_Def, &errorMessages);
    readOwners(db, VSTATUSMSG_Def, &statusMessages);
    readAll(db, VDDIB_Def, &displayItems);
    displayItemsByParent = groupBy(displayItems, [](const svDDIB& d) { return d.ParentID; });
    displayItemsByField = groupBy(displayItems, [](const svDDIB& d) { return d.FieldID; });
    std::vector<svFIELD> fields;
    readAll(db, VFIELD_Def, &fields);
    for (const svFIELD& f : fields) {
        // The first row of a field id is kept here, while every row adds its id to the list of its
        // variable.
        if (!fieldsById.contains(f.ParentID))
            fieldsById.insert(f.ParentID, f);
        fieldsByVariable[f.MibID].append(f.ParentID);
    }
    return true;
}

const svFTAST* ReportProjectIndex::page(qint32 id) const
{
    // An unknown id gives a null pointer, which callers have to check.
    const auto found = pageById.constFind(id);
    return found == pageById.constEnd() ? nullptr : &pages[std::size_t(*found)];
}

QList<const svFUNCT*> ReportProjectIndex::functionsOf(qint32 fktId) const
{
    QList<const svFUNCT*> out;
    // value() yields an empty list for an unknown owner, so the result is then empty too.
    for (int i : functionsByParent.value(fktId))
        out.append(&functions[std::size_t(i)]);
    return out;
}

QList<const svSOFTKEY*> ReportProjectIndex::softKeysOf(qint32 softKeyId) const
{
    QList<const svSOFTKEY*> out;
    for (int i : softKeysByParent.value(softKeyId))
        out.append(&softKeys[std::size_t(i)]);
    return out;
}
