// What a copy gathers for each kind of object: its own rows and, followed through their
// references, the rows of every object it depends on.
#include "CClipboardData.h"
#include "ClipArchive.h"
#include "ClipCollectSupport.h"
#include "ClipRecordTables.h"
#include "ClipboardTexts.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "SettingsKeys.h"

#include <algorithm>
#include <vector>

using clipcollect::idAfterLetter;
using clipcollect::readChildren;
using clipcollect::readRow;

namespace {

// The kind of a variable by its type letter; 0 for letters that name no variable.
int variableKind(int letter, bool withCurves)
{
    // The result doubles as a filter: 0 makes the caller skip the variable. 'D' always gives 22
    // here; the change to kind 20 is made later, in CollectVariable. Multiplex and field
    // references ask without curves, so a 'C' there is not followed.
    switch (letter) {
    case 'A': return 23;
    case 'D': return 22;
    case 'S': return 25;
    case 'C': return withCurves ? 24 : 0;
    default: return 0;
    }
}

}  // namespace

// ---- helpers ---------------------------------------------------------------------------

bool CClipboardData::exists(int code, qint32 id)
{
    ClipRowCache* kept = m_document->rowsRead();
    // A PLC variable or function list that is there is read next anyway: one kept read
    // answers both.
    if (kept && id > 0 && code == 27) {
        // Answered from the rows kept without a copy of the row.
        if (const std::optional<int> rc = clipcollect::keptRowState(*m_document, VPC_Def, id))
            return *rc == 0;
        svPC plc;
        return readRow(*m_document, VPC_Def, id, plc) == 0;
    }
    // For 120 the id is that of a function list, not of a row: the list exists when at least one
    // function row hangs on it.
    if (kept && id > 0 && code == 120) {
        if (const std::optional<bool> any = clipcollect::keptChildrenState<svFUNCT>(*m_document, VFUNCT_Def, id))
            return *any;
        return !readChildren<svFUNCT>(*m_document, VFUNCT_Def, id).empty();
    }
    // The kind's code stands for the table: RecordExists maps it to one.
    const ClipRowCache::Question question{nullptr, id, clipcollect::ExistsQuestion + 16 * code};
    if (kept) {
        if (const ClipRowCache::Answer* answer = kept->find(question))
            return answer->rc > 0;
    }
    const bool found = m_codec.RecordExists(code, id, *m_document) > 0;
    // A missing object is kept too, as rc 0, so a dangling id named by many rows goes to
    // RecordExists only once.
    if (kept)
        kept->keep(question, {found ? 1 : 0, {}});
    return found;
}

// Must run before the row is encoded, so that a dangling id travels as 0. Say a field holds 42 and
// no such object is there: the field becomes 0, the error line is written, and the collector
// called with it later finds nothing to follow. Ids of 0 or below are left as they are, without a
// line; errorCode 0 clears silently.
void CClipboardData::checkReference(qint32& field, int code, int errorCode, const QString& objectName)
{
    if (field <= 0 || exists(code, field))
        return;
    field = 0;
    if (errorCode != 0)
        referenceLine(objectName, errorCode);
}

void CClipboardData::referenceLine(const QString& label, int errorCode)
{
    // Counted even when the formatted text turns out empty and nothing is shown:
    // collectNamedVariable compares this counter before and after to see whether a result may be
    // kept.
    ++m_referenceLines;
    QString line;
    m_codec.FormatReferenceError(line, label, errorCode);
    if (!line.isEmpty())
        outtext_clip(line, OutError);
}

void CClipboardData::logLine(int kind, const QString& name)
{
    // Noted before the single-object test, so the notes are complete whatever is shown. When they
    // are replayed through this method, the test is made again.
    if (m_notedLines)
        m_notedLines->emplace_back(kind, name);
    if (!m_singleObject)
        objectLine(TextObjectCopied, kind, name);
}

// Goes through referenceLine and so raises m_referenceLines: a variable whose row could not be
// read is not kept for replay either.
void CClipboardData::failureLine(int kind, const QString& name, int errorCode)
{
    QString kindName;
    m_codec.GetKindName(kind, kindName);
    referenceLine(kindName + QStringLiteral(": ") + name, errorCode);
}

QString CClipboardData::pictureFolder() const
{
    return ProgramSettings::getString(SettingsKeys::ProjectPath, SettingsKeys::Grafics,
                                      SettingsKeys::DefaultGraficsFolder);
}

// CollectVariable takes its id from m_currentId, not from an argument, so the id is put there for
// the call and the caller's own is put back. With references the variable brings its functions and
// multiplex along; without them the kept copy may answer. A letter that names no variable, or an
// id below 1, writes nothing.
int CClipboardData::collectVariableByLetter(int letter, qint32 id, bool references)
{
    const int kind = variableKind(letter, true);
    if (kind == 0 || id <= 0)
        return 0;
    const qint32 saved = m_currentId;
    m_currentId = id;
    const int rc = references ? CollectVariable(kind, true) : collectNamedVariable(kind);
    m_currentId = saved;
    return rc;
}

// A variable that a function, list or multiplex names travels without its own references:
// the same bytes and lines wherever it is named. A copy for the clipboard writes them once
// and then again from what it kept; a variable that wrote a red line is collected afresh.
int CClipboardData::collectNamedVariable(int kind)
{
    // Its address is the key, not its value: no table definition can share it, so these answers
    // never meet those filed under a table.
    static const char NamedVariableTag = 0;
    // Without a payload there are no bytes to keep, and curves (24) are always collected directly;
    // both take the plain path below.
    ClipRowCache* kept = m_payload && kind != 24 ? m_document->rowsRead() : nullptr;
    if (!kept)
        return CollectVariable(kind, false);
    // The origin and the kind are part of the key because the encoded bytes depend on both. Origin
    // 1 and kind 23 add 16 * (1 + 256 * 23) = 94224; the two stay apart as long as the origin is
    // below 256.
    const ClipRowCache::Question question{&NamedVariableTag, m_currentId,
                                          clipcollect::EncodedQuestion + 16 * (m_origin + 256 * kind)};
    if (const ClipRowCache::Answer* answer = kept->find(question)) {
        if (const auto* named = std::any_cast<clipcollect::NamedVariable>(&answer->rows)) {
            // Bytes, record count and lines are replayed together: bytes without their count would
            // leave m_payloadCount short of the records in the payload. Going through logLine also
            // hands the lines to whoever is noting at the moment.
            m_payload->writeBytes(named->bytes);
            m_payloadCount += named->count;
            for (const auto& [lineKind, name] : named->lines)
                logLine(lineKind, name);
            return 0;
        }
    }
    // bytes() first cuts the array to what was written, so this size is the exact offset where the
    // variable's records will begin.
    const qsizetype before = m_payload->bytes().size();
    const quint32 countBefore = m_payloadCount;
    const int redBefore = m_referenceLines;
    std::vector<std::pair<int, QString>> lines;
    // The lines of this variable are noted in a list of their own. An outer list, if there is one,
    // is put back afterwards and gets the same lines appended, so nested noting loses nothing.
    std::vector<std::pair<int, QString>>* outer = std::exchange(m_notedLines, &lines);
    const int rc = CollectVariable(kind, false);
    m_notedLines = outer;
    if (outer)
        outer->insert(outer->end(), lines.begin(), lines.end());
    // The slice is an array of its own, so the payload can go on growing without touching what was
    // kept. The count is stored as a difference, since the replay adds it to whatever total stands
    // then.
    if (m_referenceLines == redBefore)
        kept->keep(question, {0, clipcollect::NamedVariable{m_payload->bytes().sliced(before),
                                                            m_payloadCount - countBefore, std::move(lines)}});
    return rc;
}

// ---- the list constructor's dispatch ---------------------------------------------------

int CClipboardData::CollectByKind()
{
    // Collecting a page fills these ids in, so leftovers of an earlier object must be gone before
    // the first CollectPage.
    m_helpPageId = m_helpBasePageId = m_basePageId = 0;
    switch (m_objectType) {
    case 1: case 2: case 3: case 4:
        return CollectMessage(m_objectType);
    case 5: case 6: case 8: case 9: {
        const int rc = CollectPage(m_objectType);
        if (!m_singleObject) {
            // Read each id as it stands now: collecting one page may set the next.
            const std::pair<qint32*, int> pages[] = {{&m_helpPageId, 8}, {&m_helpBasePageId, 9}, {&m_basePageId, 6}};
            // One pass in this order: an id set for a slot already passed is not followed. The
            // results of these extra pages are dropped; the caller gets that of the page it asked
            // for.
            for (const auto& [id, kind] : pages) {
                if (*id > 0) {
                    m_currentId = *id;
                    CollectPage(kind);
                }
            }
            // The loop leaves the id of the last extra page behind; the object's own id is put
            // back.
            m_currentId = m_objectId;
        }
        return rc;
    }
    case 13: case 14: case 15: case 16: case 17: case 18: case 19:
        return CollectListObject(m_objectType);
    case 20: case 21: case 22: case 23: case 24: case 25:
        CollectVariable(m_objectType, true);
        return 0;
    case 26:
        return CollectCollection(m_objectId);
    case 27:
        return CollectPc(m_objectId);
    // A missing fast key or language adds no record and still reports 0, while a missing group
    // reports -1.
    case 55:
        CollectFastKey(m_objectId);
        return 0;
    case 56:
        CollectLanguage(m_objectId);
        return 0;
    case 57:
        return CollectGroup(m_objectId);
    default:
        return 0;
    }
}

// ---- messages --------------------------------------------------------------------------

template <class Row>
int CClipboardData::collectMessageRow(int kind, const TableDefinition& def, const TableDefinition& textDef,
                                      int textCode)
{
    Row row;
    const int rc = readRow(*m_document, def, m_currentId, row);
    if (rc != 0) {
        failureLine(kind, QString(), rc);
        return -1;
    }
    const QString name = row.Name;
    // The same field is looked up under a different code by kind: 119 for kind 4, 137 for the
    // others, which is the code CollectVariableList gives its rows.
    if (kind == 4) {
        checkReference(row.DDIBID, 119, -14, name);
    } else {
        checkReference(row.DDIBID, 137, -29, name);
    }
    // Decided at compile time by the row type: a message row without a PVID is built without this
    // check and without the CollectPc call further down.
    if constexpr (requires { row.PVID; })
        checkReference(row.PVID, 27, -4, name);
    checkReference(row.FktID, 120, -5, name);
    if (kind == 2)
        checkReference(row.HelpID, 8, -8, name);
    // The checks above may have cleared ids in the row, so it is encoded only now. The objects it
    // names follow behind it.
    EncodeRecord(m_origin, &row, qint16(kind));

    // A missing text does not stop the copy: the message and all it depends on still travel, and
    // only at the end does the result become -1, with a failure line in place of the usual one.
    int error = 0;
    svHEADLINE_TEXT text;
    if (readRow(*m_document, textDef, row.TextID, text) == 0)
        EncodeRecord(m_origin, &text, qint16(textCode));
    else
        error = -3;
    // A colour group is numbered per project: the message takes its colours along.
    CollectColors(row.ColorID);
    if (row.DDIBID > 0)
        CollectVariableList(row.DDIBID);
    CollectFunctions(row.FktID);
    if constexpr (requires { row.PVID; })
        CollectPc(row.PVID);
    // The help page goes along only as an emptied row, which keeps one message from pulling in
    // whole pages.
    if (row.HelpID > 0 && !m_singleObject)
        CollectEmptyPage(row.HelpID);
    if (error == 0) {
        logLine(kind, name);
        return 0;
    }
    failureLine(kind, name, error);
    return -1;
}

int CClipboardData::CollectMessage(int kind)
{
    switch (kind) {
    case 2: return collectMessageRow<svERRORMSG>(2, VERRORMSG_Def, VERRORMSG_TEXT_Def, 129);
    case 3: return collectMessageRow<svSTATUSMSG>(3, VSTATUSMSG_Def, VSTATUSMSG_TEXT_Def, 131);
    case 4: return collectMessageRow<svSYSTEMMSG>(4, VSYSTEMMSG_Def, VSYSTEMMSG_TEXT_Def, 130);
    default:
        // Reached by kind 1: no row is read and nothing is encoded, only a line without a name is
        // logged.
        logLine(kind, QString());
        return 0;
    }
}

// ---- lists, bar graphs, pointer instruments, trends ------------------------------------

int CClipboardData::CollectListObject(int kind)
{
    // An id of 0 means that no list is named, which is no error. CollectFieldReferences relies on
    // this and calls without testing the field's list id.
    if (m_currentId == 0)
        return 0;
    int error = 0;
    QString name;
    switch (kind) {
    case 13: case 14: {
        svTMIB row;
        if (readRow(*m_document, VTMIB_Def, m_currentId, row) != 0) {
            failureLine(kind, QString(), -16);
            return 1;
        }
        name = row.Name;
        EncodeRecord(m_origin, &row, qint16(kind));
        EncodeRecord(m_origin, nullptr, ClipMarker::Open);
        // Counts down from the number of entries the header promises. With 3 promised and 2
        // entries written, 1 is left and the list is reported as incomplete (-3); entries beyond
        // the promised number only take the count below 0.
        int count = row.Number;
        for (svTMIBTAB& entry : readChildren<svTMIBTAB>(*m_document, VTMIBTAB_Def, row.IndexID)) {
            svTMIB_TEXT text;
            // An entry and its text travel as a pair: without the text the entry is left out as
            // well, and the count stays up by one.
            if (readRow(*m_document, VTMIB_TEXT_Def, entry.IndexID, text) != 0)
                continue;
            EncodeRecord(m_origin, &entry, 127);
            EncodeRecord(m_origin, &text, 128);
            --count;
        }
        EncodeRecord(m_origin, nullptr, ClipMarker::Close);
        if (count > 0)
            error = -3;
        break;
    }
    case 15: case 16: {
        svGMIB row;
        if (readRow(*m_document, VGMIB_Def, m_currentId, row) != 0) {
            failureLine(kind, QString(), kind == 15 ? -23 : -24);
            return 1;
        }
        name = row.Name;
        EncodeRecord(m_origin, &row, qint16(kind));
        int count = row.Number;
        // The entries hold picture names relative to this folder. They travel with the full path,
        // put together without any separator being added between the parts.
        const QString folder = m_document->projectFolder() + pictureFolder();
        for (svGMIBTAB& entry : readChildren<svGMIBTAB>(*m_document, VGMIBTAB_Def, row.IndexID)) {
            entry.Grafic = folder + entry.Grafic;
            EncodeRecord(m_origin, &entry, 125);
            --count;
        }
        if (count > 0)
            error = -7;
        break;
    }
    case 17: {
        svBMIB row;
        if (readRow(*m_document, VBMIB_Def, m_currentId, row) != 0) {
            failureLine(kind, QString(), -17);
            return 1;
        }
        name = row.Name;
        checkReference(row.ScalID, 140, -25, name);
        EncodeRecord(m_origin, &row, 17);
        if (row.ScalID > 0)
            CollectScaling(row.ScalID);
        break;
    }
    case 18: {
        svPMIB row;
        if (readRow(*m_document, VPMIB_Def, m_currentId, row) != 0) {
            failureLine(kind, QString(), -18);
            return 1;
        }
        name = row.Name;
        checkReference(row.ScalID, 140, -25, name);
        EncodeRecord(m_origin, &row, 18);
        if (row.ScalID > 0)
            CollectScaling(row.ScalID);
        break;
    }
    case 19: {
        svHMIB row;
        // Unlike the other kinds, a missing trend is passed over without a failure line and with
        // result 0.
        if (readRow(*m_document, VHMIB_Def, m_currentId, row) != 0)
            return 0;
        name = row.Name;
        EncodeRecord(m_origin, &row, 19);
        CollectTrendParts(row);
        break;
    }
    default:
        return 0;
    }
    if (error != 0)
        failureLine(kind, name, error);
    // The two shortfalls differ: -3 (texts) logs the object as copied next to its failure line and
    // still returns 0, while -7 (pictures) leaves the copied line out and returns 1.
    if (error == 0 || error == -3)
        logLine(kind, name);
    return error == -7 ? 1 : 0;
}

// ---- variables -------------------------------------------------------------------------

int CClipboardData::CollectVariable(int kind, bool references)
{
    // Each case works in the same order: read the row of m_currentId, clear dangling ids, encode,
    // then collect what the row names. Every path returns 0, so a row that cannot be read shows
    // only in its failure line.
    switch (kind) {
    case 20: case 22: {
        svDMIB row;
        if (readRow(*m_document, VDMIB_Def, m_currentId, row) != 0) {
            failureLine(kind, QString(), -20);
            return 0;
        }
        checkReference(row.PVID, 27, -4, row.Name);
        if (references) {
            // Only the first function of the list decides. The new kind goes into both the record
            // and the log line. Without references this test is skipped, so a variable named by a
            // function keeps the kind it came with.
            if (row.FktID > 0) {
                const auto functions = readChildren<svFUNCT>(*m_document, VFUNCT_Def, row.FktID);
                if (!functions.empty() && functions.front().FktID == 8449)
                    kind = 20;  // a dynamic menu
            }
            if (row.MultiplexID > 0 && !exists(152, row.MultiplexID)) {
                referenceLine(row.Name, -6);
                row.MultiplexID = 0;
            }
            checkReference(row.FktID, 120, -5, row.Name);
        } else {
            // Zeroed in the row before encoding, so the record names nothing that is not sent, and
            // the collectors below return at once. This also ends circles: a function may name a
            // variable whose own functions name that variable again.
            row.MultiplexID = 0;
            row.FktID = 0;
        }
        EncodeRecord(m_origin, &row, qint16(kind));
        CollectPc(row.PVID);
        // Either text may be absent; a text that cannot be read is left out without a line.
        for (qint32 textId : {row.Text_0ID, row.Text_1ID}) {
            svDMIB_TEXT text;
            if (textId > 0 && readRow(*m_document, VDMIB_TEXT_Def, textId, text) == 0)
                EncodeRecord(m_origin, &text, 123);
        }
        CollectFunctions(row.FktID);
        // In a single-object copy the row keeps its MultiplexID, but the multiplex itself is not
        // sent.
        if (!m_singleObject)
            CollectMultiplex(row.MultiplexID);
        logLine(kind, row.Name);
        return 0;
    }
    case 23: {
        svAMIB row;
        if (readRow(*m_document, VAMIB_Def, m_currentId, row) != 0) {
            failureLine(kind, QString(), -19);
            return 0;
        }
        checkReference(row.PVID, 27, -4, row.Name);
        if (references) {
            if (row.MultiplexID > 0) {
                // The row is read, not just asked for, because its MibID matters. A multiplex that
                // names this very variable, say CommonID 12 and MibID 12, or names none is dropped
                // without a red line; only a missing one is reported.
                svMULTIPLEX mux;
                if (readRow(*m_document, VMULTIPLEX_Def, row.MultiplexID, mux) != 0) {
                    referenceLine(row.Name, -6);
                    row.MultiplexID = 0;
                } else if (mux.MibID == row.CommonID || mux.MibID < 1) {
                    row.MultiplexID = 0;
                }
            }
            checkReference(row.FktID, 120, -5, row.Name);
        } else {
            row.MultiplexID = 0;
            row.FktID = 0;
            // Both limits lose type and text: an 'A' left in the type would announce a limit
            // variable that is not sent, and the emptied texts keep the loop further down from
            // following one.
            row.OplType = 'K';
            row.UplType = 'K';
            row.Oplaus.clear();
            row.Uplaus.clear();
        }
        EncodeRecord(m_origin, &row, 23);
        CollectPc(row.PVID);
        CollectFunctions(row.FktID);
        if (!m_singleObject) {
            CollectMultiplex(row.MultiplexID);
            // A limit starting with 'A' names another variable by the id after the letter; any
            // other text is a value in itself and needs no further record.
            for (const QString& limit : {row.Oplaus, row.Uplaus}) {
                if (limit.startsWith(u'A'))
                    CollectLimitVariable(idAfterLetter(limit));
            }
        }
        logLine(kind, row.Name);
        return 0;
    }
    case 24: {
        svCURVE row;
        if (readRow(*m_document, VCURVE_Def, m_currentId, row) != 0) {
            failureLine(kind, QString(), -22);
            return 0;
        }
        checkReference(row.MibID1, 23, -19, row.Name);
        checkReference(row.MibID2, 23, -19, row.Name);
        EncodeRecord(m_origin, &row, 24);
        // The two variables of a curve go the way of limit variables: without functions, multiplex
        // or variable limits of their own. The references argument makes no difference for a
        // curve.
        if (!m_singleObject) {
            for (qint32 id : {row.MibID1, row.MibID2}) {
                if (id > 0)
                    CollectLimitVariable(id);
            }
        }
        logLine(kind, row.Name);
        return 0;
    }
    case 25: {
        svSMIB row;
        if (readRow(*m_document, VSMIB_Def, m_currentId, row) != 0) {
            failureLine(kind, QString(), -21);
            return 0;
        }
        checkReference(row.PVID, 27, -4, row.Name);
        if (references) {
            if (row.MultiplexID > 0 && !exists(152, row.MultiplexID)) {
                referenceLine(row.Name, -6);
                row.MultiplexID = 0;
            }
            checkReference(row.FktID, 120, -5, row.Name);
        } else {
            row.MultiplexID = 0;
            row.FktID = 0;
        }
        EncodeRecord(m_origin, &row, 25);
        CollectPc(row.PVID);
        CollectFunctions(row.FktID);
        if (!m_singleObject)
            CollectMultiplex(row.MultiplexID);
        logLine(kind, row.Name);
        return 0;
    }
    default:
        logLine(kind, QString());
        return 0;
    }
}

// ---- the other named objects -----------------------------------------------------------

int CClipboardData::CollectCollection(qint32 id)
{
    // The id may also be that of a variable list without a collection row over it. In that case
    // the list's rows are sent alone, and the result is -1 when there are none.
    svCOLLECTION row;
    if (readRow(*m_document, VCOLLECTION_Def, id, row) != 0)
        return CollectVariableList(id);
    EncodeRecord(m_origin, &row, 26);
    logLine(26, row.Name);
    CollectVariableList(row.MIBListID);
    return 0;
}

int CClipboardData::CollectPc(qint32 id)
{
    if (id < 1)
        return 0;
    // Many objects share a PLC variable: a copy for the clipboard encodes it once.
    ClipRowCache* kept = m_payload ? m_document->rowsRead() : nullptr;
    // Filed under the same table and id as the row itself, but as a different question, so the
    // bytes and the row do not displace each other. The origin is in the key because it goes into
    // the encoding.
    const ClipRowCache::Question encoded{&VPC_Def, id, clipcollect::EncodedQuestion + 16 * m_origin};
    if (kept) {
        const ClipRowCache::Answer* answer = kept->find(encoded);
        if (const auto* row = answer ? std::any_cast<clipcollect::EncodedRow>(&answer->rows) : nullptr) {
            m_payload->writeBytes(row->bytes);
            ++m_payloadCount;
            logLine(27, row->name);
            return 0;
        }
    }
    svPC row;
    const int rc = readRow(*m_document, VPC_Def, id, row);
    if (rc == 0) {
        // The offset is taken before encoding so that exactly this record can be cut out. It is
        // kept only if EncodeRecord reported 0; kept is set only when there is a payload, so the
        // slice below has one to read.
        const qsizetype before = m_payload ? m_payload->bytes().size() : 0;
        if (EncodeRecord(m_origin, &row, 27) == 0 && kept)
            kept->keep(encoded, {0, clipcollect::EncodedRow{m_payload->bytes().sliced(before), row.Name}});
        logLine(27, row.Name);
    }
    // A missing PLC variable writes no line here: callers that want it reported run checkReference
    // first.
    return rc;
}

int CClipboardData::CollectFastKey(qint32 id)
{
    svFASTKEY row;
    if (readRow(*m_document, VFASTKEY_Def, id, row) != 0)
        return 0;
    EncodeRecord(m_origin, &row, 55);
    logLine(55, row.Name);
    CollectFunctions(row.FktID);
    // Unused ids may be 0, as CollectPc turns away anything below 1.
    for (qint32 pc : {row.FKeyID, row.LedID, row.LedID2})
        CollectPc(pc);
    return 0;
}

int CClipboardData::CollectLanguage(qint32 id)
{
    svLNGUDEFTAB row;
    if (readRow(*m_document, VLNGUDEFTAB_Def, id, row) != 0)
        return 0;
    EncodeRecord(m_origin, &row, 56);
    logLine(56, row.Name);
    return 0;
}

int CClipboardData::CollectGroup(qint32 id)
{
    svGROUP row;
    if (readRow(*m_document, VGROUP_Def, id, row) != 0)
        return -1;
    EncodeRecord(m_origin, &row, 57);
    logLine(57, row.Name);
    return 0;
}

// ---- shared sub-collectors -------------------------------------------------------------

int CClipboardData::CollectVariableList(qint32 parentId)
{
    // An empty list gives -1, which CollectCollection passes on; most callers here ignore it.
    const auto rows = readChildren<svMibList>(*m_document, VMIBLIST_Def, parentId);
    if (rows.empty())
        return -1;
    for (svMibList row : rows) {
        EncodeRecord(m_origin, &row, 137);
        // The markers tie the variable to the list row before it. They are written as a pair even
        // when nothing could be collected between them, while a row without a variable gets
        // neither.
        if (row.MibID > 0) {
            EncodeRecord(m_origin, nullptr, ClipMarker::Open);
            collectVariableByLetter(row.MibType, row.MibID, false);
            EncodeRecord(m_origin, nullptr, ClipMarker::Close);
        }
    }
    return 0;
}

int CClipboardData::CollectScaling(qint32 id)
{
    svSCAL row;
    const int rc = readRow(*m_document, VSCAL_Def, id, row);
    if (rc != 0)
        return rc;
    EncodeRecord(m_origin, &row, 140);
    // With both limits variable the order is Open, upper limit, UpperLimit, lower limit, Close.
    // The middle marker is what tells the limits apart: with only a lower one, its records follow
    // Open directly.
    EncodeRecord(m_origin, nullptr, ClipMarker::Open);
    if (row.ScalOplType == 'A' && !m_singleObject) {
        CollectLimitVariable(idAfterLetter(row.ScalOpl));
        EncodeRecord(m_origin, nullptr, ClipMarker::UpperLimit);
    }
    if (row.ScalUplType == 'A' && !m_singleObject)
        CollectLimitVariable(idAfterLetter(row.ScalUpl));
    EncodeRecord(m_origin, nullptr, ClipMarker::Close);
    return 0;
}

// Writes a variable with its PLC variable and nothing else. It takes the id as an argument and
// leaves m_currentId alone, so callers need not save it. A missing variable gives the read's
// result and no line.
int CClipboardData::CollectLimitVariable(qint32 id)
{
    svAMIB row;
    const int rc = readRow(*m_document, VAMIB_Def, id, row);
    if (rc != 0)
        return rc;
    // A limit's own limits do not travel: no chain of variables behind variables.
    if (row.OplType == 'A') {
        row.Oplaus = QStringLiteral("K0");
        row.OplType = 'K';
    }
    if (row.UplType == 'A') {
        row.Uplaus = QStringLiteral("K0");
        row.UplType = 'K';
    }
    row.MultiplexID = 0;
    row.FktID = 0;
    EncodeRecord(m_origin, &row, 23);
    logLine(23, row.Name);
    CollectPc(row.PVID);
    return 0;
}

int CClipboardData::CollectMultiplex(qint32 id)
{
    if (id == 0)
        return 0;
    svMULTIPLEX row;
    const int rc = readRow(*m_document, VMULTIPLEX_Def, id, row);
    if (rc != 0)
        return rc;
    // The variable that steers the multiplex is collected without references, since following its
    // own multiplex could lead back here without end.
    EncodeRecord(m_origin, &row, 152);
    if (row.MibID > 0 && variableKind(row.MibType, false) != 0)
        collectVariableByLetter(row.MibType, row.MibID, false);
    CollectCollection(row.MuxTabID);
    return 0;
}

int CClipboardData::CollectTrendParts(const svHMIB& trend)
{
    // A hidden X axis leaves [X_ScalID] 0 while the Y scales hang on the same owner: the rows
    // of every owner named, each owner once.
    std::vector<qint32> owners;
    // With X 0, Y1 7 and Y2 7 the list holds just 7, so the scales under that owner are written
    // once instead of twice.
    for (qint32 owner : {trend.X_ScalID, trend.Y1_ScalID, trend.Y2_ScalID})
        if (owner != 0 && std::find(owners.begin(), owners.end(), owner) == owners.end())
            owners.push_back(owner);
    for (qint32 owner : owners) {
        // Limit variables follow their scale directly, without the markers CollectScaling puts
        // around them.
        for (svSCAL scale : readChildren<svSCAL>(*m_document, VSCAL_Def, owner)) {
            EncodeRecord(m_origin, &scale, 140);
            if (m_singleObject)
                continue;
            if (scale.ScalOplType == 'A')
                CollectLimitVariable(idAfterLetter(scale.ScalOpl));
            if (scale.ScalUplType == 'A')
                CollectLimitVariable(idAfterLetter(scale.ScalUpl));
        }
    }
    const qint32 saved = m_currentId;
    for (svHCURVE curve : readChildren<svHCURVE>(*m_document, VHCURVE_Def, trend.CurveID)) {
        m_currentId = curve.CurveID;
        EncodeRecord(m_origin, &curve, 141);
        // Asking first avoids a failure line for a curve that is gone; the trend's own record for
        // it has been written either way. CollectVariable finds the curve through m_currentId, set
        // at the top of the loop.
        if (curve.CurveID > 0 && !m_singleObject && exists(24, curve.CurveID))
            CollectVariable(24, true);
        CollectMultiplex(curve.MultiplexID);
    }
    m_currentId = saved;
    if (trend.SetValueGraphicID > 0 && !m_singleObject)
        CollectVariableList(trend.SetValueGraphicID);
    if (trend.TimeSliceType == 'A')
        collectVariableByLetter('A', idAfterLetter(trend.TimeSlice), true);
    return 0;
}

// The field's display type decides which kind of list its SymLstID names. Display 8, for example,
// gives kind 15, so the id is read as a list of pictures; types not listed name no list. The
// field's own record is not written here.
int CClipboardData::CollectFieldReferences(const svFIELD& field)
{
    int listKind = 0;
    switch (field.Display) {
    case 7: case 14: case 15: listKind = 13; break;
    case 8: case 16: listKind = 15; break;
    case 9: listKind = 17; break;
    case 10: listKind = 19; break;
    case 11: listKind = 16; break;
    case 12: listKind = 18; break;
    default: break;
    }
    const qint32 saved = m_currentId;
    if (listKind != 0) {
        m_currentId = field.SymLstID;
        CollectListObject(listKind);
    }
    m_currentId = saved;
    // Here the variable comes with its references, unlike one that a function names.
    if (field.MibID > 0 && !m_singleObject && variableKind(field.MibType, false) != 0)
        collectVariableByLetter(field.MibType, field.MibID, true);
    if (field.HelpID > 0 && !m_singleObject)
        CollectEmptyPage(field.HelpID);
    return 0;
}

int CClipboardData::CollectFunctions(qint32 parentId)
{
    if (parentId < 1)
        return -1;
    std::vector<svFUNCT> functions = readChildren<svFUNCT>(*m_document, VFUNCT_Def, parentId);
    for (svFUNCT& function : functions) {
        EncodeRecord(m_origin, &function, 120);
        // Items are a letter, a value and ";"; text after the last ";" is no item.
        QStringView rest(function.FktParameter);
        // Works through a view into the row's own text, which must stay unchanged until the loop
        // ends. "A12;T5;P8;" yields variable 12, text list 5 and page 8; items that are empty or
        // have no id above 0 are skipped.
        for (qsizetype end = rest.indexOf(u';'); end >= 0; end = rest.indexOf(u';')) {
            const QStringView item = rest.left(end);
            rest = rest.mid(end + 1);
            if (item.isEmpty())
                continue;
            const qint32 id = idAfterLetter(item);
            if (id <= 0)
                continue;
            const char16_t letter = item[0].unicode();
            // 'T' and 'P' are taken out first because they name no variable. Any other letter goes
            // to collectVariableByLetter, which ignores those it does not know.
            if (letter == u'T') {
                const qint32 saved = m_currentId;
                m_currentId = id;
                CollectListObject(13);
                m_currentId = saved;
            } else if (letter == u'P') {
                collectPageRowAsPlaceholder(id, true);
            } else {
                collectVariableByLetter(letter, id, false);
            }
        }
    }
    return 0;
}

// Clearing the ids before encoding is what ends the chain: a page's help page, base page and
// functions are neither named nor collected. The record is written as kind 5 whatever kind of page
// it was. Returns 1 when a page was written and 0 when there is none; only a placeholder has its
// comment replaced.
int CClipboardData::collectPageRowAsPlaceholder(qint32 id, bool placeholder)
{
    svFTAST page;
    if (readRow(*m_document, VFTAST_Def, id, page) != 0)
        return 0;
    // A page that something only names travels without what it holds.
    page.FktID = page.SoftKeyID = 0;
    page.MenuKey = 0;
    page.HeadlineID = page.HelpID = page.BPageID = page.DDIBID = page.ColorID = 0;
    page.StapagID = page.StagrafID = page.StalineID = page.DarkID = 0;
    page.Lines = 0;
    if (placeholder)
        page.Comment = QStringLiteral("_placeholder_");
    EncodeRecord(m_origin, &page, 5);
    return 1;
}

int CClipboardData::CollectEmptyPage(qint32 id) { return collectPageRowAsPlaceholder(id, false); }

int CClipboardData::CollectConditions(qint32 parentId)
{
    if (parentId < 1)
        return -1;
    for (svCondition condition : readChildren<svCondition>(*m_document, VCONDITION_Def, parentId)) {
        EncodeRecord(m_origin, &condition, 155);
        // Conditions know two kinds of variable here: 'A' stays, and every other letter is looked
        // up as 'D'.
        auto kindOf = [](int letter) { return letter == 'A' ? 'A' : 'D'; };
        if (condition.MibID > 0)
            collectVariableByLetter(kindOf(condition.MibType), condition.MibID, false);
        // 'K' marks a side that names no variable. Otherwise the id stands in the text behind its
        // letter, unlike MibID above, which is a number already.
        if (condition.MibType1 != 'K')
            collectVariableByLetter(kindOf(condition.MibType1), idAfterLetter(condition.Mib1.toString()), false);
        if (condition.MibType2 != 'K')
            collectVariableByLetter(kindOf(condition.MibType2), idAfterLetter(condition.Mib2.toString()), false);
        CollectColors(condition.ColorID);
    }
    return 0;
}

// The id is that of a colour group and every row of it is sent. -1 means that no group is named; a
// group without rows gives 0.
int CClipboardData::CollectColors(qint32 parentId)
{
    if (parentId < 1)
        return -1;
    for (svColor colour : readChildren<svColor>(*m_document, VCOLOR_Def, parentId))
        EncodeRecord(m_origin, &colour, 121);
    return 0;
}

// Encodes copies, so the caller's rows stay as they are. The variable's record (119) comes before
// its position (118), and then whatever it names. None of the ids needs a test here, since the
// collectors called return at once for 0.
int CClipboardData::CollectDynamicField(const svDDIB& ddib, const svFIELD& field)
{
    svDDIB row = ddib;
    svFIELD position = field;
    EncodeRecord(m_origin, &row, 119);
    EncodeRecord(m_origin, &position, 118);
    CollectFunctions(row.FktID);
    CollectColors(row.ColorID);
    CollectMultiplex(row.MultiplexID);
    CollectConditions(row.DarkID);
    CollectConditions(row.ConditionID);
    return 0;
}
