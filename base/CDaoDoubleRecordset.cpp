/*
 * Builds record sets with eight-byte value slots; everything else comes from the base class.
 */
#include "CDaoDoubleRecordset.h"

CDaoDoubleRecordset::CDaoDoubleRecordset(dao::Database* db) : CDaoUserRecordset(db, SlotWidth::Eight) {}

CDaoDoubleRecordset::CDaoDoubleRecordset(const TableDefinition& definition, dao::Database* db)
    : CDaoUserRecordset(db, SlotWidth::Eight)
{
    Init(definition, nullptr);
}
