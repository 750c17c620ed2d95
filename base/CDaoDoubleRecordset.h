#pragma once
// The record set for tables with Double fields: the interface and behaviour of
// CDaoUserRecordset, with value slots wide enough for a Double. It counts no rows while
// it is not open and drops field-creation errors without a message.
//
//     CDaoDoubleRecordset set(VTREND_Def, db);
//     svTrend trend;
//     set.Read_ID(id, &trend);
#include "CDaoUserRecordset.h"

class CDaoDoubleRecordset : public CDaoUserRecordset {
public:
    explicit CDaoDoubleRecordset(dao::Database* db = nullptr);
    CDaoDoubleRecordset(const TableDefinition& definition, dao::Database* db);

protected:
    bool ShowsFieldCreationErrors() const override { return false; }
    bool CountsOnlyWhenOpen() const override { return true; }
};
