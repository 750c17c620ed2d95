/*
 * Creates, opens and searches symbol databases. Creation builds the tables in a temporary file and
 * gives it the final name as the last step, so an incomplete database does not appear under that
 * name. Opening offers a Jet file to a converter shared by the whole process before the database
 * layer sees it. The lookups compare names with SQLite's binary collation; one takes the first
 * match, the other accepts only a unique one.
 */
#include "SymbolDatabase.h"

#include "CDaoUserRecordset.h"
#include "DisplayDaoException.h"
#include "FileSignature.h"
#include "Statement.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// Symbol_Base's fields under any table name: one record struct bound to several tables.
TableDefinition sharedSymbolDefinition(const QByteArray& table)
{
    // SymbolTableStore takes field 0 as the name, so [Symbolname] has to stay first. The number
    // fields are found by name, and their order is free.
    return TableDefinition::of<svSymbol>(
        table.constData(), {
                               field<&svSymbol::Symbolname>("[Symbolname]", dbText, 32, dbVariableField, ""),
                               field<&svSymbol::Status>("[Status]", dbLong, 4, dbFixedField, "0"),
                               field<&svSymbol::Adr_Type>("[Adr_Type]", dbLong, 4, dbFixedField, "0"),
                               field<&svSymbol::Adr_Base>("[Adr_Base]", dbLong, 4, dbFixedField, "0"),
                               field<&svSymbol::Adr_Offs>("[Adr_Offs]", dbLong, 4, dbFixedField, "0"),
                               field<&svSymbol::Adr_Frmt>("[Adr_Frmt]", dbLong, 4, dbFixedField, "0"),
                               field<&svSymbol::Adr_Bit>("[Adr_Bit]", dbLong, 4, dbFixedField, "0"),
                           });
}

}  // namespace

const TableDefinition Symbol_Base_Def = sharedSymbolDefinition("Symbol_Base");
const TableDefinition Symbol_Offs_Def = sharedSymbolDefinition("Symbol_Offs");

const TableDefinition Symbol_Trig_Bit_Def = TableDefinition::of<svSymbolTrigBit>(
    "Symbol_Trig_Bit", {
                           field<&svSymbolTrigBit::Symbolname>("[Symbolname]", dbText, 32, dbVariableField, ""),
                           field<&svSymbolTrigBit::Status>("[Status]", dbLong, 4, dbFixedField, "0"),
                           field<&svSymbolTrigBit::Adr_Trig_Bit>("[Adr_Trig_Bit]", dbLong, 4, dbFixedField, "0"),
                       });

const TableDefinition Symbol_Msg_Bit_Def = TableDefinition::of<svSymbolMsgBit>(
    "Symbol_Msg_Bit", {
                          field<&svSymbolMsgBit::Symbolname>("[Symbolname]", dbText, 32, dbVariableField, ""),
                          field<&svSymbolMsgBit::Status>("[Status]", dbLong, 4, dbFixedField, "0"),
                          field<&svSymbolMsgBit::Adr_Msg_Bit>("[Adr_Msg_Bit]", dbLong, 4, dbFixedField, "0"),
                      });

const TableDefinition SymbolLists_Def = TableDefinition::of<svSymbolListName>(
    "Liste der SPS-Symbollisten",
    {
        field<&svSymbolListName::Symbollistenname>("[Symbollistenname]", dbMemo, 0, dbVariableField, ""),
    });

namespace {

constexpr unsigned TextJetConverted = 80900;

JetSymbolConverter& jetConverter()
{
    // Being local to the function, the converter is constructed on first use, so it can be
    // installed even while other globals are still being initialised.
    static JetSymbolConverter converter;
    return converter;
}

}  // namespace

TableDefinition SymbolTableDefinition(const QString& table, const QString& firstField)
{
    // For the two bit tables the first field alone decides: with "adr_msg_bit" the result is
    // Symbol_Msg_Bit whatever table says. An empty or other first field leads to the shared layout
    // under the given name.
    if (firstField.compare(QLatin1String("Adr_Msg_Bit"), Qt::CaseInsensitive) == 0)
        return Symbol_Msg_Bit_Def;
    if (firstField.compare(QLatin1String("Adr_Trig_Bit"), Qt::CaseInsensitive) == 0)
        return Symbol_Trig_Bit_Def;
    return sharedSymbolDefinition(table.toUtf8());
}

bool CreateSymbolDatabase(const QString& path)
{
    static const TableDefinition* const tables[] = {&Symbol_Base_Def, &Symbol_Offs_Def, &Symbol_Msg_Bit_Def,
                                                    &Symbol_Trig_Bit_Def, &SymbolLists_Def};
    return CreateSymbolDatabase(path, tables);
}

bool CreateSymbolDatabase(const QString& path, std::span<const TableDefinition* const> tables)
{
    // An early answer that saves the building work. A file that appears after this check is
    // handled by the rename at the end.
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    const QFileInfo target(path);
    // The temporary file lies in the target's own folder, so the final rename does not have to
    // move data to another volume. The random part keeps two creations of the same database apart;
    // "Symbol_A.mdb" is built as ".Symbol_A.mdb.", 32 hex digits and ".new".
    const QString temp =
        target.absoluteDir().filePath(QStringLiteral(".%1.%2.new").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    bool complete = true;
    {
        // The block exists for its end: db is destroyed there, which closes the file before it is
        // renamed or removed. Windows refuses both for a file that is still open in the usual way.
        dao::Error error;
        std::unique_ptr<dao::Database> db = dao::Database::create(temp, &error);
        if (!db) {
            DisplayDaoException(error);
            QFile::remove(temp);
            return false;
        }
        for (const TableDefinition* table : tables) {
            CDaoUserRecordset set(*table, db.get());
            // The definition is tested first, so CreateTable does not run for a broken one. The
            // first failure ends the loop, and the whole temporary file is thrown away below.
            if (!table->isValid() || set.CreateTable() != 0) {
                complete = false;
                break;
            }
        }
    }
    // QFile::rename never replaces: a file made meanwhile under the name is kept.
    if (!complete || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void SetJetSymbolConverter(JetSymbolConverter converter) { jetConverter() = std::move(converter); }

std::unique_ptr<dao::Database> OpenSymbolDatabase(const QString& path, dao::Error* error, dao::Database::Access access)
{
    // The converter works on the path before this function opens the file. When there is none, or
    // it returns false, the open below still runs and supplies the error for the caller. The
    // message appears only after a successful conversion.
    if (dao::isJet(dao::detectFileFormat(path)) && jetConverter() && jetConverter()(path))
        outtext_outp(formatMessage(loadText(TextJetConverted), {QFileInfo(path).fileName()}), 0);
    return dao::Database::open(path, error, access);
}

// The table name is quoted into the SQL because SQLite cannot bind identifiers; the symbol name is
// bound as a parameter. With duplicates the lowest rowid wins, so repeated calls hit the same row
// until it is deleted.
qint64 FindSymbolRow(dao::Database& db, const QString& table, const QString& name, dao::Error* error)
{
    // Symbol names compare character by character, unlike the project's names.
    dao::Statement* st = db.statement("SELECT rowid FROM " + dao::quoteIdentifier(table) +
                                          " WHERE \"Symbolname\" = ? COLLATE BINARY ORDER BY rowid LIMIT 1",
                                      error);
    if (!st)
        return -1;
    dao::StatementScope scope(st);
    st->bindText(1, name);
    const int rc = st->step();
    if (rc == SQLITE_ROW)
        return st->columnInt(0);
    if (rc == SQLITE_DONE)
        return 0;
    if (error)
        *error = db.engineError(rc);
    return -1;
}

// A result of 0 does not tell a symbol whose status is 0 from one that could not be read, and
// errors are not shown. The file is opened read-only and closed again on return.
quint32 SymbolStateOf(const QString& name, const QString& databasePath)
{
    if (databasePath.isEmpty() || !QFileInfo::exists(databasePath))
        return 0;
    dao::Error error;
    std::unique_ptr<dao::Database> db = OpenSymbolDatabase(databasePath, &error, dao::Database::Access::ReadOnly);
    if (!db)
        return 0;
    // LIMIT 2 is enough to tell a unique name from a duplicate without reading further matches.
    dao::Statement* st = db->statement("SELECT \"Status\" FROM \"Symbol_Msg_Bit\""
                                       " WHERE \"Symbolname\" = ? COLLATE BINARY LIMIT 2",
                                       &error);
    if (!st)
        return 0;
    dao::StatementScope scope(st);
    st->bindText(1, name);
    if (st->step() != SQLITE_ROW)
        return 0;
    // The status has to be taken before the second step, which moves the statement off this row.
    // If two rows are named "Motor", that step yields another row instead of SQLITE_DONE, and the
    // result is 0.
    const quint32 state = quint32(st->columnInt(0));
    return st->step() == SQLITE_DONE ? state : 0;
}
