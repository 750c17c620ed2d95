#pragma once
// A symbol database: the symbols of one PLC station in a file of their own beside the
// project ("Symbol_<station>.mdb", SQLite like every database of ours). Five tables made by
// the record layer; none has a key field, so rows keep table order. Symbol names compare
// exactly, character by character.
#include "Database.h"
#include "TableDefinition.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>

// Symbol_Base and Symbol_Offs, and any table named at run time with the same fields.
struct svSymbol {
    QString Symbolname;
    qint32 Status = 0;  // bit 0: protected (written by an import, shown read-only)
    qint32 Adr_Type = 0;
    qint32 Adr_Base = 0;
    qint32 Adr_Offs = 0;
    qint32 Adr_Frmt = 0;
    qint32 Adr_Bit = 0;
};
struct svSymbolTrigBit {
    QString Symbolname;
    qint32 Status = 0;
    qint32 Adr_Trig_Bit = 0;
};
struct svSymbolMsgBit {
    QString Symbolname;
    qint32 Status = 0;
    qint32 Adr_Msg_Bit = 0;
};
// "Liste der SPS-Symbollisten": created with every file, read and written by nobody.
struct svSymbolListName {
    QString Symbollistenname;
};

extern const TableDefinition Symbol_Base_Def;
extern const TableDefinition Symbol_Offs_Def;
extern const TableDefinition Symbol_Trig_Bit_Def;
extern const TableDefinition Symbol_Msg_Bit_Def;
extern const TableDefinition SymbolLists_Def;

constexpr int SymbolNameLength = 32;

// The definition a symbol list binds: the trigger and message bit tables by their first
// value field, any other table name with the shared fields under that name.
TableDefinition SymbolTableDefinition(const QString& table, const QString& firstField);

// Makes a new symbol database with its five tables, each holding its default row. Built in
// a file beside and renamed into place only when complete: a failure leaves no file (the
// record layer has shown the error). False also when the path exists.
bool CreateSymbolDatabase(const QString& path);
// The same with the tables given (tests make creation fail with a broken definition).
bool CreateSymbolDatabase(const QString& path, std::span<const TableDefinition* const> tables);

// Opens a symbol database. A file with the Jet signature is handed to the installed
// converter first; without one it is refused with ErrorKind::JetDatabase.
std::unique_ptr<dao::Database> OpenSymbolDatabase(const QString& path, dao::Error* error,
                                                  dao::Database::Access access = dao::Database::Access::ReadWrite);
// The converter of genuine Jet symbol files (turns the file at path into SQLite, keeping
// the original beside it); true when converted. Null: Jet files are refused.
using JetSymbolConverter = std::function<bool(const QString& path)>;
void SetJetSymbolConverter(JetSymbolConverter converter);

// The first row of the table stored under exactly this name: its rowid, 0 when none, -1 on
// a database error.
qint64 FindSymbolRow(dao::Database& db, const QString& table, const QString& name, dao::Error* error);

// [Status] of the one row of Symbol_Msg_Bit named exactly name; 0 for a missing file (which
// stays missing), an unknown name, a name stored more than once and any read failure.
quint32 SymbolStateOf(const QString& name, const QString& databasePath);
