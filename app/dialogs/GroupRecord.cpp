/*
 * Reads, names and stores one group row through the document's recordset for type 'X'. Read must
 * succeed, or setCurrentId be called, before Store, which refuses a negative id. Id 0 means a new
 * group: Store then draws a fresh id from the document, also for a row that was read under another
 * id and reset to 0 to copy it.
 */
#include "GroupRecord.h"

#include "CDaoUserRecordset.h"
#include "CDelete.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DocumentObjectDelete.h"
#include "LanguagePack.h"
#include "Transaction.h"

namespace {

constexpr unsigned TextDefaultGroupName = 41883;

}  // namespace

QString GroupRecord::defaultName() const
{
    CDaoUserRecordset* set = m_doc ? m_doc->GetRecordsetForType('X') : nullptr;
    if (!set)
        return QString();
    // The default text with its number counted up until no group holds it.
    QString stem = loadText(TextDefaultGroupName);
    // Trailing digits are cut before counting, so a default text such as "Group1" gives Group0,
    // Group1 and so on, not Group10.
    while (!stem.isEmpty() && stem.back().isDigit())
        stem.chop(1);
    for (int n = 0; n < 100000; ++n) {
        const QString name = stem + QString::number(n);
        const int rc = set->Find(QStringLiteral("[Name]"), name, nullptr, true);
        // Find gives 0 for a name already taken, a positive value for a free one and a negative
        // value for an error, which ends the search with an empty name.
        if (rc < 0)
            return QString();
        if (rc != 0)
            return name;
    }
    return QString();
}

int GroupRecord::Read(long id)
{
    CDaoUserRecordset* set = m_doc ? m_doc->GetRecordsetForType('X') : nullptr;
    svGROUP row;
    if (!set || set->Read(id, &row) != 0)
        return -1;
    if (id == 0) {
        row.Name = defaultName();
        m_nameAsRead.clear();
    } else {
        m_nameAsRead = row.Name;
    }
    m_row = row;
    m_id = row.CommonID;
    return 0;
}

int GroupRecord::Store(const QString& name, const QString& comment)
{
    CDaoUserRecordset* set = m_doc ? m_doc->GetRecordsetForType('X') : nullptr;
    if (m_id < 0 || !set || !m_doc->GetDatabase())
        return -1;
    // Members and row change together: a failing write must not leave members under a
    // group name that no row holds.
    dao::Transaction tx(*m_doc->GetDatabase());
    if (!tx.isActive())
        return -1;
    svGROUP row = m_row;
    if (m_id == 0) {
        row.CommonID = m_doc->GetNewMasterID();
        if (row.CommonID <= 0)
            return -1;
        // A copied row would otherwise bring along the use count of its source.
        row.UseCount = 0;
    } else if (name != m_nameAsRead) {
        // Only an existing group under a changed name gets here; the new name is handed to its
        // members inside the open transaction.
        DocumentObjectDelete project(m_doc);
        if (CollectGroupMembers(&project, m_id, 0, &name, nullptr) != 0)
            return -1;
    }
    row.Name = name;
    row.Comment = comment;
    if (set->Write(row.CommonID, &row) != 0 || !tx.commit())
        return -1;
    // The object's own state changes only after the commit, so a failed store can be tried again
    // from the same starting point.
    m_row = row;
    m_id = row.CommonID;
    m_nameAsRead = name;
    m_doc->ReloadNameLists();
    return 0;
}
