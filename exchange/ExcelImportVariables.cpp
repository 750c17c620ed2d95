// The variable writers of the Excel import: digital, string and analog variables with
// their address records, groups, state texts and limits.
#include "CExcelImport.h"
#include "ExcelImportState.h"

#include "Filter.h"
#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "OutText.h"

#include <algorithm>

#include <cstdlib>

using namespace excelimport;

namespace {

constexpr unsigned TextDuplicate = 5681;
constexpr unsigned TextClash = 5682;
constexpr unsigned TextGroupCut = 62953;
constexpr unsigned TextPcPrefix = 51715;
constexpr int c_NameSize = 31;

// The number at the start of a text, as the C library reads it.
double leadingNumber(QStringView text)
{
    // Limits and defaults are short: converted on the stack, as toLatin1 would.
    char buffer[64];
    // At most 63 characters, which leaves room for the closing zero.
    if (text.size() < qsizetype(sizeof buffer)) {
        qsizetype i = 0;
        // A character outside Latin-1 becomes '?', which ends the number for strtod. A text with
        // no number at its start gives 0, so an empty default compares as 0.
        for (const QChar c : text)
            buffer[i++] = c.unicode() < 0x100 ? char(c.unicode()) : '?';
        buffer[i] = 0;
        return std::strtod(buffer, nullptr);
    }
    const QByteArray bytes = text.toLatin1();
    return std::strtod(bytes.constData(), nullptr);
}

}  // namespace

// Runs the checked rows of one kind in sheet order: settles repeats of a name within the run, then
// hands the row to store. That returns false for a row left out, and otherwise puts the name
// really used into stored, from which the loop keeps its lists of taken names.
template <class ImportRow, class Store>
void CExcelImport::variableLoop(ImportKind k, const std::vector<ImportRow>& rows, Store store)
{
    replaceLoop();
    const KindState& state = kind(k);
    if (!state.enabled || !state.import)
        return;
    const std::vector<int>& groups = m_nameGroups[size_t(int(k) - 1)];
    std::vector<char>& groupStored = m_loop->groupStored;
    // One flag per row, indexed by group, so a group number must be below rows.size(). Without
    // name groups each row forms its own group.
    groupStored.assign(rows.size(), 0);
    QSet<QString>& renamed = m_loop->renamed;
    for (size_t i = 0; i < rows.size() && !m_cancelled; ++i) {
        if (i >= state.checked.size() || !state.checked[i])
            continue;
        const ImportRow& row = rows[i];
        // A row repeats a stored name when an earlier row of its group was stored under
        // it, or a renamed row got it.
        const size_t group = groups.empty() ? i : size_t(groups[i]);
        const bool repeated = groupStored[group] || (!renamed.isEmpty() && renamed.contains(nameKey(row.Name)));
        if (repeated) {
            // Bit 8 of the kept answer makes it hold for later repeats too; the low three bits are
            // the action, where 1 overwrites and 3 skips. An answer of 11 (8 + 3) therefore skips
            // all further repeats without asking.
            if (!(m_loop->lastDuplicate & 8)) {
                m_loop->lastDuplicate = ask(TextDuplicate, {word(wordA(k)), row.Name, word(wordB(k))});
                if (m_cancelled)
                    break;
            }
            if ((m_loop->lastDuplicate & 7) == 3)
                continue;
        }
        QString stored;
        const bool ok = (this->*store)(row, stored);
        if (!ok)
            continue;
        // Only the name really taken counts: a row that got another name blocks that one and
        // leaves its group open, as the sheet's name was not stored by it.
        if (stored != row.Name)
            renamed.insert(nameKey(stored));
        else if (!repeated)
            groupStored[group] = 1;
    }
    // Also after a cancel: the rows stored so far must not keep names as references.
    if (k == ImportKind::Amib)
        resolveLimits();
}

void CExcelImport::ImportDmibRows()
{
    variableLoop(ImportKind::Dmib, kind(ImportKind::Dmib).dmibs, &CExcelImport::StoreDmib);
}

void CExcelImport::ImportSmibRows()
{
    variableLoop(ImportKind::Smib, kind(ImportKind::Smib).smibs, &CExcelImport::StoreSmib);
}

void CExcelImport::ImportAmibRows()
{
    variableLoop(ImportKind::Amib, kind(ImportKind::Amib).amibs, &CExcelImport::StoreAmib);
}

// Changes the name in place, and only when a record already has it; the search is just a test for
// existence, so no record is fetched.
void CExcelImport::uniqueName(CDaoUserRecordset& set, QString& name)
{
    if (set.Find(QStringLiteral("[Name]"), name, nullptr, true) == 0)
        MakeNameUnique(set, name);
}

// Settles what happens to a row whose name may already be stored, before anything is counted or
// written. False means the row is left out, by a skip or a cancel; true leaves the outcome in d
// for commonVariable and finishVariable.
template <class Row, class ImportRow>
bool CExcelImport::decideVariable(ImportKind k, CDAOStructSet& set, const ImportRow& row, Row& old,
                                  VariableDecision& d)
{
    d = VariableDecision();
    d.exists = set.Find(QStringLiteral("[Name]"), row.Name, &old, true) == 0;
    if (!d.exists)
        return true;
    // Relies on newId giving rising ids: with firstNewId 500, record 512 was made in this run and
    // 499 was not, unless it is in replaced, the older records this run has already overwritten.
    const bool madeInRun =
        (m_loop->firstNewId && old.CommonID >= m_loop->firstNewId) || m_loop->replaced.contains(old.CommonID);
    if (madeInRun) {
        // The answer to the duplicate question decides here, so the user is not asked again about
        // a record the import itself wrote.
        d.overwrite = (m_loop->lastDuplicate & 7) == 1;
        return true;
    }
    d.older = true;
    if (!(m_loop->lastClash & 8)) {
        // Named as stored: the names match whatever their letter case.
        m_loop->lastClash = ask(TextClash, {word(wordA(k)), old.Name, old.Name, word(wordB(k))});
        if (m_cancelled)
            return false;
    }
    const int action = m_loop->lastClash & 7;
    if (action == 3)
        return false;
    // An action other than 1 or 3 stores the row as a new record; since d.exists is set,
    // finishVariable then gives it a free name.
    d.overwrite = action == 1;
    return true;
}

// Fills the fields the three variable kinds share and stores the connection record. It needs the
// result of decideVariable, since an overwrite goes on using the old connection's id.
template <class Row, class ImportRow>
void CExcelImport::commonVariable(const ImportRow& row, Row& rec, const Row& old, const VariableDecision& d,
                                  int pcType, int length, int dataType)
{
    rec.Name = row.Name;
    rec.Comment = row.Comment;
    // An empty cell keeps the default row's group. The copy is needed because storeGroup may
    // shorten the name, and the variable must hold the shortened one.
    if (!row.Group1.isEmpty()) {
        QString group = row.Group1;
        storeGroup(group);
        rec.Group1 = group;
    }
    svPC pc = m_pcTemplate;
    // The prefix uses up part of the 31 characters, so long names that differ only at their end
    // can become equal here; StorePcRecord makes them unique.
    pc.Name = (loadText(TextPcPrefix) + row.Name).left(c_NameSize);
    pc.Comment = row.Comment;
    pc.PcType = qint16(pcType);
    pc.Length = qint16(length);
    pc.Adr_Type = row.Address.type;
    pc.Adr_Base = row.Address.base;
    pc.Adr_Offs = row.Address.offs;
    pc.Adr_Frmt = row.Address.frmt;
    pc.Adr_Bit = row.Address.bit;
    // With the old id StorePcRecord writes over that connection; with 0 it asks for a new id. The
    // PVID it returns is 0 when the variable gets no connection.
    pc.CommonID = d.overwrite ? old.PVID : 0;
    rec.PVID = StorePcRecord(pc, true, dataType);
}

// Gives the record its id and final name and writes it. The checking pass takes the same branches
// but writes nothing, and still reports the name.
template <class Row>
bool CExcelImport::finishVariable(ImportKind k, CDAOStructSet& set, Row& rec, const Row& old,
                                  const VariableDecision& d, QString& stored)
{
    if (d.overwrite) {
        // Other records refer to the variable by its id, so the id, its use count and its function
        // links carry over from the old record.
        rec.CommonID = old.CommonID;
        rec.UseCount = old.UseCount;
        rec.MultiplexID = old.MultiplexID;
        rec.FktID = old.FktID;
        rec.FktState = old.FktState;
        rec.VarState = old.VarState;
        // commonVariable has already counted the new group, so an unchanged group goes from 1 to 2
        // and back to 1 instead of passing through 0.
        ReleaseGroup(old.Group1);
        // A record taken over under its id was written with count 1 for this variable.
        if (old.PVID != rec.PVID)
            ReleasePc(old.PVID);
        // From now on decideVariable treats this older record as made in the run, so a later row
        // of the same name follows the duplicate answer, not the clash question.
        if (d.older)
            m_loop->replaced.insert(old.CommonID);
    } else {
        rec.CommonID = newId();
        if (!m_checking && rec.CommonID <= 0)
            return false;
        if (d.exists)
            uniqueName(set, rec.Name);
    }
    if (!m_checking && set.Write(rec.CommonID, &rec) != 0)
        return false;
    stored = rec.Name;
    if (!m_checking) {
        storedLine(k, d.overwrite, rec.Name);
    }
    return true;
}

bool CExcelImport::StoreDmib(const svImportDmib& row, QString& stored)
{
    svDMIB rec, old;
    // Both default rows are tested before any group, text or connection is counted, so a failure
    // here leaves nothing half done. The connection row is only tested, as commonVariable starts
    // from m_pcTemplate.
    if (!m_pass->dmib.get(m_sets->dmib, &rec) || !m_pass->pc.readable(m_sets->pc))
        return false;
    VariableDecision d;
    if (!decideVariable(ImportKind::Dmib, m_sets->dmib, row, old, d))
        return false;
    commonVariable(row, rec, old, d, 1, 1, -1);
    rec.Mode = row.Mode;
    if (!row.Text_0.isEmpty())
        rec.Text_0ID = FindOrCreateDigitalText(row.Text_0);
    if (!row.Text_1.isEmpty())
        rec.Text_1ID = FindOrCreateDigitalText(row.Text_1);
    // Released only after the new texts were counted, so a text that both the old and the new row
    // use does not lose its last use in between.
    if (d.overwrite && !m_checking) {
        releaseDigitalText(old.Text_0ID);
        releaseDigitalText(old.Text_1ID);
    }
    return finishVariable(ImportKind::Dmib, m_sets->dmib, rec, old, d, stored);
}

bool CExcelImport::StoreSmib(const svImportSmib& row, QString& stored)
{
    svSMIB rec, old;
    if (!m_pass->smib.get(m_sets->smib, &rec) || !m_pass->pc.readable(m_sets->pc))
        return false;
    VariableDecision d;
    if (!decideVariable(ImportKind::Smib, m_sets->smib, row, old, d))
        return false;
    commonVariable(row, rec, old, d, 4, row.Length, -1);
    rec.Mode = row.Mode;
    rec.Length = row.Length;
    rec.DefStr = row.DefStr;
    return finishVariable(ImportKind::Smib, m_sets->smib, rec, old, d, stored);
}

namespace {

// One limit of an analog row: the row's value, else (when overwriting) the old one.
// Returns whether the limit names a variable still to be looked up.
bool applyLimit(const QString& cell, QString& text, quint8& type, const QString& oldText, quint8 oldType,
                bool overwrite, CDAOStructSet& amib, QList<qint32>& released)
{
    if (cell.isEmpty()) {
        text.clear();
        type = ' ';
        // The kept limit already holds an id whose use is counted, so the function returns false
        // and neither lookup nor counter change follows.
        if (overwrite && !oldText.isEmpty() && oldType != ' ' && oldType != 0) {
            text = oldText;
            type = oldType;
        }
        return false;
    }
    text = cell;
    type = quint8(cell[0].toLatin1());
    if (overwrite && oldType == 'A') {
        // A stored "A42" gives id 42. A limit set earlier in this run still holds a name, which
        // reads as 0 and is not released, because its use has not been counted yet. The counter
        // itself moves only in resolveLimits.
        const qint32 id = qint32(oldText.mid(1).toLong());
        if (id > 0 && amib.Read(id) == 0)
            released.append(id);
    }
    return type == 'A';
}

}  // namespace

bool CExcelImport::StoreAmib(const svImportAmib& row, QString& stored)
{
    svAMIB rec, old;
    if (!m_pass->amib.get(m_sets->amib, &rec) || !m_pass->pc.readable(m_sets->pc))
        return false;
    VariableDecision d;
    if (!decideVariable(ImportKind::Amib, m_sets->amib, row, old, d))
        return false;
    // For analog variables the connection's length is the size of the data type, and the type code
    // goes along for the address text.
    commonVariable(row, rec, old, d, 2, row.TypeSize, row.Type);
    rec.Mode = row.Mode;
    rec.Type = quint8(row.Type);
    rec.DecimalSet = row.DecimalSet;
    const bool oplaus = applyLimit(row.Oplaus, rec.Oplaus, rec.OplType, old.Oplaus, old.OplType, d.overwrite,
                                   m_sets->amib, m_loop->released);
    const bool uplaus = applyLimit(row.Uplaus, rec.Uplaus, rec.UplType, old.Uplaus, old.UplType, d.overwrite,
                                   m_sets->amib, m_loop->released);
    // Brings the default value inside the constant limits; mid(1) drops the "K". A default of "0"
    // with limits "K100" and "K5" passes the upper test, fails the lower one and becomes "5".
    // Limits that name a variable are not compared.
    if (rec.OplType == 'K' && leadingNumber(rec.DefVal) > leadingNumber(QStringView(rec.Oplaus).mid(1)))
        rec.DefVal = rec.Oplaus.mid(1);
    if (rec.UplType == 'K' && leadingNumber(rec.DefVal) < leadingNumber(QStringView(rec.Uplaus).mid(1)))
        rec.DefVal = rec.Uplaus.mid(1);
    if (d.overwrite)
        rec.DefType = old.DefType;
    if (!finishVariable(ImportKind::Amib, m_sets->amib, rec, old, d, stored))
        return false;
    // Queued only now because finishVariable sets the id by which resolveLimits reads the record
    // again. The lookup waits for the end of the loop, so a limit may name a variable from a later
    // row.
    if (oplaus || uplaus)
        m_loop->pending.push_back({rec, oplaus, uplaus});
    return true;
}

// Turns limits that name a variable into its id, "ATank" into "A42" when Tank has id 42, and then
// moves the use counters of the variables gained and lost.
void CExcelImport::resolveLimits()
{
    CDAOStructSet& amib = m_sets->amib;
    for (const Loop::Pending& p : m_loop->pending) {
        // A later row may have stored over the record since: resolve what it holds now.
        svAMIB cur = p.rec;
        if (!m_checking && amib.Read(p.rec.CommonID, &cur) != 0)
            continue;
        const auto resolve = [&](bool fromRow, const QString& queued, QString& text, quint8& type) {
            // Skips a limit that has changed since it was queued. If two rows stored the same
            // record with "ATank", the first entry writes "A42"; the second then finds a different
            // text and does not count the use twice.
            if (!fromRow || type != 'A' || text != queued)
                return;
            svAMIB target;
            if (amib.Find(QStringLiteral("[Name]"), text.mid(1), &target, true) == 0) {
                text = QStringLiteral("A%1").arg(target.CommonID);
                m_loop->referenced.append(target.CommonID);
            } else {
                // A name that is not found drops the limit, since a stored "A" must be followed by
                // an id.
                text.clear();
                type = ' ';
            }
        };
        resolve(p.oplaus, p.rec.Oplaus, cur.Oplaus, cur.OplType);
        resolve(p.uplaus, p.rec.Uplaus, cur.Uplaus, cur.UplType);
        if (!m_checking)
            amib.Write(cur.CommonID, &cur);
    }
    if (m_checking)
        return;
    // Raised before lowered, so a variable that was the limit before and still is does not fall to
    // 0 on the way.
    for (qint32 id : m_loop->referenced)
        amib.MoveCounter(id, 1);
    for (qint32 id : m_loop->released)
        amib.MoveCounter(id, -1);
}

void CExcelImport::storeGroup(QString& group1)
{
    // A group's [Name] holds 31 characters; the variable's [Group1] follows it.
    if (group1.size() > c_NameSize) {
        const QString cut = group1.left(c_NameSize);
        // The warning comes once for each long text and not in the checking pass, so many rows of
        // one group give a single line.
        if (!m_checking && !m_cutGroups.contains(group1)) {
            m_cutGroups.insert(group1);
            line(TextGroupCut, {group1, cut}, OutWarning);
        }
        group1 = cut;
    }
    CountedRows& groups = m_pass->groups;
    qint32 found = groups.idOf(group1);
    svGROUP group;
    // Memory is asked first, then, when checking, the list of known misses, and only then the
    // table.
    if (!found && !(m_checking && m_pass->missingGroups.contains(group1)) &&
        m_sets->group.Find(QStringLiteral("[Name]"), group1, &group, true) == 0) {
        found = group.CommonID;
        groups.remember(group1, found, group.UseCount);
    }
    if (found) {
        if (!m_checking)
            groups.use(m_sets->group, found);
        return;
    }
    if (m_checking) {
        m_pass->missingGroups.insert(group1);
        return;
    }
    const qint32 id = newId();
    if (id <= 0)
        return;
    group = svGROUP();
    group.CommonID = id;
    group.Name = group1;
    // This call is the first use, so the row starts at 1 and is remembered without a call to use,
    // which would count it twice.
    group.UseCount = 1;
    if (m_sets->group.Write(id, &group) == 0)
        groups.remember(group1, id, 1);
}

void CExcelImport::ReleaseGroup(const QString& name)
{
    if (name.isEmpty() || m_checking)
        return;
    svGROUP group;
    if (m_sets->group.Find(QStringLiteral("[Name]"), name, &group, true) != 0)
        return;
    // The uses counted in memory first: the counter is read here.
    if (m_pass->groups.settle(m_sets->group, group.CommonID) && m_sets->group.Read(group.CommonID, &group) != 0)
        return;
    // Lowers the counter only above 0. With 3 stored and 2 uses still in memory, settle brings it
    // to 5 and this step to 4.
    if (group.UseCount > 0)
        m_sets->group.MoveCounter(group.CommonID, -1);
}

// Connections are not counted in memory, so the stored counter can be read and moved directly.
void CExcelImport::ReleasePc(qint32 id)
{
    if (id == 0 || m_checking)
        return;
    svPC pc;
    if (m_sets->pc.Read(id, &pc) == 0 && pc.UseCount > 0)
        m_sets->pc.MoveCounter(id, -1);
}

// Completes a connection and, when store is set, writes it. Returns its id, or 0 when there is no
// address, no default driver or station, or the write failed. Without store it only fills pc,
// address text included, and hands back the id it came with.
qint32 CExcelImport::StorePcRecord(svPC& pc, bool store, int dataType)
{
    const bool noAddress = pc.Adr_Type == -1 && pc.Adr_Base == -1 && pc.Adr_Offs == -1 && pc.Adr_Frmt == -1 &&
                           pc.Adr_Bit == -1;
    if (!m_defaultDriverId || !m_defaultStationId || noAddress) {
        pc.CommonID = 0;
        return 0;
    }
    pc.UseCount = 1;
    pc.DriverInfo = m_driver.Name;
    pc.DriverID = m_defaultDriverId;
    pc.StationID = m_station.ID;
    // The checking pass stores no connection: its address text would never be read.
    if (!(m_checking && store)) {
        // A copy, so the data type of one row does not stay behind for the next; only type 2, the
        // analog connection, passes one on.
        ImportAddressContext context = m_context;
        context.dataType = qint16(pc.PcType == 2 ? dataType : -1);
        pc.PcInfo = m_doc->AddressText(m_driver.ProtocolType, pc, context);
    }
    if (!store)
        return pc.CommonID;
    // When the record taken over already has this name, letter case aside, uniqueName would find
    // that very record and rename it on each import, so it is left out.
    bool keepName = false;
    if (pc.CommonID > 0) {
        svPC existing;
        keepName = m_sets->pc.Read(pc.CommonID, &existing) == 0 &&
                   existing.Name.compare(pc.Name, Qt::CaseInsensitive) == 0;
    }
    if (!keepName) {
        // The checking pass stores no connection: the name it would get is never used.
        if (!m_checking)
            uniqueName(m_sets->pc, pc.Name);
        // An id taken over stays even if the name changes; only a connection without one gets a
        // new id.
        if (pc.CommonID <= 0)
            pc.CommonID = newId();
    }
    // Returning 0 after a failed write keeps the variable from pointing at a connection that was
    // not stored.
    if (!m_checking && (pc.CommonID <= 0 || m_sets->pc.Write(pc.CommonID, &pc) != 0))
        pc.CommonID = 0;
    return pc.CommonID;
}

// Returns the id of a state text and counts one use of it, creating the row when needed. Returns 0
// if it cannot be stored, or if the checking pass does not find it.
qint32 CExcelImport::FindOrCreateDigitalText(const QString& text)
{
    CountedRows& texts = m_pass->digitalTexts;
    if (const qint32 known = texts.idOf(text)) {
        if (!m_checking)
            texts.use(m_sets->dmibText, known);
        return known;
    }
    if (m_checking && m_pass->missingTexts.contains(text))
        return 0;
    svDMIB_TEXT rec;
    if (!m_pass->dmibText.get(m_sets->dmibText, &rec))
        return 0;
    rec.UseCount = 1;
    // Only the current language's slot is set; the other slots keep what the default row holds.
    rec.text(m_textSlot) = text;
    svDMIB_TEXT found;
    // An owned text of the current language, letter case ignored: the run reads the
    // column once (CaseBlindFinds), not the table per new text.
    if (m_sets->dmibText.Find(m_textColumn, text, &found, true) == 0) {
        // Remembered with the count as stored; the use that follows adds this variable's own.
        texts.remember(text, found.ParentID, found.UseCount);
        if (!m_checking)
            texts.use(m_sets->dmibText, found.ParentID);
        return found.ParentID;
    }
    if (m_checking) {
        m_pass->missingTexts.insert(text);
        return 0;
    }
    const qint32 id = newId();
    if (id <= 0)
        return 0;
    rec.ParentID = id;
    if (m_sets->dmibText.Write(id, &rec) != 0)
        return 0;
    texts.remember(text, id, 1);
    return id;
}

// Gives back one use of a text of an overwritten variable; id 0 means it had none. Unlike
// ReleaseGroup it does not look at m_checking, so the caller must keep the checking pass out, as
// StoreDmib does.
void CExcelImport::releaseDigitalText(qint32 id)
{
    if (id <= 0)
        return;
    // The uses counted in memory first; a text removed here must not be found again.
    m_pass->digitalTexts.settle(m_sets->dmibText, id);
    if (m_sets->dmibText.MoveCounter(id, -1) == 0)
        m_sets->dmibText.Del(id, 0, true);
}
