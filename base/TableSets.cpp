/*
 * Hands out one lazily made record set per definition, keyed by the definition's address; a change
 * of database destroys them, ending references given out earlier.
 */
#include "TableSets.h"

#include "CDaoUserRecordset.h"

TableSets::TableSets() = default;
TableSets::~TableSets() = default;

CDaoUserRecordset& TableSets::of(dao::Database* db, const TableDefinition& def)
{
    if (db != m_db) {
        m_sets.clear();
        m_db = db;
    }
    std::unique_ptr<CDaoUserRecordset>& set = m_sets[&def];
    if (!set) {
        set = std::make_unique<CDaoUserRecordset>(def, db);
        set->SetDisplayMode(0);
    }
    return *set;
}
