/*
 * Applies parsed RST files to the symbol databases of the stations they name. ImportRstFiles()
 * parses all files first, then applyToStations() takes station by station: it reads the bit arrays
 * from the project, loads the four symbol tables with Status 0, lets ApplyFile() lay each matching
 * file over them and writes them back. Status ties the steps together: loading clears it and
 * ApplyFile() sets it to 1, so a set bit means the symbol was given in this import. Each list has
 * a hash from name to position that has to grow with it.
 */
#include "CUpdateSymbolRECON.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "Statement.h"
#include "SymbolFiles.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr unsigned TextDuplicateSymbol = 41853, TextChangedWithBits = 41854, TextChangedValue = 41855,
                   TextBitOutsideArray = 41856, TextNumberTooLarge = 83404, TextStationNameRefused = 83405,
                   TextNoSymbolDatabase = 83406, TextSymbolsNotWritten = 83407;
constexpr int RstProtocolType = 240;
// The fixed message ranges of "LOGR" and "LOGW".
constexpr CUpdateSymbolRECON::BitArray LogRRange{0, 704}, LogWRange{704, 3392};

void report(unsigned textId, std::initializer_list<FormatArg> inserts)
{
    outtext_outp(formatMessage(loadText(textId), inserts), OutNormal);
}

QChar bitChar(int bit) { return bit == -1 ? QLatin1Char(' ') : QChar(ushort('0' + bit)); }

// A protected symbol given again: said once per differing definition.
void reportChange(const QString& name, int newValue, int oldValue, int newBit, int oldBit)
{
    if (newValue == oldValue && newBit == oldBit)
        return;
    // The short text serves only if neither definition has a bit. Going from 12.3 to 12 takes the
    // long one, with a blank for the new bit and '3' for the old.
    if (newBit == -1 && oldBit == -1)
        report(TextChangedValue, {name, newValue, oldValue});
    else
        report(TextChangedWithBits, {name, newValue, bitChar(newBit), oldValue, bitChar(oldBit)});
}

// The returned reference points into the list and is valid only until the next append to it;
// callers finish with a row before asking the same list for another.
template <class Row>
Row& findOrAppend(QList<Row>& rows, QHash<QString, int>& index, const QString& name, bool* known = nullptr)
{
    const auto it = index.constFind(name);
    if (known)
        *known = it != index.constEnd();
    if (it != index.constEnd())
        return rows[*it];
    Row row;
    row.Symbolname = name;
    index.insert(name, int(rows.size()));
    rows.append(row);
    return rows.last();
}

template <class Row>
bool loadTable(dao::Database& db, const TableDefinition& def, QList<Row>& rows, QHash<QString, int>& index)
{
    CDaoUserRecordset set(def, &db);
    Row row;
    int rc = set.Read(-2, &row);
    for (; rc == 0; rc = set.Read(-3, &row)) {
        if (row.Symbolname.isEmpty())
            continue;
        row.Status = 0;
        if (index.contains(row.Symbolname))
            report(TextDuplicateSymbol, {row.Symbolname});
        else
            index.insert(row.Symbolname, int(rows.size()));
        // A duplicate is appended as well, but the index keeps pointing at the first row, so
        // ApplyFile() changes only that one.
        rows.append(row);
    }
    // Past the last row is the end of the walk; anything else is a failed read.
    return rc > 0;
}

// Needs an open transaction around it: the table is dropped first, and a failing Write() would
// otherwise leave it half filled.
template <class Row>
bool writeTable(dao::Database& db, const TableDefinition& def, const QList<Row>& rows)
{
    dao::Error error;
    if (!db.dropTable(def.tableName(), &error)) {
        DisplayDaoException(error);
        return false;
    }
    CDaoUserRecordset set(def, &db);
    if (set.CreateTable() != 0)
        return false;
    for (Row row : rows) {
        if (set.Write(0, &row) != 0)
            return false;
    }
    return true;
}

}  // namespace

CUpdateSymbolRECON::CUpdateSymbolRECON(CVisuDoc* document) : m_document(document) {}

void CUpdateSymbolRECON::ImportRstFiles()
{
    clearouttext_outp();
    if (!m_document || !m_document->GetDatabase())
        return;
    parseFiles();
    applyToStations();
}

bool CUpdateSymbolRECON::parseFiles()
{
    // Name order stands for the folder listing's order, which Linux does not fix.
    const QDir folder(m_document->GetProjectFolder());
    // Qt matches the filter without regard to case, so "A.RST" is found too. The order counts: if
    // a.rst gives a symbol 5 and b.rst gives it 7, 7 stays and the change is reported.
    const QStringList names = folder.entryList({QStringLiteral("*.rst")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        RstFile parsed = ParseRstFile(file.readAll());
        for (int line : parsed.numberTooLarge)
            report(TextNumberTooLarge, {name, line});
        m_fileNames.append(name);
        m_files.append(std::move(parsed));
    }
    return true;
}

// An array stays at start 0 and length 0 if it has no id or its connection is not found;
// ApplyFile() then reports each bit tested against it as outside. Only a negative code counts as a
// failure.
bool CUpdateSymbolRECON::readBitArrays(const qint32 (&pcIds)[ArrayCount], BitArray (&arrays)[ArrayCount]) const
{
    CDaoUserRecordset* pcs = m_document->recordset(TabPc);
    for (int i = 0; i < ArrayCount; ++i) {
        arrays[i] = BitArray();
        if (pcIds[i] < 1 || !pcs)
            continue;
        svPC pc;
        const int rc = pcs->Read(pcIds[i], &pc);
        if (rc < 0)
            return false;
        // The start is an absolute bit number: offset 10 and bit 2 give 10 * 8 + 2 = 82.
        if (rc == 0)
            arrays[i] = BitArray{pc.Adr_Offs * 8 + pc.Adr_Bit, pc.Length};
    }
    return true;
}

bool CUpdateSymbolRECON::applyToStations()
{
    dao::Database& db = *m_document->GetDatabase();
    dao::Error error;
    struct Station {
        QString name;
        qint32 pcIds[ArrayCount];
    };
    QList<Station> stations;
    {
        dao::Statement* st = db.statement(
            "SELECT s.\"Name\", s.\"TrigBitArrayPCID\", s.\"DemandBitArrayPCID\", s.\"CurveBitArrayPCID\","
            " s.\"FaultBitArrayPCID\", s.\"OperationBitArrayPCID\" FROM \"VDRIVER\" d JOIN \"VSTATION\" s"
            " ON s.\"ParentID\" = d.\"StationID\" WHERE d.\"CommonID\" >= 1 AND d.\"ProtocolType\" = ?"
            " ORDER BY d.rowid, s.rowid",
            &error);
        if (!st) {
            DisplayDaoException(error);
            return false;
        }
        dao::StatementScope scope(st);
        st->bindInt(1, RstProtocolType);
        int rc = SQLITE_ROW;
        while ((rc = st->step()) == SQLITE_ROW) {
            Station s;
            s.name = st->columnText(0);
            // Columns 1 to 5 of the select follow the order of ArrayKind, Trigger to Operation;
            // changing one means changing the other.
            for (int i = 0; i < ArrayCount; ++i)
                s.pcIds[i] = qint32(st->columnInt(i + 1));
            stations.append(s);
        }
        // A walk that breaks off ends the import before any symbol database has been opened.
        if (rc != SQLITE_DONE) {
            DisplayDaoException(db.engineError(rc));
            return false;
        }
    }

    const QString folder = m_document->GetProjectFolder();
    for (const Station& station : stations) {
        BitArray arrays[ArrayCount];
        if (!readBitArrays(station.pcIds, arrays))
            return false;
        // A free-text name must not lead the file outside the project folder.
        const QString path = SymbolDatabasePath(folder, station.name);
        if (path.isEmpty()) {
            report(TextStationNameRefused, {station.name});
            continue;
        }
        if (!QFileInfo::exists(path)) {
            report(TextNoSymbolDatabase, {station.name});
            continue;
        }
        std::unique_ptr<dao::Database> symbolDb = OpenSymbolDatabase(path, &error);
        Symbols symbols;
        if (!symbolDb || !LoadStationSymbols(*symbolDb, &symbols)) {
            if (!symbolDb)
                DisplayDaoException(error);
            report(TextSymbolsNotWritten, {station.name});
            continue;
        }
        for (const RstFile& file : m_files) {
            bool named = false;
            for (const RstEntry& entry : file.sections[RstStation])
                named = named || entry.name == station.name;
            if (named)
                ApplyFile(file, arrays, symbols);
        }
        // Done even if no file named the station: its symbols then go back with Status 0.
        if (!WriteStationSymbols(*symbolDb, symbols))
            report(TextSymbolsNotWritten, {station.name});
    }
    return true;
}

// Later entries win over earlier ones, whether from this file or a previous one, as each
// overwrites the row found by its name.
void CUpdateSymbolRECON::ApplyFile(const RstFile& file, const BitArray (&arrays)[ArrayCount], Symbols& symbols)
{
    for (const RstEntry& entry : file.sections[RstDb]) {
        bool known = false;
        svSymbol& row = findOrAppend(symbols.base, symbols.baseIndex, entry.name, &known);
        // Loaded rows have Status 0, so a difference from the stored database is not reported,
        // only one between entries of this import.
        if (known && (row.Status & 1))
            reportChange(entry.name, entry.a, row.Adr_Base, -1, -1);
        row.Status = 1;
        // -1 marks the parts this entry does not give; updateAddress() in CUpdateSymbol.cpp leaves
        // those alone in the connections.
        row.Adr_Type = -1;
        row.Adr_Base = entry.a;
        row.Adr_Offs = -1;
        row.Adr_Frmt = -1;
        row.Adr_Bit = -1;
    }

    // The message bit range of a section; null for sections without message bits.
    auto messageRange = [&arrays](int section) -> const BitArray* {
        switch (section) {
        case RstLogErr: return &arrays[Fault];
        case RstLogR: return &LogRRange;
        case RstLogW: return &LogWRange;
        case RstLogAb: return &arrays[Demand];
        case RstLogCurv: return &arrays[Curve];
        case RstLogMeld: return &arrays[Operation];
        default: return nullptr;
        }
    };
    // Turns byte and bit into a position relative to the range. With LogWRange, entry 100.5 is bit
    // 805, and 805 - 704 = 101. A bit outside is reported, and its relative value is returned all
    // the same.
    auto bitIn = [](const RstEntry& entry, const BitArray& range) {
        const int bit = int(entry.a) * 8 + entry.b;
        if (bit < range.start || bit >= range.start + range.length)
            report(TextBitOutsideArray, {entry.name});
        return bit - range.start;
    };

    // All these sections share the offset list, so for a name in two of them the later section in
    // this order decides.
    static constexpr int order[] = {RstLogErr, RstLogR, RstLogW, RstLab,    RstDw,
                                    RstEing,   RstAusg, RstLogAb, RstLogCurv, RstLogMeld};
    for (int section : order) {
        for (const RstEntry& entry : file.sections[section]) {
            bool known = false;
            svSymbol& row = findOrAppend(symbols.offs, symbols.offsIndex, entry.name, &known);
            if (known && (row.Status & 1))
                reportChange(entry.name, entry.a, row.Adr_Offs, entry.b, row.Adr_Bit);
            row.Status = 1;
            row.Adr_Type = -1;
            row.Adr_Base = -1;
            row.Adr_Offs = entry.a;
            row.Adr_Frmt = -1;
            row.Adr_Bit = entry.b;

            if (const BitArray* range = messageRange(section); range && entry.b != -1) {
                const int bit = bitIn(entry, *range);
                svSymbolMsgBit& message = findOrAppend(symbols.msg, symbols.msgIndex, entry.name);
                message.Status = 1;
                message.Adr_Msg_Bit = bit;
            }
            if (section == RstLab) {
                const int bit = bitIn(entry, arrays[Trigger]);
                svSymbolTrigBit& trigger = findOrAppend(symbols.trig, symbols.trigIndex, entry.name);
                trigger.Status = 1;
                // Trigger bits are stored counting from 1: with an array starting at bit 80, entry
                // 10.2 is bit 82, relative 2, and is stored as 3.
                trigger.Adr_Trig_Bit = bit + 1;
            }
        }
    }
}

// Loading stops at the first table that fails and leaves the later ones empty, so after false the
// symbols must not be written back.
bool LoadStationSymbols(dao::Database& db, CUpdateSymbolRECON::Symbols* symbols)
{
    *symbols = CUpdateSymbolRECON::Symbols();
    return loadTable(db, Symbol_Base_Def, symbols->base, symbols->baseIndex)
           && loadTable(db, Symbol_Offs_Def, symbols->offs, symbols->offsIndex)
           && loadTable(db, Symbol_Msg_Bit_Def, symbols->msg, symbols->msgIndex)
           && loadTable(db, Symbol_Trig_Bit_Def, symbols->trig, symbols->trigIndex);
}

bool WriteStationSymbols(dao::Database& db, const CUpdateSymbolRECON::Symbols& symbols)
{
    // Dropping and refilling the tables is one transaction: a failure keeps every symbol.
    dao::Transaction tx(db);
    // Without a transaction the first drop would be final, so nothing is touched.
    if (!tx.isActive()) {
        DisplayDaoException(tx.error());
        return false;
    }
    const bool written = writeTable(db, Symbol_Base_Def, symbols.base) && writeTable(db, Symbol_Offs_Def, symbols.offs)
                         && writeTable(db, Symbol_Msg_Bit_Def, symbols.msg)
                         && writeTable(db, Symbol_Trig_Bit_Def, symbols.trig);
    if (!written) {
        // Dropping a table is part of the transaction in SQLite, so this brings back the dropped
        // ones too.
        tx.rollback();
        return false;
    }
    if (!tx.commit()) {
        DisplayDaoException(tx.error());
        return false;
    }
    return true;
}
