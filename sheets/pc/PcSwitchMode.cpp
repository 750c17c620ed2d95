// The switch of a driver's address mode: the plug-in's "SwitchPcMode" converts every PC of
// the driver, then the address fields of its stations' symbol databases and, when the
// project asks for it, the bit offsets of the messages and recipes on the stations' arrays.
#include "PcCallbacks.h"

#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "Filter.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OpenDocuments.h"
#include "OutText.h"
#include "PathConfinement.h"
#include "PcRecords.h"
#include "PrivateProfile.h"
#include "Statement.h"
#include "SymbolFiles.h"
#include "Transaction.h"

#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>

#include <vector>

namespace {

// Combined with the caller's mode to mark which pass is calling the plug-in: mode 1 becomes 3 for
// symbol rows and 5 for bit offsets.
constexpr int ModeSymbols = 2;
constexpr int ModeBitOffsets = 4;
constexpr unsigned TextUnsafeStation = 56951;

// Compares addresses only, so a pointer handed in from outside is not dereferenced before it has
// matched an open document.
bool isOpenDocument(const void* document)
{
    if (!document)
        return false;
    for (CVisuDoc* doc : openDocuments())
        if (doc == document)
            return true;
    // The active document too: tests and the start-up open documents outside the list.
    const CVisuDoc* active = dynamic_cast<const CVisuDoc*>(appContext().activeDocument);
    return active && active == document;
}

// A station name that is no plain file name part would put the database elsewhere.
QString symbolDatabasePath(const CVisuDoc& doc, const QString& station)
{
    return SymbolDatabasePath(doc.GetProjectFolder(), station);
}

// The switch is off when the entry is missing, because the default is 0; only the value 1 turns it
// on.
bool offsetBitsSwitch(const CVisuDoc& doc)
{
    PrivateProfile ini(doc.GetProjectFolder() + QStringLiteral("Project.ini"));
    return ini.getInt(QStringLiteral("Flags"), QStringLiteral("SwitchOffsetBit"), 0) == 1;
}

// Converts the address fields of one symbol table in one transaction; a database error
// ends the table and keeps it as it was.
void switchSymbolTable(dao::Database& db, const char* table, PlcSwitchPcModeFn convert, svPC& buffer,
                       qint16& stationNo, int mode)
{
    dao::Error error;
    // A symbol database without this table is left alone.
    if (!db.tableExists(QString::fromLatin1(table), &error))
        return;
    dao::Transaction tx(db);
    if (!tx.isActive())
        return;
    const QByteArray name = QByteArray("\"") + table + "\"";
    auto rows = db.privateStatement("SELECT rowid, Adr_Type, Adr_Base, Adr_Offs, Adr_Frmt, Adr_Bit FROM " + name
                                        + " WHERE Symbolname IS NOT NULL AND Symbolname <> ''",
                                    &error);
    auto update = db.privateStatement("UPDATE " + name
                                          + " SET Adr_Type = ?, Adr_Base = ?, Adr_Offs = ?, Adr_Frmt = ?, Adr_Bit = ?"
                                            " WHERE rowid = ?",
                                      &error);
    if (!rows || !update)
        return;
    int rc;
    while ((rc = rows->step()) == SQLITE_ROW) {
        // Only the five address fields are replaced for each row. The rest of the buffer keeps
        // what the last converted PC left there, and the plug-in sees it as part of the record.
        buffer.Adr_Type = qint32(rows->columnInt(1));
        buffer.Adr_Base = qint32(rows->columnInt(2));
        buffer.Adr_Offs = qint32(rows->columnInt(3));
        buffer.Adr_Frmt = qint32(rows->columnInt(4));
        buffer.Adr_Bit = qint32(rows->columnInt(5));
        convert(&buffer, &stationNo, mode);
        update->bindInt(1, buffer.Adr_Type);
        update->bindInt(2, buffer.Adr_Base);
        update->bindInt(3, buffer.Adr_Offs);
        update->bindInt(4, buffer.Adr_Frmt);
        update->bindInt(5, buffer.Adr_Bit);
        update->bindInt(6, rows->columnInt(0));
        const int written = update->step();
        // SQLite needs the statement reset before values can be bound for the next row. The step's
        // result is kept first, as it decides whether the table goes on.
        sqlite3_reset(update->handle());
        if (written != SQLITE_DONE)
            return;
    }
    // Commits only when the rows ran out normally. If reading stops with an error, the rows
    // already updated are dropped with the transaction.
    if (rc == SQLITE_DONE)
        tx.commit();
}

// Bit offsets of the rows whose owner field holds arrayId, converted through the buffer.
template <class Row>
bool switchBitOffsets(CVisuDoc& doc, const TableDefinition& definition, const char16_t* field, qint32 arrayId,
                      PlcSwitchPcModeFn convert, svPC& buffer, qint16& stationNo, int mode)
{
    // A station without this array has nothing to convert, which counts as success.
    if (arrayId <= 0)
        return true;
    CDaoUserRecordset set(definition, doc.GetDatabase());
    // All rows are collected before the first write, because Write goes through the same recordset
    // that Find and FindNext walk.
    std::vector<Row> rows;
    Row row;
    for (int rc = set.Find(dao::Filter::equals(field, arrayId) && dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0),
                           &row);
         rc == 0; rc = set.FindNext(&row))
        rows.push_back(row);
    for (Row& r : rows) {
        buffer.Adr_Bit = r.BitOffset;
        // A 0 from the plug-in leaves this row as stored and moves on to the next. Only a failed
        // write ends the pass.
        if (convert(&buffer, &stationNo, mode) == 0)
            continue;
        r.BitOffset = buffer.Adr_Bit;
        if (set.Write(r.CommonID, &r) < 0)
            return false;
    }
    return true;
}

}  // namespace

// Works in two phases: the driver's PCs in one transaction, then for each station the symbol
// tables and, if switched on, the bit offsets. The second phase starts only when the plug-in
// accepted every PC it was given. Returns 1 after both phases and 0 when a precondition or the PC
// phase fails.
extern "C" int g_PcSwitchPcMode(void* document, int mode, void* module, int driverId)
{
    if (driverId <= 0 || !module || !isOpenDocument(document))
        return 0;
    auto convert = reinterpret_cast<PlcSwitchPcModeFn>(dlsym(module, "SwitchPcMode"));
    if (!convert)
        return 0;
    auto* doc = static_cast<CVisuDoc*>(document);
    dao::Database* db = doc->GetDatabase();
    svDRIVER driver;
    CDaoUserRecordset* drivers = doc->recordset(TabDriver);
    if (!db || !drivers || drivers->Read(driverId, &driver) != 0)
        return 0;
    std::vector<svSTATION> stations;
    {
        CDaoUserRecordset set(VSTATION_Def, db);
        svSTATION row;
        for (int rc = set.Find(dao::Filter::equals(u"[ParentID]", driverId), &row); rc == 0; rc = set.FindNext(&row))
            stations.push_back(row);
    }
    if (stations.empty())
        return 0;
    // PCs name their station by record id while the plug-in is given the station number, so this
    // maps one to the other.
    QHash<qint32, qint16> numbers;
    for (const svSTATION& s : stations)
        numbers.insert(s.ID, s.StationNo);

    int result = 1;
    svPC buffer;
    qint16 stationNo = -1;
    {
        // One transaction for all PCs: thousands of single writes would each wait for the disk.
        dao::Transaction tx(*db);
        if (!tx.isActive())
            return 0;
        CDaoUserRecordset set(VPC_Def, db);
        std::vector<svPC> pcs;
        svPC row;
        for (int rc = set.Find(dao::Filter::equals(u"[DriverID]", driverId)
                                   && dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0),
                               &row);
             rc == 0; rc = set.FindNext(&row)) {
            // Bit array PCs (type 8) are left out of the conversion.
            if (row.PcType != pcrecords::ModeArrayBit)
                pcs.push_back(row);
        }
        for (svPC& pc : pcs) {
            // Set anew for each PC, since the plug-in receives a pointer to it. A PC whose station
            // is not among the driver's gets -1.
            stationNo = numbers.value(pc.StationID, qint16(-1));
            // A refused PC is not written, but the loop goes on: if the second of three is
            // refused, the first and third are still stored and the result is 0. A failed write
            // returns before the commit instead, so none of the PCs change.
            if (convert(&pc, &stationNo, mode) == 0) {
                result = 0;
            } else if (set.Write(pc.CommonID, &pc) < 0) {
                return 0;
            }
            // The last PC handled becomes the base record for the symbol rows and bit offsets
            // converted later.
            buffer = pc;
        }
        if (!tx.commit())
            return 0;
    }
    // Stops after the commit, so symbols and bit offsets are not touched when a PC was refused.
    if (result == 0)
        return 0;

    const bool offsets = offsetBitsSwitch(*doc);
    for (const svSTATION& station : stations) {
        const QString path = symbolDatabasePath(*doc, station.Name);
        if (path.isEmpty()) {
            outtext(formatMessage(loadText(TextUnsafeStation), {station.Name}), 1, 0);
            // Leaves out both the symbols and the bit offsets of this station; the other stations
            // are still handled.
            continue;
        }
        const QFileInfo file(path);
        // A station need not have a symbol database; a missing or read-only file is passed over
        // and the bit offsets still follow.
        if (file.exists() && file.isWritable()) {
            dao::Error error;
            if (auto symbols = dao::Database::open(path, &error)) {
                // Each table has its own transaction, so an error in the first does not undo or
                // prevent the second.
                switchSymbolTable(*symbols, "Symbol_Base", convert, buffer, stationNo, mode | ModeSymbols);
                switchSymbolTable(*symbols, "Symbol_Offs", convert, buffer, stationNo, mode | ModeSymbols);
            }
        }
        if (!offsets)
            continue;
        const int bitMode = mode | ModeBitOffsets;
        switchBitOffsets<svERRORMSG>(*doc, VERRORMSG_Def, u"[PVID]", station.FaultBitArrayPCID, convert, buffer,
                                     stationNo, bitMode);
        switchBitOffsets<svSTATUSMSG>(*doc, VSTATUSMSG_Def, u"[PVID]", station.OperationBitArrayPCID, convert,
                                      buffer, stationNo, bitMode);
        switchBitOffsets<svRECIPE>(*doc, VRECIPE_Def, u"[DemandBitPCID]", station.DemandBitArrayPCID, convert, buffer,
                                   stationNo, bitMode);
    }
    return result;
}
