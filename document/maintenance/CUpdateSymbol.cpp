/*
 * Brings the addresses kept in the stations' symbol databases into the project's VPC, VERRORMSG
 * and VSTATUSMSG rows. The CUpdateSymbol constructor runs a local SymbolUpdate, whose run()
 * collects the stations that have a database file and passes them in turn to updateDatabase().
 * That loads four symbol tables into memory and changes the project symbol by symbol. Base, offset
 * and trigger symbols select connection ids and go through writeEach() and writeBack(); message
 * bits are checked and written in updateMessageBit() itself. A symbol database that does not open
 * ends the run.
 */
#include "CUpdateSymbol.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "Statement.h"
#include "SymbolDatabase.h"
#include "SymbolFiles.h"
#include "Transaction.h"
#include "TransferServices.h"

#include <QFileInfo>
#include <QList>

#include <functional>

namespace {

constexpr unsigned TextDatabaseProgress = 70, TextSymbolProgress = 71, TextStationNameRefused = 83405;
// More users than this get a progress bar of their own.
constexpr int SecondBarAbove = 10;

// Walks a table with Read(-2) for the first row and Read(-3) for each next one; 0 means a row
// came, a positive code the end, a negative one a failure, which sets *ok to false. Unnamed rows
// are dropped, as an empty name would match connections whose symbol field is empty.
template <class Row>
QList<Row> namedRows(dao::Database& db, const TableDefinition& def, bool* ok)
{
    QList<Row> rows;
    CDaoUserRecordset set(def, &db);
    Row row;
    int rc = set.Read(-2, &row);
    for (; rc == 0; rc = set.Read(-3, &row))
        if (!row.Symbolname.isEmpty())
            rows.append(row);
    *ok = rc > 0;
    return rows;
}

// The work of one run. run() has to come first: it sets m_db, which the other methods use without
// a null check.
class SymbolUpdate {
public:
    SymbolUpdate(CVisuDoc& doc, const MaintenanceProgress& progress) : m_doc(doc), m_progress(progress) {}

    void run();
    int databases() const { return m_databases; }
    int connections() const { return m_connections; }

private:
    struct Target {
        QString path;
        qint32 stationId;
    };
    QList<Target> collect();
    bool updateDatabase(const Target& target, int number, int total);
    std::unique_ptr<ProgressSink> progress(unsigned textId, int steps, const QString& text) const
    {
        if (m_progress)
            return m_progress(textId, steps);
        return startProgress(textId, steps, text);
    }
    // The ids of the connections a statement selects.
    QList<qint32> selected(dao::Statement* st, bool* ok);
    void updateAddress(const svSymbol& symbol, qint32 stationId, bool base);
    void updateTriggerBit(const svSymbolTrigBit& symbol, qint32 stationId);
    void updateMessageBit(const svSymbolMsgBit& symbol, qint32 stationId);
    // Reads each selected connection, changes it and writes it back; a second progress bar
    // for a symbol of many users.
    void writeEach(const QList<qint32>& ids, const QString& symbolName, const std::function<void(svPC&)>& change);
    void writeBack(svPC& pc);

    CVisuDoc& m_doc;
    const MaintenanceProgress& m_progress;
    dao::Database* m_db = nullptr;
    // Made at the first write-back: setting up the PLC connection page costs more than using it.
    std::function<QString(const svPC&)> m_pcText;
    // Kept apart from m_pcText, which stays empty when no builder is registered; testing m_pcText
    // alone would ask again at each write.
    bool m_pcTextMade = false;
    int m_databases = 0;
    // Counts successful writes, not distinct connections: one changed through both its base and
    // its offset symbol adds 2. Messages are not counted.
    int m_connections = 0;
};

void SymbolUpdate::run()
{
    m_db = m_doc.GetDatabase();
    if (!m_db)
        return;
    // A failed createIndex() does not stop the run: the selects below find the same rows without
    // an index, only slower.
    dao::Error error;
    for (const char* column : {"StationID", "Symbol_Base", "Symbol_Offs", "Symbol_Trig_Bit"})
        m_db->createIndex(u"VPC", QString::fromLatin1(column), &error);
    const QList<Target> targets = collect();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (!updateDatabase(targets.at(i), int(i + 1), int(targets.size())))
            break;
        ++m_databases;
    }
}

QList<SymbolUpdate::Target> SymbolUpdate::collect()
{
    QList<Target> targets;
    dao::Error error;
    dao::Statement* st =
        m_db->statement("SELECT \"ID\", \"Name\" FROM \"VSTATION\" WHERE \"ID\" <> 0 ORDER BY rowid", &error);
    if (!st) {
        DisplayDaoException(error);
        return targets;
    }
    dao::StatementScope scope(st);
    while (st->step() == SQLITE_ROW) {
        const QString name = st->columnText(1);
        const QString path = SymbolDatabasePath(m_doc.GetProjectFolder(), name);
        if (path.isEmpty()) {
            outtext_outp(formatMessage(loadText(TextStationNameRefused), {name}), OutNormal);
            continue;
        }
        if (QFileInfo::exists(path))
            targets.append({path, qint32(st->columnInt(0))});
    }
    return targets;
}

// False, which ends run(), is returned only if the symbol database does not open. A failed commit
// is displayed and the next database still follows.
bool SymbolUpdate::updateDatabase(const Target& target, int number, int total)
{
    dao::Error error;
    std::unique_ptr<dao::Database> symbols = OpenSymbolDatabase(target.path, &error, dao::Database::Access::ReadOnly);
    if (!symbols) {
        DisplayDaoException(error);
        return false;
    }
    bool ok[4] = {};
    const QList<svSymbol> base = namedRows<svSymbol>(*symbols, Symbol_Base_Def, &ok[0]);
    const QList<svSymbolMsgBit> messages = namedRows<svSymbolMsgBit>(*symbols, Symbol_Msg_Bit_Def, &ok[1]);
    const QList<svSymbol> offsets = namedRows<svSymbol>(*symbols, Symbol_Offs_Def, &ok[2]);
    const QList<svSymbolTrigBit> triggers = namedRows<svSymbolTrigBit>(*symbols, Symbol_Trig_Bit_Def, &ok[3]);
    symbols.reset();

    // Two passes: the inner call inserts a literal "%i" along with the total, the outer one fills
    // that "%i" with the number. For the second of three databases, 3 goes in first and 2
    // afterwards.
    const QString title = formatMessage(formatMessage(loadText(TextDatabaseProgress), {"%i", total, "...  "}), {number});
    const int steps = int(base.size() + messages.size() + offsets.size() + triggers.size());
    std::unique_ptr<ProgressSink> bar = progress(TextDatabaseProgress, steps, title);
    auto step = [&bar] {
        if (bar)
            bar->StepIt();
    };

    dao::Transaction tx(*m_db);
    for (const svSymbol& symbol : base) {
        updateAddress(symbol, target.stationId, true);
        step();
    }
    step();
    for (const svSymbolMsgBit& symbol : messages) {
        updateMessageBit(symbol, target.stationId);
        step();
    }
    step();
    // Offsets run after bases, and both write the same Adr_ fields of a connection: where both
    // symbols hold a value other than -1, the offset symbol's stays.
    for (const svSymbol& symbol : offsets) {
        updateAddress(symbol, target.stationId, false);
        step();
    }
    step();
    for (const svSymbolTrigBit& symbol : triggers) {
        updateTriggerBit(symbol, target.stationId);
        step();
    }
    step();
    if (tx.isActive() && !tx.commit())
        DisplayDaoException(tx.error());
    return true;
}

// Runs a statement whose parameters are already bound. Collecting the ids first lets the callers
// write to VPC after the select has ended; ids read before a failing step are still returned.
QList<qint32> SymbolUpdate::selected(dao::Statement* st, bool* ok)
{
    QList<qint32> ids;
    int rc = SQLITE_ROW;
    while ((rc = st->step()) == SQLITE_ROW)
        ids.append(qint32(st->columnInt(0)));
    *ok = rc == SQLITE_DONE;
    if (!*ok)
        DisplayDaoException(m_db->engineError(rc));
    return ids;
}

// Finds the connections that name the symbol and differ from it, then writes its values. A part of
// -1 means the symbol gives no value: it is neither compared nor written. The select and the
// lambda below must treat the same fields alike, or a connection could be selected again on each
// run.
void SymbolUpdate::updateAddress(const svSymbol& symbol, qint32 stationId, bool base)
{
    // The name and every value are bound: a symbol name is data, never SQL.
    const QByteArray nameField = base ? "Symbol_Base" : "Symbol_Offs";
    const QByteArray fixedField = base ? "Fixed_Base" : "Fixed_Offs";
    const struct {
        const char* field;
        qint32 value;
    } parts[] = {{"Adr_Type", symbol.Adr_Type},
                 {"Adr_Base", symbol.Adr_Base},
                 {"Adr_Offs", symbol.Adr_Offs},
                 {"Adr_Frmt", symbol.Adr_Frmt},
                 {"Adr_Bit", symbol.Adr_Bit}};
    // "+StationID": the symbol's own index picks out its few users; the station's would walk
    // every connection of the station.
    QByteArray sql = "SELECT \"CommonID\" FROM \"VPC\" WHERE \"" + nameField + "\" = ?1 COLLATE BINARY AND +\"StationID\" = ?2 AND (\""
                     + fixedField + "\" <> ?3";
    // Parameters 1 to 3 are taken by name, station and Status. With Adr_Base 5, Adr_Bit 3 and the
    // rest -1, the text gets Adr_Base <> ?4 OR Adr_Bit <> ?5, and the second loop over parts binds
    // 5 and 3 in that same order.
    int parameter = 4;
    for (const auto& part : parts)
        if (part.value != -1)
            sql += " OR \"" + QByteArray(part.field) + "\" <> ?" + QByteArray::number(parameter++);
    // Closes the group opened before the Fixed_ field; without the group the OR terms would also
    // match connections of other symbols and stations.
    sql += ')';
    dao::Error error;
    dao::Statement* st = m_db->statement(sql, &error);
    if (!st) {
        DisplayDaoException(error);
        return;
    }
    QList<qint32> ids;
    bool ok = false;
    {
        dao::StatementScope scope(st);
        st->bindText(1, symbol.Symbolname);
        st->bindInt(2, stationId);
        // The same cast as in the lambda, so the compared value is the one that gets stored.
        st->bindInt(3, qint16(symbol.Status));
        parameter = 4;
        for (const auto& part : parts)
            if (part.value != -1)
                st->bindInt(parameter++, part.value);
        ids = selected(st, &ok);
    }
    writeEach(ids, symbol.Symbolname, [&symbol, base](svPC& pc) {
        if (symbol.Adr_Type != -1)
            pc.Adr_Type = symbol.Adr_Type;
        if (symbol.Adr_Base != -1)
            pc.Adr_Base = symbol.Adr_Base;
        if (symbol.Adr_Offs != -1)
            pc.Adr_Offs = symbol.Adr_Offs;
        if (symbol.Adr_Frmt != -1)
            pc.Adr_Frmt = symbol.Adr_Frmt;
        if (symbol.Adr_Bit != -1)
            pc.Adr_Bit = symbol.Adr_Bit;
        (base ? pc.Fixed_Base : pc.Fixed_Offs) = qint16(symbol.Status);
    });
}

void SymbolUpdate::updateTriggerBit(const svSymbolTrigBit& symbol, qint32 stationId)
{
    dao::Error error;
    dao::Statement* st = m_db->statement(
        "SELECT \"CommonID\" FROM \"VPC\" WHERE \"Symbol_Trig_Bit\" = ?1 COLLATE BINARY AND +\"StationID\" = ?2"
        " AND (\"Adr_Trig_Bit\" <> ?3 OR \"Fixed_Trig_Bit\" <> ?4)",
        &error);
    if (!st) {
        DisplayDaoException(error);
        return;
    }
    QList<qint32> ids;
    bool ok = false;
    {
        dao::StatementScope scope(st);
        st->bindText(1, symbol.Symbolname);
        st->bindInt(2, stationId);
        st->bindInt(3, symbol.Adr_Trig_Bit);
        st->bindInt(4, qint16(symbol.Status));
        ids = selected(st, &ok);
    }
    writeEach(ids, symbol.Symbolname, [&symbol](svPC& pc) {
        pc.Adr_Trig_Bit = symbol.Adr_Trig_Bit;
        pc.Fixed_Trig_Bit = qint16(symbol.Status);
    });
}

// The message tables are searched by symbol name alone; the station is known only through the
// connection behind PVID, so it is checked row by row after the select.
void SymbolUpdate::updateMessageBit(const svSymbolMsgBit& symbol, qint32 stationId)
{
    CDaoUserRecordset* pcs = m_doc.recordset(TabPc);
    for (const auto& [table, code] : {std::pair{"VERRORMSG", TabErrorMsg}, std::pair{"VSTATUSMSG", TabStatusMsg}}) {
        dao::Error error;
        dao::Statement* st = m_db->statement("SELECT \"CommonID\", \"PVID\", \"BitOffset\" FROM \"" + QByteArray(table)
                                                 + "\" WHERE \"Symbol_Msg_Bit\" = ?1 COLLATE BINARY",
                                             &error);
        if (!st) {
            DisplayDaoException(error);
            continue;
        }
        struct Message {
            qint32 id, pvId, bitOffset;
        };
        QList<Message> found;
        {
            dao::StatementScope scope(st);
            st->bindText(1, symbol.Symbolname);
            while (st->step() == SQLITE_ROW)
                found.append({qint32(st->columnInt(0)), qint32(st->columnInt(1)), qint32(st->columnInt(2))});
        }
        CDaoUserRecordset* messages = m_doc.recordset(code);
        for (const Message& m : found) {
            svPC pc;
            // Read() takes negative numbers as walk commands, such as -2 and -3 in namedRows(), so
            // only positive ids may reach it.
            if (m.id <= 0 || m.pvId <= 0 || !pcs || !messages || pcs->Read(m.pvId, &pc) != 0)
                continue;
            // The unsigned comparison rejects negative bits too: -1 becomes 4294967295, above any
            // 16-bit length. With Length 64, bits 0 to 63 pass and 64 is skipped.
            if (pc.PcType != 16 || pc.StationID != stationId || symbol.Adr_Msg_Bit == m.bitOffset
                || quint32(symbol.Adr_Msg_Bit) >= quint32(quint16(pc.Length)))
                continue;
            // Error and status messages share the fields read here.
            svERRORMSG message;
            if (messages->Read(m.id, &message) != 0)
                continue;
            message.BitOffset = symbol.Adr_Msg_Bit;
            messages->Write(m.id, &message);
        }
    }
}

// Each connection is read afresh here, so values an earlier symbol wrote in this run are kept.
void SymbolUpdate::writeEach(const QList<qint32>& ids, const QString& symbolName,
                             const std::function<void(svPC&)>& change)
{
    std::unique_ptr<ProgressSink> second;
    if (ids.size() > SecondBarAbove)
        second = progress(TextSymbolProgress, int(ids.size()), formatMessage(loadText(TextSymbolProgress), {symbolName}));
    CDaoUserRecordset* pcs = m_doc.recordset(TabPc);
    for (qint32 id : ids) {
        svPC pc;
        if (!pcs || pcs->Read(id, &pc) != 0)
            continue;
        change(pc);
        if (second)
            second->StepIt();
        writeBack(pc);
    }
}

void SymbolUpdate::writeBack(svPC& pc)
{
    // Id 0 must not get through: Write(0, ...) adds a row, which is how writeTable() in
    // CUpdateSymbolRECON.cpp fills its tables.
    if (pc.CommonID < 1)
        return;
    // Both are set before the text builder, which is given this document, is made and called; they
    // are not set back afterwards.
    m_doc.setCurrentObjectId(pc.CommonID);
    m_doc.setCurrentCommand(DocCommand::Properties);
    if (!m_pcTextMade) {
        m_pcTextMade = true;
        if (transferServices().MakePcTextBuilder)
            m_pcText = transferServices().MakePcTextBuilder(&m_doc);
    }
    // Runs after change(), so the builder gets the new address; without a builder PcInfo stays as
    // read.
    if (m_pcText)
        pc.PcInfo = m_pcText(pc);
    if (CDaoUserRecordset* pcs = m_doc.recordset(TabPc))
        if (pcs->Write(pc.CommonID, &pc) == 0)
            ++m_connections;
}

}  // namespace

CUpdateSymbol::CUpdateSymbol(CVisuDoc* document, const MaintenanceProgress& progress)
{
    if (!document)
        return;
    SymbolUpdate update(*document, progress);
    update.run();
    m_databases = update.databases();
    m_connections = update.connections();
}
