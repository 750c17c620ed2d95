#pragma once
// The whole project schema: every table's row struct and definition (<TABLE>_Def), and
// the table codes by which tables and their kinds of object are passed around.
//
//     CDaoUserRecordset set(VAMIB_Def, db);
//     svAMIB amib;
//     set.Read(id, &amib);
#include "SchemaLists.h"
#include "SchemaMessages.h"
#include "SchemaPages.h"
#include "SchemaProject.h"
#include "SchemaStations.h"
#include "SchemaVariables.h"
#include "TableCodes.h"
