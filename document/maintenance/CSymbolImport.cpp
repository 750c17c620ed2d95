/*
 * Turns the symbol workbooks of a driver's stations into addressed PLC variables, one symbol
 * database per station and one binary symbol file per driver. ImportDriverSymbols takes the
 * stations one by one through importStation, which reads the workbook, binds the variables,
 * carries over older symbols and rewrites the database. m_entries and m_records grow in step over
 * all stations of a driver, so one index serves as the address in the variables, as the offset in
 * the database and as the record number in the file. m_firstEntry marks where the current
 * station's symbols begin; -1 in it reports a database that could not be built.
 */
#include "CSymbolImport.h"

#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "CaseBlindFinds.h"
#include "CaseBlindLookup.h"
#include "CodePage.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "ExchangeServices.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "ProgressSink.h"
#include "Statement.h"
#include "SymbolDatabase.h"
#include "SymbolFiles.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

namespace {

constexpr unsigned TextAskUpdate = 9140, TextNoWorkbook = 5658, TextPcPrefix = 51715;
constexpr unsigned TextBinding = 83600, TextTooManyLevels = 83601, TextNameRefused = 83602,
                   TextNameTooLong = 83603, TextOldDatabaseKept = 83604, TextDatabaseFailed = 83605;
const QString AutoCreate = QStringLiteral("AutoCreate");
const QString Download = QStringLiteral("Download");
// One less than the 32 bytes that the name field of a symbol file record takes.
constexpr int MaxNameLength = 31;
// Given to structures directly; the binding is asked for kind and format of plain variables only.
constexpr int StructureKind = 9, StructureFormat = 16;
// [PcType] of the variable kinds, in the order a new PLC variable is tried.
constexpr int AnalogPc = 2, DigitalPc = 1, StringPc = 4;

bool isSymbolProtocol(int type) { return type == 1440 || type == 1441; }

void warn(unsigned textId, const FormatArg& a = {}, const FormatArg& b = {})
{
    DisplayInfoMessage(textId, CaptionWarning, a, b);
}

// Adds the owner's write permission and leaves the other permissions as they are. A missing file
// is left alone, so callers need not test for it before they remove or replace one.
void makeWritable(const QString& path)
{
    QFile file(path);
    if (file.exists())
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// The part after the last underscore: "Tank_Valve" gives "Valve", and a name without an underscore
// comes back whole.
QString lastLevel(const QString& name)
{
    const qsizetype cut = name.lastIndexOf(u'_');
    return cut < 0 ? name : name.mid(cut + 1);
}

// The object tables a symbol may attach to, with their [PcType].
struct ObjectTable {
    DocTable table;
    int pcType;
};
constexpr ObjectTable ObjectTables[] = {{TabAmib, AnalogPc}, {TabDmib, DigitalPc}, {TabSmib, StringPc}};

// Name and [PVID] of a variable object, whatever its table.
struct ObjectRow {
    svAMIB a;
    svDMIB d;
    svSMIB s;
    // Returns a reference into the row, so that a value assigned to it is written by the next
    // Write with ref() of the same table. A table other than the first two falls to the third row,
    // so a new entry in ObjectTables needs its own branch in all three methods.
    qint32& pvid(DocTable t) { return t == TabAmib ? a.PVID : t == TabDmib ? d.PVID : s.PVID; }
    qint32 id(DocTable t) const { return t == TabAmib ? a.CommonID : t == TabDmib ? d.CommonID : s.CommonID; }
    RecordRef ref(DocTable t) { return t == TabAmib ? RecordRef(&a) : t == TabDmib ? RecordRef(&d) : RecordRef(&s); }
};

}  // namespace

// Handles every driver of a symbol protocol. Without such a driver it returns before asking
// anything or deleting any file.
CSymbolImport::CSymbolImport(CVisuDoc* document) : m_doc(document)
{
    if (!m_doc || !m_doc->GetDatabase())
        return;
    PrivateProfile ini(iniPath());
    // With SkipUpdate at 1 the user is asked first, and any answer but Yes leaves files and
    // variables untouched. Any other value is written back as 0, which also puts the key into the
    // file when it was absent.
    const int skip = ini.getInt(AutoCreate, QStringLiteral("SkipUpdate"), 0);
    if (skip != 1)
        ini.writeString(AutoCreate, QStringLiteral("SkipUpdate"), QStringLiteral("0"));

    // The ids are collected first, so the walk through the driver table is over before the imports
    // start reading and writing.
    QList<qint32> drivers;
    CDaoUserRecordset set(VDRIVER_Def, m_doc->GetDatabase());
    svDRIVER driver;
    for (int rc = set.Read(-2, &driver); rc == 0; rc = set.Read(-3, &driver))
        if (driver.CommonID > 0 && isSymbolProtocol(driver.ProtocolType))
            drivers.append(driver.CommonID);
    if (drivers.isEmpty())
        return;

    if (skip == 1
        && DisplayUserMessage(TextAskUpdate, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion)
               != Answer::Yes)
        return;
    const QDir folder(m_doc->GetProjectFolder());
    // The files are named after the port type, so one left by a removed driver or a changed port
    // would not be overwritten by this run. Qt's name filters ignore case unless told otherwise,
    // so the files written with ".SMB" match too.
    for (const QString& name : folder.entryList({QStringLiteral("TCP*.smb")}, QDir::Files)) {
        // A read-only file cannot be deleted on every platform.
        makeWritable(folder.filePath(name));
        QFile::remove(folder.filePath(name));
    }
    // The symbols are looked up by name and offset among the variables: once read for all.
    const CaseBlindFinds finds(m_doc->GetDatabase());
    for (qint32 id : drivers) {
        ImportDriverSymbols(id);
        ++m_driverNumber;
    }
    // Back to 0, so that a later ImportDriverSymbols call on this object starts again at File0.
    m_driverNumber = 0;
}

// Runs one driver with the running number still 0, so its file is listed as File0 and File1 is
// emptied. SkipUpdate is not consulted, no old symbol files are removed beforehand and the
// protocol type is not checked here.
CSymbolImport::CSymbolImport(CVisuDoc* document, int driverId) : m_doc(document)
{
    if (!m_doc || !m_doc->GetDatabase())
        return;
    const CaseBlindFinds finds(m_doc->GetDatabase());
    ImportDriverSymbols(driverId);
}

CSymbolImport::~CSymbolImport() = default;

QString CSymbolImport::iniPath() const
{
    return resolveCaseBlind(m_doc->GetProjectFolder(), QStringLiteral("Project.ini"));
}

void CSymbolImport::ImportDriverSymbols(int driverId)
{
    // Indices start again at 0 for each driver, because they are record numbers within that
    // driver's own symbol file.
    m_entries.clear();
    m_records.clear();
    m_firstEntry = 0;
    m_levels.fill(0);
    m_sums.fill(0);
    if (!m_doc || !m_doc->GetDatabase() || driverId <= 0)
        return;
    if (m_doc->recordset(TabDriver)->Read(driverId, &m_driver) != 0)
        return;
    m_binding = CPlcDriverList::FindPlcDriver(m_driver.ProtocolType);
    if (!m_binding)
        return;
    m_pageIndex = m_binding->GetPageIndex(m_driver.ProtocolType);
    // Looked up on the plug-in's own handle, which stays loaded by its binding.
    m_isValid = reinterpret_cast<IsValidFn>(m_binding->OwnExport("IsValid"));
    if (m_doc->recordset(TabPort)->Read(m_driver.PortID, &m_port) != 0)
        return;

    dao::Database& db = *m_doc->GetDatabase();
    // The finds by name and symbol compare case-blind: the scope of the command serves
    // them from memory (no stored index may carry our collation).
    db.createIndex(u"VPC", u"DriverID", nullptr);
    // Both indexes serve the driver and station conditions of pcsUsing when it has to read the
    // table. The results are not checked, as the query does not depend on them.
    db.createIndex(u"VPC", u"StationID", nullptr);

    QList<svSTATION> stations;
    {
        CDaoUserRecordset set(VSTATION_Def, &db);
        set.SetFilter(dao::Filter::equals(u"[ParentID]", m_driver.CommonID));
        set.Requery();
        svSTATION station;
        for (int rc = set.Read(-2, &station); rc == 0; rc = set.Read(-3, &station))
            stations.append(station);
    }

    PrivateProfile ini(iniPath());
    // One transaction spans the variable changes of all stations. The early exit below commits as
    // well, so variables bound before the failure keep their new addresses.
    dao::Transaction tx(db);
    for (const svSTATION& station : stations) {
        m_station = station;
        importStation(station, ini);
        if (m_firstEntry < 0) {
            // A symbol database could not be built: no symbol file, the requests stay.
            tx.commit();
            return;
        }
    }
    if (tx.isActive() && !tx.commit())
        DisplayDaoException(tx.error());
    // Both requests are read again for each station, so they may be cleared only after the last
    // one; clearing them in importStation would leave the later stations without new variables.
    ini.writeString(AutoCreate, QStringLiteral("PCs"), QStringLiteral("0"));
    ini.writeString(AutoCreate, QStringLiteral("AttachMIBs"), QStringLiteral("0"));
    writeSymbolFile(ini);
}

void CSymbolImport::importStation(const svSTATION& station, PrivateProfile& ini)
{
    // The root takes an index of its own ahead of the station's symbols. As a structure it is
    // passed over when variables are created, and with include off it stays out of the database.
    sSymbolEntry root;
    root.include = false;
    root.structure = true;
    root.name = station.Name.left(32);
    root.stationId = station.ID;
    root.base = root.offset = qint32(m_entries.size());
    m_entries.append(root);
    sSmbRecord rootRecord;
    rootRecord.name = root.name;
    // In a root record parent and size hold the station's line and link number instead of a
    // distance and a byte count. recomputeRecords keeps both, since a root has include off and
    // therefore gets no summed size.
    rootRecord.parent = station.LineNo;
    rootRecord.size = station.LinkNo;
    m_records.append(rootRecord);
    m_firstEntry = int(m_entries.size());

    const QString folder = m_doc->GetProjectFolder();
    // The station name becomes part of two file names. When it does not fit, the workbook and the
    // database are both skipped, and only the root record of this station reaches the symbol file.
    const bool fits = StationNameFitsFileName(station.Name);
    if (!fits) {
        warn(TextNameRefused, station.Name);
    } else {
        const QString wanted = QStringLiteral("Symbol_") + station.Name + QStringLiteral(".xls");
        const QString path = resolveCaseBlind(folder, wanted);
        // A missing or unreadable workbook does not end the import: the station goes on without
        // workbook symbols, and its database is rebuilt from the carried-over ones.
        if (readWorkbook(path))
            recomputeRecords();
        else
            DisplayUserMessage(TextNoWorkbook, CaptionWarning, MessageBox::Ok | MessageBox::IconInformation,
                               path.isEmpty() ? folder + wanted : path);
    }

    AttachSymbols(ini.getInt(AutoCreate, QStringLiteral("PCs"), 0) == 1,
                  ini.getInt(AutoCreate, QStringLiteral("AttachMIBs"), 0) == 1);

    if (fits) {
        const QString databasePath = SymbolDatabasePath(folder, station.Name);
        // Has to come before writeStationDatabase, which replaces the very file this reads.
        carryOver(databasePath);
        if (!writeStationDatabase(databasePath)) {
            // The only failure signal to ImportDriverSymbols, which then stops before the symbol
            // file is written.
            m_firstEntry = -1;
            return;
        }
    }
    m_firstEntry = int(m_entries.size());
}

bool CSymbolImport::readWorkbook(const QString& path)
{
    Workbook book;
    // The scope operator picks the free function, which the member of the same name hides; it
    // answers non-zero on failure.
    if (path.isEmpty() || ::readWorkbook(path, &book))
        return false;
    const WorkbookSheet* sheet = book.sheetOfTable(QStringLiteral("access_vars$"));
    if (!sheet)
        return false;
    const qint32 kind = qint32(quint8(m_pageIndex));
    // The last entry is the station's root here, so symbols that come before the first one without
    // an underscore get the root as their base.
    qint32 base = m_entries.isEmpty() ? 0 : m_entries.last().base;
    for (const QStringList& row : sheet->records()) {
        if (row.value(3).compare(QLatin1String("acc"), Qt::CaseInsensitive) != 0)
            continue;
        const QString name = row.value(5);
        if (name.isEmpty())
            continue;
        // The underscores give the nesting: "Tank_Valve_Open" has depth 2. Depth indexes the
        // arrays of Levels elements, so 14 is the deepest allowed.
        const int depth = int(name.count(u'_'));
        if (depth >= Levels) {
            warn(TextTooManyLevels, name);
            continue;
        }
        // Refused rows add no entry, so the indices and distances below count accepted symbols
        // only.
        if (name.size() > MaxNameLength) {
            warn(TextNameTooLong, name);
            continue;
        }
        sSymbolEntry entry;
        entry.include = true;
        entry.structure = row.value(1).compare(QLatin1String("str"), Qt::CaseInsensitive) == 0;
        entry.name = name;
        entry.typeText = row.value(7);
        entry.status = 1;
        entry.stationId = m_station.ID;
        // The index runs on over all stations of the driver. Entry and record must therefore be
        // appended together, or the addresses would point at the wrong record.
        entry.offset = qint32(m_entries.size());
        if (depth == 0)
            base = entry.offset;
        entry.base = base;

        sSmbRecord record;
        record.name = lastLevel(name).left(32);
        record.depth = quint16(depth);
        // m_levels[i] counts the records since the last one of depth i or less, which makes parent
        // a distance backwards. For A, A_B, A_C, A_C_D the parents are 0, 1, 2 and 1: A_C finds A
        // two records earlier, A_C_D finds A_C one earlier.
        for (int i = 0; i < Levels; ++i)
            m_levels[i] = i < depth ? quint16(m_levels[i] + 1) : 0;
        record.parent = depth == 0 ? 0 : qint16(m_levels[depth - 1]);
        if (entry.structure) {
            record.kind = StructureKind;
            entry.format = StructureFormat;
            entry.size = 0;
        } else {
            // A fresh copy for each row, because the binding gets its address and may change it.
            quint8 k = quint8(kind);
            entry.size = m_binding->GetVarFormatInfo(entry.typeText, &k, &entry.format);
            record.kind = k;
        }
        record.size = entry.size;
        m_entries.append(entry);
        m_records.append(record);
    }
    return true;
}

// Walks backwards to fill in what is known only once the later records are there: the distance to
// the next sibling and the size of each structure. It covers all stations read so far; record 0,
// the first root, is left as it is.
void CSymbolImport::recomputeRecords()
{
    std::array<quint16, Levels> levels{};
    std::array<qint32, Levels> sums{};
    for (qsizetype i = m_records.size() - 1; i >= 1; --i) {
        sSmbRecord& record = m_records[i];
        const int depth = record.depth;
        // The distance forward to the next record of the same depth under the same parent, or 0
        // for the last. For A, A_B, A_B_X, A_C the walk sets level 1 to 1 at A_C and raises it to
        // 2 at A_B_X, so A_B gets 2.
        record.sibling = qint16(levels[depth]);
        for (int l = 0; l < depth; ++l)
            if (levels[l] != 0)
                ++levels[l];
        // Deeper counts belong to children of this record and must not reach the siblings before
        // it.
        for (int l = depth; l < Levels; ++l)
            levels[l] = 0;
        levels[depth] = 1;
        // A plain variable adds its size to every level above it, so a structure only picks up its
        // sum and adds nothing itself; otherwise nested members would count twice. With A_B of 2
        // and A_C of 4 bytes, A gets 6.
        if (m_entries[i].structure && m_entries[i].include) {
            record.size = sums[depth];
            m_entries[i].size = record.size;
        } else {
            for (int l = 0; l < depth; ++l)
                sums[l] += record.size;
        }
        for (int l = depth; l < Levels; ++l)
            sums[l] = 0;
    }
}

// The ids of all variables of the current station that use the symbol, compared without regard to
// case. They are collected completely before the callers change any of these rows. A statement
// that cannot be prepared is reported and gives an empty list.
QList<qint32> CSymbolImport::pcsUsing(const QString& name) const
{
    QList<qint32> ids;
    CDaoUserRecordset* pcs = m_doc->recordset(TabPc);
    CaseBlindFinds* finds = CaseBlindFinds::on(m_doc->GetDatabase());
    QList<qint64> rows;
    // The candidates are row numbers only, so the statement checks driver, station and symbol
    // again for each of them.
    const bool listed = pcs && finds && finds->candidates(*pcs, pcs->GetDefinition()->indexOf(u"[Symbol_Offs]"),
                                                          name, &rows);
    dao::Error error;
    // Without the command's map of the symbols, the table is read.
    dao::Statement* st = m_doc->GetDatabase()->statement(
        listed ? QByteArray("SELECT \"CommonID\" FROM \"VPC\" WHERE rowid = ?4 AND \"CommonID\" > 0"
                            " AND \"DriverID\" = ?1 AND \"StationID\" = ?2 AND \"Symbol_Offs\" = ?3 COLLATE CASEBLIND")
               : QByteArray("SELECT \"CommonID\" FROM \"VPC\" WHERE \"CommonID\" > 0 AND \"DriverID\" = ?1"
                            " AND \"StationID\" = ?2 AND \"Symbol_Offs\" = ?3 COLLATE CASEBLIND ORDER BY rowid"),
        &error);
    if (!st) {
        DisplayDaoException(error);
        return ids;
    }
    const auto run = [&] {
        dao::StatementScope scope(st);
        // The stations were selected by ParentID, so this is the driver's id.
        st->bindInt(1, m_station.ParentID);
        st->bindInt(2, m_station.ID);
        st->bindText(3, name);
        // The fourth parameter exists only in the statement for listed candidates, which runs once
        // per row number.
        if (listed)
            st->bindInt(4, rows.takeFirst());
        while (st->step() == SQLITE_ROW)
            ids.append(qint32(st->columnInt(0)));
    };
    if (!listed)
        run();
    while (!rows.isEmpty())
        run();
    return ids;
}

QString CSymbolImport::stationText(svPC* pc)
{
    QString text;
    m_binding->GetStationText(m_pageIndex, pc, &m_context, &text);
    return text;
}

// Points a variable at a symbol and stores it. The address fields are set before the text is made,
// since stationText hands the whole variable to the binding. True means that the row was written.
bool CSymbolImport::bindPc(svPC& pc, const sSymbolEntry& entry)
{
    pc.Symbol_Offs = entry.name;
    pc.Adr_Base = entry.base;
    pc.Adr_Offs = entry.offset;
    pc.Adr_Frmt = entry.format;
    pc.PcInfo = stationText(&pc);
    return m_doc->recordset(TabPc)->Write(pc.CommonID, &pc) == 0;
}

// For each symbol, variables already using it are readdressed first, then variables are matched by
// name, and only then are new ones made or objects attached. The order keeps found up to date,
// which prevents a second variable for the same symbol.
void CSymbolImport::AttachSymbols(bool createVariables, bool attachObjects)
{
    CDaoUserRecordset* pcs = m_doc->recordset(TabPc);
    svPC templ;
    pcs->Read(0, &templ);
    templ.PcInfo = m_driver.Name;
    templ.DriverInfo = m_driver.Name;  // the lists show the driver by it
    templ.DriverID = m_driver.CommonID;
    templ.StationID = m_station.ID;
    templ.Fixed_Base = templ.Fixed_Offs = templ.Fixed_Frmt = 1;
    g_ActProtocolType = m_driver.ProtocolType;
    // Has to be filled before the first stationText call, which passes it to the binding.
    m_context = sVpcTemp();
    m_context.stationNo = m_station.StationNo;
    m_context.stationName = m_station.Name;
    m_context.stationCount = m_driver.StationCount;
    m_context.arrayPcId = m_station.TrigBitArrayPCID;
    m_context.document = m_doc;

    PrivateProfile ini(iniPath());
    const bool byName = ini.getInt(AutoCreate, QStringLiteral("SortSymbolToPcName"), 0) == 1;
    if (!byName)
        ini.writeString(AutoCreate, QStringLiteral("SortSymbolToPcName"), QStringLiteral("0"));
    const QString prefix = loadText(TextPcPrefix);

    std::unique_ptr<ProgressSink> progress = startProgress(TextBinding, int(m_entries.size()) - 1);
    // Index 0 is the first station's root and is left out; entries of earlier stations are passed
    // over by their station id.
    for (qsizetype i = m_entries.size() - 1; i >= 1; --i) {
        if (progress)
            progress->StepIt();
        const sSymbolEntry& entry = m_entries.at(i);
        if (entry.stationId != m_station.ID)
            continue;
        bool found = false;
        for (qint32 id : pcsUsing(entry.name)) {
            svPC pc;
            if (pcs->Read(id, &pc) != 0)
                continue;
            found = true;
            // Variables whose address is unchanged are not written again.
            if (pc.Adr_Base != entry.base || pc.Adr_Offs != entry.offset || pc.Adr_Frmt != entry.format)
                bindPc(pc, entry);
        }
        if (entry.structure)
            continue;

        // A variable bound here counts as found, so no second one is made for the symbol.
        auto bindByName = [&](const QString& pcName) {
            svPC pc;
            if (pcs->Find(QStringLiteral("[Name]"), pcName, &pc, true) != 0)
                return;
            // Rebinds only a variable of this driver and station, so an equal name elsewhere is
            // left alone. One that already has this symbol was dealt with in the loop above.
            if (pc.Symbol_Offs.compare(entry.name, Qt::CaseInsensitive) != 0 && pc.DriverID == m_driver.CommonID
                && pc.StationID == m_station.ID && bindPc(pc, entry))
                found = true;
        };
        if (byName)
            bindByName(entry.name);
        bindByName(prefix + entry.name);

        if (!createVariables && !attachObjects)
            continue;
        // The template is shared by all symbols, so every field that depends on the symbol must be
        // set again here.
        templ.Name = templ.Symbol_Offs = entry.name;
        templ.Adr_Base = entry.base;
        templ.Adr_Offs = entry.offset;
        templ.Adr_Frmt = entry.format;
        templ.Length = qint16(entry.size);
        templ.PcInfo = stationText(&templ);

        bool objectFound = false;
        for (const ObjectTable& t : ObjectTables) {
            CDaoUserRecordset* set = m_doc->recordset(t.table);
            ObjectRow object;
            if (!set || set->Find(QStringLiteral("[Name]"), entry.name, object.ref(t.table), true) != 0)
                continue;
            objectFound = true;
            qint32& pvid = object.pvid(t.table);
            if (pvid == 0) {
                if (!createVariables || found)
                    continue;
                templ.PcType = qint16(t.pcType);
                templ.CommonID = m_doc->GetNewMasterID();
                // The new variable starts with one use when the object is about to refer to it,
                // otherwise with none.
                templ.UseCount = attachObjects ? 1 : 0;
                if (templ.CommonID <= 0 || !m_isValid || !m_isValid(&templ))
                    continue;
                if (pcs->Write(templ.CommonID, &templ) != 0)
                    continue;
                found = true;
                if (attachObjects) {
                    pvid = templ.CommonID;
                    set->Write(object.id(t.table), object.ref(t.table));
                }
            } else if (attachObjects) {
                // The object already has a variable. It is moved to this symbol only if it belongs
                // to the same driver and station and holds a different symbol; text objects supply
                // their own length.
                svPC pc;
                if (pcs->Read(pvid, &pc) != 0 || pc.DriverID != m_driver.CommonID || pc.StationID != m_station.ID
                    || pc.Symbol_Offs.compare(entry.name, Qt::CaseInsensitive) == 0)
                    continue;
                pc.Length = t.table == TabSmib ? qint16(object.s.Length) : templ.Length;
                bindPc(pc, entry);
            }
        }

        if (createVariables && !objectFound && !found) {
            bool made = false;
            // The first type that the plug-in accepts is taken. The id is requested only after
            // that check, so a refused type uses up none.
            for (int type : {AnalogPc, DigitalPc, StringPc}) {
                templ.PcType = qint16(type);
                if (!m_isValid || !m_isValid(&templ))
                    continue;
                templ.CommonID = m_doc->GetNewMasterID();
                templ.UseCount = 0;
                made = templ.CommonID > 0 && pcs->Write(templ.CommonID, &templ) == 0;
                break;
            }
            if (!made)
                break;
        }
    }
}

bool CSymbolImport::FindSymbolByOffset(svPC* pc)
{
    // Copied, because the Read at the end overwrites the caller's row.
    const QString name = pc->Symbol_Offs;
    // Covers the symbols of all stations handled so far, including those carried over. As
    // carryOver appends each symbol before it tests the next, a name doubled in the old database
    // is taken once.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
        if (m_entries.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    const QList<qint32> ids = pcsUsing(name);
    return !ids.isEmpty() && m_doc->recordset(TabPc)->Read(ids.first(), pc) == 0;
}

// Keeps symbols that did not come from a workbook: their status is 0, workbook symbols have 1. One
// survives only while a variable of the station uses it and no entry has its name. Its new entry
// again has status 0, so the next import finds it too.
void CSymbolImport::carryOver(const QString& databasePath)
{
    if (!QFileInfo::exists(databasePath))
        return;
    QList<svSymbol> kept;
    {
        // The block closes the old database before its file is replaced.
        dao::Error error;
        std::unique_ptr<dao::Database> db = OpenSymbolDatabase(databasePath, &error, dao::Database::Access::ReadOnly);
        if (!db) {
            DisplayDaoException(error);
            return;
        }
        CDaoUserRecordset set(Symbol_Offs_Def, db.get());
        set.SetFilter(dao::Filter::equals(u"[Status]", 0));
        set.Requery();
        svSymbol row;
        for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
            if (!row.Symbolname.isEmpty())
                kept.append(row);
    }
    CDaoUserRecordset* pcs = m_doc->recordset(TabPc);
    const quint8 kind = quint8(m_pageIndex);
    for (const svSymbol& row : kept) {
        svPC pc;
        pc.Symbol_Offs = row.Symbolname;
        if (!FindSymbolByOffset(&pc))
            continue;
        sSymbolEntry entry;
        entry.include = true;
        entry.name = row.Symbolname;
        entry.stationId = m_station.ID;
        // A carried symbol has no parent, so it is its own base.
        entry.base = entry.offset = qint32(m_entries.size());
        entry.format = row.Adr_Frmt;
        sSmbRecord record;
        record.name = row.Symbolname.left(32);
        quint8 k = kind;
        // A copy for the binding to change; the entry keeps the stored format.
        qint32 format = row.Adr_Frmt;
        record.size = m_binding->GetVarFormatInfo(QString(), &k, &format);
        // When the binding gives no size, the length of the variable that FindSymbolByOffset read
        // is used.
        if (record.size == -1)
            record.size = pc.Length;
        record.kind = k;
        entry.size = record.size;
        for (qint32 id : pcsUsing(row.Symbolname)) {
            svPC user;
            if (pcs->Read(id, &user) != 0)
                continue;
            // The symbol's index may differ from the one of the last import, so each variable
            // using it gets the new address.
            user.Adr_Base = entry.base;
            user.Adr_Offs = entry.offset;
            pcs->Write(id, &user);
        }
        m_entries.append(entry);
        m_records.append(record);
    }
}

bool CSymbolImport::writeStationDatabase(const QString& databasePath)
{
    // Built beside the old one, which is replaced only when the new one is complete.
    const QString building = databasePath + QStringLiteral(".new");
    // Removes what an interrupted run may have left behind.
    QFile::remove(building);
    bool ok = CreateSymbolDatabase(building);
    if (ok) {
        dao::Error error;
        std::unique_ptr<dao::Database> db = OpenSymbolDatabase(building, &error);
        ok = db != nullptr;
        if (!ok)
            DisplayDaoException(error);
        if (ok) {
            dao::Transaction tx(*db);
            CDaoUserRecordset set(Symbol_Offs_Def, db.get());
            ok = tx.isActive();
            // Starts at the current station's first symbol, since the list also holds the stations
            // before it. The first failed write ends the loop and prevents the commit.
            for (qsizetype i = m_firstEntry; ok && i < m_entries.size(); ++i) {
                const sSymbolEntry& e = m_entries.at(i);
                if (!e.include)
                    continue;
                svSymbol row;
                row.Symbolname = e.name;
                row.Status = e.status;
                row.Adr_Type = -1;
                row.Adr_Base = e.base;
                row.Adr_Offs = e.offset;
                row.Adr_Frmt = e.format;
                row.Adr_Bit = -1;
                ok = set.Write(0, &row) == 0;
            }
            ok = ok && tx.commit();
        }
    }
    if (!ok) {
        QFile::remove(building);
        DisplayInfoMessage(TextDatabaseFailed, CaptionError, m_station.Name, m_driver.Name);
        return false;
    }
    makeWritable(databasePath);
    // On POSIX systems rename replaces an existing target in one step, so readers see either the
    // old or the new database. If it fails, the old one stays and the user is warned, but the
    // result is still true and the import goes on.
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(databasePath).constData()) != 0) {
        QFile::remove(building);
        warn(TextOldDatabaseKept, m_station.Name);
    }
    return true;
}

QByteArray CSymbolImport::SymbolFileBytes(const QList<sSmbRecord>& records)
{
    ByteWriter out;
    for (const sSmbRecord& r : records) {
        // Code page 1252 has one byte per character, so names cut to 32 characters fit the field.
        // The fields add up to RecordSize: 32 + 2 + 2 + 2 + 1 + 4 + 5 = 48.
        out.fixedText(codepage::encode(r.name, 1252), 32);
        out.u16(r.depth);
        out.i16(r.parent);
        out.i16(r.sibling);
        out.u8(r.kind);
        out.i32(r.size);
        out.zeros(5);
    }
    // Copies the bytes, as the writer's buffer ends with this function.
    return QByteArray(reinterpret_cast<const char*>(out.data().data()), qsizetype(out.size()));
}

bool CSymbolImport::writeSymbolFile(PrivateProfile& ini)
{
    // Nothing is put between folder and name, so the project folder has to end with a separator.
    // Port type 1 gives "TCP1.SMB".
    const QString path = QStringLiteral("%1%2%3%4")
                             .arg(m_doc->GetProjectFolder(), QStringLiteral("TCP"))
                             .arg(m_port.PortType)
                             .arg(QStringLiteral(".SMB"));
    ini.writeString(Download, QStringLiteral("File%1").arg(m_driverNumber), path);
    makeWritable(path);
    const QByteArray bytes = SymbolFileBytes(m_records);
    QSaveFile file(path);
    // Without the fallback the old file is never written over directly; it is replaced only by a
    // successful commit.
    file.setDirectWriteFallback(false);
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
                    && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        // Saved at once, because the calls that follow may change errno. If no cause was recorded,
        // a general I/O error is shown.
        const int code = errno ? errno : EIO;
        file.cancelWriting();
        DisplayFileError(path, code);
        return false;
    }
    // The empty key ends the list. Driver 0 writes File0 and empties File1; driver 1 then fills
    // File1 and empties File2, so entries of a longer earlier list are not read on.
    ini.writeString(Download, QStringLiteral("File%1").arg(m_driverNumber + 1), QString());
    return true;
}

void installSymbolImport()
{
    // The object lives only for the call: its constructor has finished the import before the
    // function returns.
    exchangeServices().ImportDriverSymbols = [](CVisuDoc* document, int driverId) {
        CSymbolImport run(document, driverId);
    };
    exchangeServices().ImportAllSymbols = [](CVisuDoc* document) { CSymbolImport run(document); };
}
