#pragma once
// Table codes: one 16-bit value that names a project table and the kind of object kept in
// it. Upper-case letters name the object tables, lower-case letters the text tables, the
// id table and the pointer instruments, 129 to 146 the tables of dependent records.
#include "TableDefinition.h"

#include <QtGlobal>

#include <span>

class CDaoUserRecordset;
namespace dao {
class Database;
}

// The definition of a table code; null for a value that is no table code ('K', 'N', 'Q',
// 128, 137, ...). VCOLLECTION, which the document calls 'N', is opened by its definition.
const TableDefinition* TableDefinitionOfCode(int code);

// Opens set on the table of code. 0 open (it already was, or the table holds objects
// besides its default row); 1 the table is not in the database; 2 it holds only its
// default row (a set bound here is closed again); -1 unknown code or no set; any other
// value is the set's open result. A set open on another table is closed first.
int TestOpen(qint16 code, dao::Database* db, CDaoUserRecordset* set);

// Every definition of the project database and of the text exchange databases.
std::span<const TableDefinition* const> ProjectSchemaDefinitions();
