/*
 * Turns a group's chosen objects into one flat list of those objects and what they refer to, then
 * hands the list over as bytes or through the clipboard. The group loop passes its members to
 * ExportObject, which appends an entry and lets walk read the object's table rows; walk calls
 * ExportObject again for the references it finds, so the search goes depth first. A repeated
 * object gets another entry marked State 1 and is not walked again, which also ends cycles. The
 * lookup indexes of the list and the selection are filled as needed and rely on both growing at
 * the end. Init has to supply the database before a walk.
 */
#include "CExport.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "ProgressSink.h"
#include "ProjectSchema.h"
#include "TableCodes.h"
#include "TransferList.h"

#include <limits>
#include <vector>

namespace {

constexpr unsigned TextExporting = 51654;

// The rows of one owner key, read completely before their references are visited.
template <class Row>
std::vector<Row> rowsOf(CDaoUserRecordset* set, long owner, bool all)
{
    // Collecting the rows first matters because visiting a reference can come back to the same
    // recordset for another object of the same kind and move its position in the middle of the
    // loop.
    std::vector<Row> rows;
    Row row;
    // The owner number is passed to the first read, and -1 then continues with that owner's next
    // row. Without all, the constant 1 takes the place of a further read and ends the loop after
    // one row. A first read that fails gives an empty vector.
    for (int rc = set->Read(owner, &row); rc == 0; rc = all ? set->Read(-1, &row) : 1)
        rows.push_back(row);
    return rows;
}

// Drops the leading code character and reads the rest: "A12" gives 12. Empty or non-numeric text
// gives 0, which ExportObject ignores as no reference.
long numberAfterCode(const QString& text) { return text.mid(1).toLong(); }

}  // namespace

CExport::CExport() { m_selection.SetSize(0, -1); }

CExport::~CExport() = default;

// A null list keeps the list already in use, but the index over it is still rebuilt from the
// start.
void CExport::Init(ExportDocument* doc, dao::Database* db, CStructArray* list)
{
    m_doc = doc;
    m_db = db;
    if (list) {
        m_list = list;
        m_list->SetSortMode(offsetof(svElementList, TargetID), 4);
    }
    m_listed.clear();
    m_indexed = 0;
    // When the database is the document's own, set() takes the recordsets from the document
    // instead of opening its own on the same tables.
    m_borrowed = doc && db && doc->GetProjectDatabase() == db;
}

// The recordset whose rows walk reads for this code, or null when there is none to read. Own
// recordsets are created on first use and kept per code; one that could not be opened stays in the
// map, and the next call tries to open it again.
CDaoUserRecordset* CExport::set(int code)
{
    if (m_borrowed)
        return m_doc->GetRecordsetForType(code);
    auto& own = m_own[code];
    if (!own) {
        // The document knows collections as 'N'; their table is VCOLLECTION.
        const TableDefinition* def = code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code);
        if (!def)
            return nullptr;
        own = std::make_unique<CDaoUserRecordset>(*def, m_db);
        own->SetDisplayMode(0);
    }
    // Another project (a page library) is read as it is: nothing is added to it.
    if (!own->IsOpen() && (own->FindTable() <= 0 || own->Open(QString(), 3) != 0))
        return nullptr;
    // An own table with fewer than two records counts as having nothing to visit: its objects stay
    // listed, but no references are followed. Borrowed recordsets do not pass through this test.
    return own->GetRecordCount() >= 2 ? own.get() : nullptr;
}

// Looks an object up in the list and, when it is there, points m_current at its first entry. On
// false m_current keeps its old value, so read it only after true. The index holds positions
// rather than pointers; they stay right as long as entries are appended, but not if the list is
// reordered or shortened elsewhere.
bool CExport::FindElement(int code, long id)
{
    // The code fills the upper 32 bits and the number the lower ones, so 'P' 7 and 'D' 7 stay
    // apart. The number is made unsigned first; otherwise the sign bits of a negative one would
    // overwrite the code.
    auto key = [](qint32 c, qint32 i) { return (quint64(quint32(c)) << 32) | quint32(i); };
    // Entries appended since the last search join the index first.
    for (; m_indexed < m_list->GetSize(); ++m_indexed) {
        const auto* entry = static_cast<const svElementList*>(m_list->GetAt(m_indexed));
        const quint64 k = key(entry->TargetType, entry->TargetID);
        if (!m_listed.contains(k))  // the first entry of an object is the one that counts
            m_listed.insert(k, m_indexed);
    }
    const auto found = m_listed.constFind(key(qint32(code), qint32(id)));
    if (found == m_listed.constEnd())
        return false;
    m_current = static_cast<svElementList*>(m_list->GetAt(found.value()));
    return true;
}

// The selection number of a chosen object, or 0 when it was not chosen. Codes are compared as
// single bytes, so a code that was sign-extended still matches: -126 and 130 are the same byte.
int CExport::FindSelectionIndex(int code, long id) const
{
    auto key = [](quint8 type, qint32 i) { return (quint64(type) << 32) | quint32(i); };
    // Only a shrunken selection is noticed here. One refilled to the same or a larger size would
    // keep stale keys, which is why ExportElementList clears this index itself after collecting.
    if (m_selectedIndexed > m_selection.GetSize()) {
        m_selected.clear();
        m_selectedIndexed = 0;
    }
    for (; m_selectedIndexed < m_selection.GetSize(); ++m_selectedIndexed) {
        const svMibList* s = m_selection.GetAt(m_selectedIndexed);
        const quint64 k = key(s->MibType, s->MibID);
        if (!m_selected.contains(k))  // the first member of an object is the one that counts
            m_selected.insert(k, s->Index);
    }
    // A number outside 32 bits would wrap in the key and could match another object: 4294967303
    // would turn into 7.
    if (id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        return 0;
    return m_selected.value(key(quint8(code), qint32(id)), 0);
}

// Lists one object and follows its references. An index of 0 means that it was met as a reference;
// another value is the selection number it travels with. Numbers below 1 stand for an unset
// reference and leave no entry.
void CExport::ExportObject(int code, long id, int index)
{
    if (id < 1)
        return;
    svElementList entry;
    entry.TargetType = qint32(qint16(code));
    entry.TargetID = qint32(id);
    entry.Index = qint16(index);
    // The search has to come before the append, or the new entry would find itself and be taken
    // for a repeat.
    if (FindElement(entry.TargetType, id))
        entry.State = 1;
    // A repeat is appended too, with State 1, so the list can hold several entries for one object.
    // Since the entry goes in before the walk, an object that refers back to itself is found there
    // and the recursion ends.
    const int at = m_list->GetSize();
    m_list->SetAtGrow(at, &entry);
    if (entry.State == 1)
        return;
    // A chosen object met first as a reference still travels as chosen, whichever way the
    // walk reached it first; pages reached by reference travel with their contents only
    // when they were chosen.
    if (index == 0) {
        // Say page 7 was chosen with number 3 but is first met as another page's help page. The
        // lookup gives 3, the entry already in the list is changed from 0 to 3, and the page's
        // contents are walked now. When the selection loop reaches page 7 later, it just adds a
        // repeat. If page 7 had not been chosen, it would be listed and the walk would stop there.
        const int selected = FindSelectionIndex(code, id);
        if (selected > 0)
            static_cast<svElementList*>(m_list->GetAt(at))->Index = qint16(selected);
        else if (code == 'P')
            return;
    }
    walk(entry.TargetType, id);
}

// The byte is read as signed, so codes from 128 up are passed on as negative numbers.
void CExport::visitPair(int codeByte, long id) { ExportObject(int(qint8(quint8(codeByte))), id, 0); }

// For columns that keep the kind and the value apart: the kind comes from codeByte, and the text's
// own first character is skipped without being compared with it.
void CExport::visitText(int codeByte, const QString& text) { visitPair(codeByte, numberAfterCode(text)); }

// Splits a parameter string at semicolons and visits its tokens, each a code character followed by
// a number: "A12;Q5;D7" visits 'A' 12 and 'D' 7. Empty parts have to be skipped because front()
// needs at least one character.
void CExport::visitFunctions(const QString& parameters)
{
    // Constants stay in the list as it has always carried them; a text names nothing.
    for (const QStringView token : QStringView(parameters).split(u';', Qt::SkipEmptyParts)) {
        if (token.front() != u'Q')
            visitPair(token.front().unicode() & 0xFF, token.mid(1).toLong());
    }
}

// Opens a recipe table on m_db at first use and keeps it. It does so even when the other
// recordsets are borrowed from the document, and unlike set() it does not look at the number of
// records.
CDaoUserRecordset* CExport::recipeSet(std::unique_ptr<CDaoUserRecordset>& set, const TableDefinition& def)
{
    if (!set) {
        set = std::make_unique<CDaoUserRecordset>(def, m_db);
        set->SetDisplayMode(0);
    }
    if (!set->IsOpen() && (set->FindTable() <= 0 || set->Open(QString(), 3) != 0))
        return nullptr;
    return set.get();
}

void CExport::visitRecipeTables(long id)
{
    // The recipe's four pages are its own: they travel with its selection number, so they
    // are walked whenever the recipe is. The system pages all recipes are built on, and
    // the recipe counter, go as references: the import maps them onto the target's.
    CDaoUserRecordset* pages = recipeSet(m_recipePages, VRECTEMP_Def);
    if (!pages)
        return;
    // ExportObject lists the recipe before walking it, so the search normally succeeds, and a
    // chosen recipe met first as a reference already has its number by then. A number other than 0
    // makes ExportObject walk the four pages although they were not chosen themselves; with 0 they
    // are treated like other pages met by reference.
    const int index = FindElement('R', id) ? m_current->Index : 0;
    svRECTEMP row;
    if (pages->Read(id, &row) == 0) {
        for (const qint32 page : {row.Page_0, row.Page_1, row.Page_2, row.Page_3})
            ExportObject('P', page, index);
    }
    if (pages->Read(1, &row) == 0) {
        for (const qint32 page : {row.Page_0, row.Page_1, row.Page_2, row.Page_3})
            ExportObject('P', page, 0);
    }
    if (CDaoUserRecordset* rows = recipeSet(m_recipeRows, VRMIBLIST_Def)) {
        for (const auto& r : rowsOf<svRMIBLIST>(rows, 1, true))
            visitPair(r.MibType, r.MibID);
    }
}

// Follows the references in one object's rows, going by its code. The last argument of rowsOf
// tells whether the number names a single record (false) or owns a run of rows (true). Passing 0
// as the index marks what is found as a reference, and ExportObject then decides whether to go
// deeper.
void CExport::walk(int code, long id)
{
    switch (code) {
    case 'X': case 'W': case 'L': case 'd': case 'e': case 'h': case 'o': case 's': case 't':
    case 134: case 139: case 142: case 143: case 'O': case 'V':
        return;  // listed only
    default:
        break;
    }
    // Fetched after the codes that are listed only, so no table is opened for them. Without a
    // recordset the object keeps its entry and nothing below it is visited.
    CDaoUserRecordset* rows = set(code);
    if (!rows)
        return;
    switch (code) {
    case 129:
        // The rows are list entries themselves, so the type is passed on as stored and not
        // narrowed to a signed byte as in visitPair.
        for (const auto& r : rowsOf<svElementList>(rows, id, false))
            ExportObject(r.TargetType, r.TargetID, 0);
        break;
    case 'i':
        for (const auto& r : rowsOf<svIDTAB>(rows, id, false)) {
            // Unused slots need no test here, because ExportObject drops numbers below 1.
            for (int slot = 0; slot < 32; ++slot)
                ExportObject(138, r.id(slot), 0);
        }
        break;
    case 130:
        for (const auto& r : rowsOf<svMibList>(rows, id, true))
            visitPair(r.MibType, r.MibID);
        break;
    case 131:
        for (const auto& r : rowsOf<svFUNCT>(rows, id, true))
            visitFunctions(r.FktParameter);
        break;
    case 'A':
        for (const auto& r : rowsOf<svAMIB>(rows, id, false)) {
            ExportObject('U', r.PVID, 0);
            ExportObject(132, r.MultiplexID, 0);
            ExportObject(131, r.FktID, 0);
            // A limit can be another object instead of a fixed value; its type column gives the
            // code and its text the number.
            visitText(r.OplType, r.Oplaus);
            visitText(r.UplType, r.Uplaus);
        }
        break;
    case 'D':
        for (const auto& r : rowsOf<svDMIB>(rows, id, false)) {
            ExportObject('U', r.PVID, 0);
            ExportObject(132, r.MultiplexID, 0);
            ExportObject(131, r.FktID, 0);
            ExportObject('d', r.Text_0ID, 0);
            ExportObject('d', r.Text_1ID, 0);
        }
        break;
    case 'S':
        for (const auto& r : rowsOf<svSMIB>(rows, id, false)) {
            ExportObject('U', r.PVID, 0);
            ExportObject(132, r.MultiplexID, 0);
            ExportObject(131, r.FktID, 0);
        }
        break;
    case 'C':
        for (const auto& r : rowsOf<svCURVE>(rows, id, false)) {
            ExportObject('A', r.MibID1, 0);
            ExportObject('A', r.MibID2, 0);
        }
        break;
    case 145:
        // Every curve row of the trend: its [CurveID] owns them all.
        for (const auto& r : rowsOf<svHCURVE>(rows, id, true)) {
            ExportObject('C', r.CurveID, 0);
            ExportObject(132, r.MultiplexID, 0);
        }
        break;
    case 'B':
        for (const auto& r : rowsOf<svBMIB>(rows, id, false))
            ExportObject(135, r.ScalID, 0);
        break;
    case 'p':
        for (const auto& r : rowsOf<svPMIB>(rows, id, false))
            ExportObject(135, r.ScalID, 0);
        break;
    case 'H':
        for (const auto& r : rowsOf<svHMIB>(rows, id, false)) {
            ExportObject(135, r.X_ScalID, 0);
            ExportObject(135, r.Y1_ScalID, 0);
            ExportObject(135, r.Y2_ScalID, 0);
            ExportObject(145, r.CurveID, 0);
        }
        break;
    case 'G':
        for (const auto& r : rowsOf<svGMIB>(rows, id, false))
            ExportObject(143, r.DefID, 0);
        break;
    case 'T':
        for (const auto& r : rowsOf<svTMIB>(rows, id, false))
            ExportObject(142, r.DefID, 0);
        break;
    case 'P':
        // The pages named here are listed but not entered unless they were chosen, which keeps one
        // page from pulling in the contents of the pages it links to. The page's own contents are
        // reached through 144.
        for (const auto& r : rowsOf<svFTAST>(rows, id, false)) {
            ExportObject(131, r.FktID, 0);
            ExportObject(136, r.SoftKeyID, 0);
            ExportObject('h', r.HeadlineID, 0);
            ExportObject('P', r.HelpID, 0);
            ExportObject('P', r.BPageID, 0);
            ExportObject(144, r.DDIBID, 0);
            ExportObject(134, r.ColorID, 0);
            ExportObject('i', r.StapagID, 0);
            ExportObject(139, r.StagrafID, 0);
            ExportObject(140, r.StalineID, 0);
            ExportObject(133, r.DarkID, 0);
        }
        break;
    case 'N':
        // Its variable list travels with it: the import copies only what is listed.
        for (const auto& r : rowsOf<svCOLLECTION>(rows, id, false)) {
            ExportObject(130, r.MIBListID, 0);
            visitPair(r.DefaultType, r.DefaultID);
        }
        break;
    case 'R':
        for (const auto& r : rowsOf<svRECIPE>(rows, id, false)) {
            ExportObject(131, r.FktID, 0);
            ExportObject(130, r.MIBListID, 0);
            ExportObject(130, r.RecipeListID, 0);
            ExportObject('U', r.DemandBitPCID, 0);
            ExportObject('D', r.AcknowledgeID, 0);
            ExportObject('S', r.RecipeNameID, 0);
        }
        visitRecipeTables(id);
        break;
    case 'E': case 'F':
        for (const auto& r : rowsOf<svERRORMSG>(rows, id, false)) {
            ExportObject(131, r.FktID, 0);
            // Both message kinds share one row layout but keep their texts under different codes,
            // so the same TextID means another text for 'E' than for 'F'.
            ExportObject(code == 'E' ? 'e' : 's', r.TextID, 0);
            ExportObject(130, r.DDIBID, 0);
            ExportObject(134, r.ColorID, 0);
            ExportObject('P', r.HelpID, 0);
            ExportObject('U', r.PVID, 0);
        }
        break;
    case 'I':
        for (const auto& r : rowsOf<svSYSTEMMSG>(rows, id, false)) {
            ExportObject(131, r.FktID, 0);
            ExportObject('o', r.TextID, 0);
            ExportObject(130, r.DDIBID, 0);
            ExportObject(134, r.ColorID, 0);
            ExportObject('P', r.HelpID, 0);
        }
        break;
    case 'M':
        for (const auto& r : rowsOf<svFASTKEY>(rows, id, false)) {
            ExportObject(131, r.FktID, 0);
            ExportObject('U', r.FKeyID, 0);
            ExportObject('U', r.LedID, 0);
            ExportObject('U', r.LedID2, 0);
        }
        break;
    case 'Z':
        for (const auto& r : rowsOf<svPRINTRECORD>(rows, id, false)) {
            // A record can name another of its own kind, so this follows a chain until it meets a
            // number below 1 or one already listed.
            ExportObject('Z', r.BPageID, 0);
            ExportObject('P', r.HeadPageID, 0);
            ExportObject('P', r.TabPageID, 0);
            ExportObject('P', r.FeetPageID, 0);
            ExportObject('A', r.PagenumMibID, 0);
            ExportObject('D', r.ProtoOnID, 0);
            // CycleTime is the number of an 'A' object only while bit 0x10 is set. Without the bit
            // it must not be followed, or an unrelated object with that number would be listed.
            if (r.State & 0x10)
                ExportObject('A', r.CycleTime, 0);
            ExportObject('D', r.ProtoTrgID, 0);
            ExportObject('D', r.ProtoDatID, 0);
            ExportObject('D', r.ProtoPrID, 0);
            ExportObject('D', r.ProtoDruckID, 0);
            ExportObject('D', r.ProtoDiskID, 0);
            ExportObject('S', r.FileNameID, 0);
        }
        break;
    case 'U':
        for (const auto& r : rowsOf<svPC>(rows, id, false)) {
            ExportObject('V', r.DriverID, 0);
            ExportObject(146, r.StationID, 0);
        }
        break;
    case 146: {
        svSTATION station;
        rows->Read_ID(id, &station);  // listed; nothing further to walk
        break;
    }
    case 132:
        for (const auto& r : rowsOf<svMULTIPLEX>(rows, id, false)) {
            visitPair(r.MibType, r.MibID);
            // MuxTabID refers to one of two tables, and State tells which. The same number may
            // exist in both, so the code has to be chosen before the visit.
            ExportObject(r.State == 1 ? 'N' : 130, r.MuxTabID, 0);
        }
        break;
    case 133:
        // The import copies a condition's colour only when it is listed.
        for (const auto& r : rowsOf<svCondition>(rows, id, true)) {
            visitPair(r.MibType, r.MibID);
            visitText(r.MibType1, r.Mib1.toString());
            visitText(r.MibType2, r.Mib2.toString());
            ExportObject(134, r.ColorID, 0);
        }
        break;
    case 135:
        // The owner's rows, one per axis: a trend names the same owner for all three.
        for (const auto& r : rowsOf<svSCAL>(rows, id, true)) {
            visitText(r.ScalOplType, r.ScalOpl);
            visitText(r.ScalUplType, r.ScalUpl);
        }
        break;
    case 136:
        for (const auto& r : rowsOf<svSOFTKEY>(rows, id, false))
            ExportObject(131, r.FktID, 0);
        break;
    case 138:
        for (const auto& r : rowsOf<svSTAPAG>(rows, id, true))
            ExportObject(134, r.ColorID, 0);
        break;
    case 140:
        for (const auto& r : rowsOf<svSTALINE>(rows, id, true))
            ExportObject(134, r.ColorID, 0);
        break;
    case 141:
        for (const auto& r : rowsOf<svFIELD>(rows, id, false)) {
            visitPair(r.MibType, r.MibID);
            // SymLstID has no code of its own; Display decides which kind of list it names. With
            // Display 9 and SymLstID 4, 'B' 4 is listed and its walk goes on to 135. For a Display
            // not named here list stays 0 and SymLstID is not followed.
            int list = 0;
            switch (r.Display) {
            case 7: case 14: case 15: list = 'T'; break;
            case 8: case 11: case 16: list = 'G'; break;
            case 9: list = 'B'; break;
            case 10: list = 'H'; break;
            case 12: list = 'p'; break;
            default: break;
            }
            if (list)
                ExportObject(list, r.SymLstID, 0);
            ExportObject('P', r.HelpID, 0);
        }
        break;
    case 144:
        for (const auto& r : rowsOf<svDDIB>(rows, id, true)) {
            ExportObject(131, r.FktID, 0);
            ExportObject(141, r.FieldID, 0);
            ExportObject(132, r.MultiplexID, 0);
            ExportObject(133, r.DarkID, 0);
            ExportObject(134, r.ColorID, 0);
            ExportObject(133, r.ConditionID, 0);
        }
        break;
    default:
        break;
    }
}

// Exports the members of a group in selection order. Without a document the selection is used as
// it already stands. The result is 0 in every case, also for an empty selection.
int CExport::ExportElementList(long groupId)
{
    if (m_doc)
        m_doc->CollectGroupMembers(groupId, &m_selection);
    // Cleared after collecting and before the first ExportObject, which looks up selection numbers
    // while it walks.
    m_selected.clear();
    m_selectedIndexed = 0;
    const std::unique_ptr<ProgressSink> progress = startProgress(TextExporting, m_selection.GetSize());
    for (int i = 0; i < m_selection.GetSize(); ++i) {
        progress->StepIt();
        const svMibList member = *m_selection.GetAt(i);
        ExportObject(member.MibType, member.MibID, member.Index);
    }
    return 0;
}

// Copies the entries in order, repeats included, into the array type that the writer takes; the
// list itself is left unchanged. Without a database the path is empty.
QByteArray CExport::Serialize() const
{
    CElementListArray copy;
    for (int i = 0; i < m_list->GetSize(); ++i)
        copy.SetAtGrow(i, m_list->GetAt(i));
    return WriteTransferList(m_db ? m_db->path() : QString(), copy);
}

void CExport::CopyToClipboard(const QString& format, CStructArray* list)
{
    // A list passed here stays in use for later calls as well. Its index starts over because the
    // stored positions belong to the former list.
    if (list) {
        m_list = list;
        m_listed.clear();
        m_indexed = 0;
    }
    CElementListArray copy;
    for (int i = 0; i < m_list->GetSize(); ++i)
        copy.SetAtGrow(i, m_list->GetAt(i));
    PutTransferListOnClipboard(format, m_db ? m_db->path() : QString(), copy);
}
