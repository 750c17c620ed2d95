// The paste of a list-form object: the entry, the walk over the elements and the main
// objects (messages, lists, variables, pages, print records, PLC variables, keys).
#include "CClipboardData.h"
#include "ClipDrawObjectFactory.h"
#include "CDaoUserRecordset.h"
#include "ClipRecordTables.h"
#include "ClipboardDocument.h"
#include "ClipboardTexts.h"
#include "Database.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MultiplexState.h"
#include "OutText.h"
#include "PasteMemory.h"
#include "PastedPlcVariables.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QHash>

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// Longest value the paste memory reads back (254-character buffer) less "<id>|".
constexpr int MaxSourceLength = 253 - 12;

struct FieldKind {
    const char* field;
    int kind;
};
struct OwnedRows {
    const TableDefinition* table;
    const char* keyField;
};

// What the paste does with the fields of a main object's record.
struct MainSpec {
    std::vector<const char*> newIds;
    std::vector<FieldKind> remembered;
    std::vector<OwnedRows> deletedFirst;
};

qint32* longField(const TableDefinition& def, void* record, const char* name)
{
    // The specs name a few fields of a few tables, for every pasted row: their places are
    // looked up once.
    static thread_local QHash<std::pair<const TableDefinition*, const char*>, int> places;
    const auto key = std::make_pair(&def, name);
    auto it = places.constFind(key);
    if (it == places.constEnd())
        it = places.insert(key, def.indexOf(QString::fromLatin1(name)));
    const int i = *it;
    if (i < 0 || def.field(i).member != MemberKind::Int32)
        return nullptr;
    return static_cast<qint32*>(def.field(i).address(record));
}

const MainSpec& mainSpec(int code)
{
    static const MainSpec messages{{"FktID", "ColorID", "DDIBID", "TextID"},
                                   {{"HelpID", 8}, {"PVID", 27}},
                                   {{&VFUNCT_Def, "FktID"}, {&VMIBLIST_Def, "DDIBID"}}};
    // A system message's colour group comes along with it, as an error message's does.
    static const MainSpec system{{"DDIBID", "FktID", "TextID", "ColorID"},
                                 {{"HelpID", 8}},
                                 {{&VFUNCT_Def, "FktID"}, {&VMIBLIST_Def, "DDIBID"}}};
    static const MainSpec textLists{
        {"DefID", "IndexID"}, {}, {{&VTMIBTAB_Def, "IndexID"}, {&VTMIB_TEXT_Def, "IndexID"}}};
    static const MainSpec graphicLists{{"DefID", "IndexID"}, {}, {{&VGMIBTAB_Def, "IndexID"}}};
    // Scale rows are the object's own: pasted again, they replace the rows there.
    static const MainSpec scaled{{"ScalID"}, {}, {{&VSCAL_Def, "ScalID"}}};
    static const MainSpec trends{{"CurveID", "SetValueGraphicID", "X_ScalID", "Y1_ScalID", "Y2_ScalID"},
                                 {},
                                 {{&VHCURVE_Def, "CurveID"},
                                  {&VSCAL_Def, "X_ScalID"},
                                  {&VSCAL_Def, "Y1_ScalID"},
                                  {&VSCAL_Def, "Y2_ScalID"}}};
    static const MainSpec pages{
        {"ColorID", "DDIBID", "FktID", "SoftKeyID", "StagrafID", "StalineID", "StapagID", "HeadlineID"},
        {{"BPageID", 6}, {"HelpID", 8}},
        {{&VDDIB_Def, "DDIBID"}, {&VSTAGRAF_Def, "StagrafID"}, {&VSTALINE_Def, "StalineID"}, {&VFUNCT_Def, "FktID"}}};
    static const MainSpec prints{{"PagenumMibID", "ProtoDatID", "ProtoDiskID", "ProtoDruckID", "ProtoOnID",
                                  "ProtoPrID", "ProtoTrgID", "TabPageID"},
                                 {{"BPageID", 11}, {"HeadPageID", 5}, {"FeetPageID", 5}},
                                 {}};
    // A variable's unnamed multiplex list and its index operand hang under its own id.
    static const MainSpec digitals{{"FktID", "MultiplexID", "Text_0ID", "Text_1ID"},
                                   {{"PVID", 27}},
                                   {{&VFUNCT_Def, "FktID"}, {&VMIBLIST_Def, "CommonID"}}};
    static const MainSpec variables{
        {"FktID", "MultiplexID"}, {{"PVID", 27}}, {{&VFUNCT_Def, "FktID"}, {&VMIBLIST_Def, "CommonID"}}};
    static const MainSpec curves{
        {}, {{"MibID1", 23}, {"MibID2", 23}, {"PV1ID", 27}, {"PV1QID", 27}, {"PV2ID", 27}, {"PV2QID", 27}}, {}};
    static const MainSpec collections{{"MIBListID"}, {}, {{&VMIBLIST_Def, "MIBListID"}}};
    static const MainSpec none{{}, {}, {}};
    switch (code) {
    case 2: case 3: return messages;
    case 4: return system;
    case 13: case 14: case 126: return textLists;
    case 15: case 16: case 124: return graphicLists;
    case 17: case 18: return scaled;
    case 19: return trends;
    case 5: case 6: case 8: case 9: return pages;
    case 10: case 11: return prints;
    case 20: case 22: return digitals;
    case 23: case 25: return variables;
    case 24: return curves;
    case 26: return collections;
    default: return none;
    }
}

bool sameElement(const sClipElement& a, const sClipElement& b)
{
    return a.origin == b.origin && a.code == b.code && a.values == b.values && a.lengths == b.lengths;
}

// The fields a paste maps in an analog variable decoded from one element.
bool sameIds(const svAMIB& a, const svAMIB& b)
{
    return a.CommonID == b.CommonID && a.FktID == b.FktID && a.MultiplexID == b.MultiplexID && a.PVID == b.PVID
           && a.Oplaus == b.Oplaus && a.Uplaus == b.Uplaus;
}

// Every field of two rows of the definition the same, as a write would store them; a field
// of a kind not compared here counts as different.
bool sameRow(const TableDefinition& def, const void* a, const void* b)
{
    void* x = const_cast<void*>(a);
    void* y = const_cast<void*>(b);
    for (int i = 0; i < def.fieldCount(); ++i) {
        const sVFieldDef& f = def.field(i);
        const void* p = f.address(x);
        const void* q = f.address(y);
        bool same = false;
        switch (f.member) {
        case MemberKind::Int32: same = *static_cast<const qint32*>(p) == *static_cast<const qint32*>(q); break;
        case MemberKind::Int16: same = *static_cast<const qint16*>(p) == *static_cast<const qint16*>(q); break;
        case MemberKind::UInt8: same = *static_cast<const quint8*>(p) == *static_cast<const quint8*>(q); break;
        case MemberKind::Bool: same = *static_cast<const bool*>(p) == *static_cast<const bool*>(q); break;
        case MemberKind::String: same = *static_cast<const QString*>(p) == *static_cast<const QString*>(q); break;
        default: break;
        }
        if (!same)
            return false;
    }
    return true;
}

bool isVariable(int code) { return code == 20 || code == 22 || code == 23 || code == 25; }
bool isMessage(int code) { return code >= 2 && code <= 4; }

// The source string becomes part of Project.ini values: a line break in it would add
// keys or sections, and a longer one would not read back whole.
bool usableSource(const QString& source)
{
    if (source.size() > MaxSourceLength)
        return false;
    for (QChar c : source)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// True when an object of the table other than self names key in the field: the rows under
// it are then shared, no object's own.
template <class Row>
bool namedByAnother(CDaoUserRecordset& objects, const char* field, qint32 key, qint32 self)
{
    Row other;
    const QString name = QString::fromLatin1(field);
    for (int rc = objects.Find(name, long(key), &other, true); rc == 0; rc = objects.FindNext(&other)) {
        if (other.CommonID != self)
            return true;
    }
    return false;
}

// Soft-deletes the rows under key in the table; a key of 0 or below names none.
bool removeUnder(ClipboardDocument& document, const TableDefinition& def, qint32 key)
{
    CDaoUserRecordset* rows = key > 0 ? document.tableSet(def) : nullptr;
    return key <= 0 || (rows && rows->Del(key, 0, false) >= 0);
}

// Appends the rows under key in the table; false on a database error.
template <class Child>
bool readUnder(ClipboardDocument& document, const TableDefinition& def, qint32 key, std::vector<Child>& rows)
{
    if (key <= 0)
        return true;
    CDaoUserRecordset* set = document.tableSet(def);
    if (!set)
        return false;
    Child row;
    int rc = set->Read(key, &row);
    for (; rc == 0; rc = set->Read(-1, &row))
        rows.push_back(row);
    return rc >= 0;
}

// A multiplex record with the unnamed list under it; a named collection stays.
bool removeMultiplex(ClipboardDocument& document, qint32 id)
{
    if (id <= 0)
        return true;
    CDaoUserRecordset* multiplexes = document.tableSet(VMULTIPLEX_Def);
    if (!multiplexes)
        return false;
    svMULTIPLEX multiplex;
    const int rc = multiplexes->Read(id, &multiplex);
    if (rc < 0)
        return false;
    const bool ownList = rc == 0 && multiplex.State != multiplexstate::Collection;
    if (ownList && !removeUnder(document, VMIBLIST_Def, multiplex.MuxTabID))
        return false;
    return removeUnder(document, VMULTIPLEX_Def, id);
}

// A page pasted over a page there takes away the rows the old one held under keys of its
// own that the pasted rows do not write over in place, as the page's delete takes them:
// its display items with their functions, fields and multiplex records, its text keys with
// the static texts of every language, its soft keys with their functions and its headline
// text. Otherwise they stay behind, reached by nothing (they hang under ids the paste gives
// anew), or a second set of soft keys joins the first. The pasted page brings its own.
// Colour and condition groups stay for Tidy up, as after a delete.
bool removeReplacedPageRows(ClipboardDocument& document, CDaoUserRecordset& pages, const svFTAST& old)
{
    auto ownKey = [&](const char* field, qint32 key) {
        return key > 0 && !namedByAnother<svFTAST>(pages, field, key, old.CommonID);
    };
    if (ownKey("DDIBID", old.DDIBID)) {
        std::vector<svDDIB> items;
        if (!readUnder(document, VDDIB_Def, old.DDIBID, items))
            return false;
        for (const svDDIB& item : items) {
            if (!removeUnder(document, VFUNCT_Def, item.FktID) || !removeUnder(document, VFIELD_Def, item.FieldID)
                || !removeMultiplex(document, item.MultiplexID))
                return false;
        }
        if (!removeUnder(document, VDDIB_Def, old.DDIBID))
            return false;
    }
    if (ownKey("StapagID", old.StapagID)) {
        std::vector<svIDTAB> keys;
        if (!readUnder(document, VIDTAB_Def, old.StapagID, keys))
            return false;
        for (const svIDTAB& key : keys) {
            for (int slot = 0; slot < 32; ++slot) {
                if (!removeUnder(document, VSTAPAG_Def, key.id(slot)))
                    return false;
            }
        }
        if (!removeUnder(document, VIDTAB_Def, old.StapagID))
            return false;
    }
    if (ownKey("SoftKeyID", old.SoftKeyID)) {
        std::vector<svSOFTKEY> keys;
        if (!readUnder(document, VSOFTKEY_Def, old.SoftKeyID, keys))
            return false;
        for (const svSOFTKEY& key : keys) {
            if (!removeUnder(document, VFUNCT_Def, key.FktID))
                return false;
        }
        if (!removeUnder(document, VSOFTKEY_Def, old.SoftKeyID))
            return false;
    }
    return !ownKey("HeadlineID", old.HeadlineID) || removeUnder(document, VHEADLINE_TEXT_Def, old.HeadlineID);
}

// The text table of a message kind; null for the other kinds.
const TableDefinition* messageTextTable(int kind)
{
    switch (kind) {
    case 2: return &VERRORMSG_TEXT_Def;
    case 3: return &VSTATUSMSG_TEXT_Def;
    case 4: return &VSYSTEMMSG_TEXT_Def;
    default: return nullptr;
    }
}

// An object pasted over the one there takes away what the old one held under keys of its
// own, read from the old row: the rows its kind replaces first where the pasted row names them
// under another id, and what hangs under those rows in turn (a text list entry's text, a
// trend curve's multiplex record, a message's text, a page's rows above). Otherwise they
// stay behind, reached by nothing. A key another object of the table names as well is no
// object's own and stays.
template <class Row>
bool removeReplacedRows(ClipboardDocument& document, CDaoUserRecordset& objects, int kind, const MainSpec& spec,
                        Row old, Row pasted)
{
    auto ownKey = [&](const char* field, qint32 key) {
        return key > 0 && !namedByAnother<Row>(objects, field, key, old.CommonID);
    };
    if constexpr (std::is_same_v<Row, svFTAST>) {
        if (!removeReplacedPageRows(document, objects, old))
            return false;
    } else if constexpr (std::is_same_v<Row, svTMIB>) {
        std::vector<svTMIBTAB> entries;
        if (ownKey("IndexID", old.IndexID) && !readUnder(document, VTMIBTAB_Def, old.IndexID, entries))
            return false;
        for (const svTMIBTAB& entry : entries) {
            if (!removeUnder(document, VTMIB_TEXT_Def, entry.IndexID))
                return false;
        }
    } else if constexpr (std::is_same_v<Row, svHMIB>) {
        std::vector<svHCURVE> curves;
        if (ownKey("CurveID", old.CurveID) && !readUnder(document, VHCURVE_Def, old.CurveID, curves))
            return false;
        for (const svHCURVE& curve : curves) {
            if (!removeMultiplex(document, curve.MultiplexID))
                return false;
        }
    }
    if constexpr (requires { old.TextID; }) {
        const TableDefinition* texts = messageTextTable(kind);
        if (texts && old.TextID != pasted.TextID && ownKey("TextID", old.TextID)
            && !removeUnder(document, *texts, old.TextID))
            return false;
    }
    const TableDefinition& def = *ClipTableDefinition(kind);
    for (const OwnedRows& owned : spec.deletedFirst) {
        const qint32* oldKey = longField(def, &old, owned.keyField);
        const qint32* newKey = longField(def, &pasted, owned.keyField);
        if (!oldKey || (newKey && *newKey == *oldKey) || !ownKey(owned.keyField, *oldKey))
            continue;
        if (!removeUnder(document, *owned.table, *oldKey))
            return false;
    }
    return true;
}

}  // namespace

int CClipboardData::PasteIntoList(ClipboardDocument* document)
{
    m_newIds = 1;
    return pasteRecords(document, nullptr);
}

int CClipboardData::pasteRecords(ClipboardDocument* document, const std::function<void()>& beforeInsert)
{
    Reset();
    m_pastedRows.clear();
    m_document = document;
    m_firstKind = 0;
    m_firstId = 0;
    m_writeFailed = false;
    m_ownKeys = PastedKeys();
    const bool known = m_sharedSettings && m_sharedSettings->known;
    if (known) {
        m_options = m_sharedSettings->options;
        m_nameAffix = m_sharedSettings->affix;
    } else {
        readPasteOptions();
    }
    PrepareTargetFlags();
    if (!document || !document->database()) {
        m_elements.clear();
        return -1;
    }
    if (!usableSource(m_sourceProject)) {
        outtext_clip(loadText(TextPasteSourceRefused), OutError);
        m_elements.clear();
        return -1;
    }
    if (known) {
        m_defaultDriver = m_sharedSettings->driver;
        m_defaultStation = m_sharedSettings->station;
    } else {
        FindDefaultDriver();
        if (m_sharedSettings)
            *m_sharedSettings = {true, m_options, m_nameAffix, m_defaultDriver, m_defaultStation};
    }
    if (beforeInsert)
        beforeInsert();

    std::unique_ptr<PasteMemory> own;
    m_memory = m_sharedMemory;
    if (!m_memory) {
        own = std::make_unique<PasteMemory>(document->projectFolder());
        m_memory = own.get();
    }
    const std::size_t mark = m_memory->mark();
    const std::size_t plcMark = m_sharedPlc ? m_sharedPlc->mark() : 0;
    std::optional<dao::Transaction> tx;
    if (m_ownSavepoint)
        tx.emplace(*document->database());
    if (tx && !tx->isActive()) {
        failed(m_objectType, QString());
    } else {
        InsertClipboardRecords();
    }
    int rc = 0;
    if (m_writeFailed || (tx && !tx->commit())) {
        if (tx)
            tx->rollback();
        m_memory->rollback(mark);
        if (m_sharedPlc)
            m_sharedPlc->rollback(plcMark);
        m_pastedRows.clear();
        m_firstKind = 0;
        m_firstId = 0;
        rc = -1;
    }
    if (own)
        own->commit();
    m_memory = nullptr;
    return rc;
}

CDrawObj* CClipboardData::PasteIntoView(ClipboardDocument* document, ClipDrawObjectFactory& factory)
{
    if (m_form != 1 || m_elements.empty() || !document) {
        m_elements.clear();
        return nullptr;
    }
    const sClipElement first = m_elements.front();
    // A static text has no rows of its own until its page is stored.
    if (first.code == 133) {
        svSTAPAG text;
        svColor colour;
        const bool ok = DecodeRecord('D', &text, first) == 0
                        && (m_elements.size() < 2 || m_elements[1].code != 121
                            || DecodeRecord('D', &colour, m_elements[1]) == 0);
        m_elements.clear();
        return ok ? factory.makeText(text, colour) : nullptr;
    }
    qint32 parentKey = 0;
    bool known = true;
    switch (first.code) {
    case 119: { svDDIB row; known = DecodeRecord('D', &row, first) == 0; parentKey = row.ParentID; break; }
    case 117: { svSTAGRAF row; known = DecodeRecord('D', &row, first) == 0; parentKey = row.ParentID; break; }
    case 122: { svSTALINE row; known = DecodeRecord('D', &row, first) == 0; parentKey = row.ParentID; break; }
    default: known = false; break;
    }
    if (!known) {
        m_elements.clear();
        return nullptr;
    }
    // Within the project the objects a field refers to stay shared.
    const int rc = pasteRecords(document, [this, document] {
        m_newIds = m_sourceProject == SourceProjectString(*document) ? 0 : 1;
    });
    if (rc < 0)
        return nullptr;
    MapNewId(parentKey);
    switch (first.code) {
    case 119: return factory.makeField(parentKey);
    case 117: return factory.makeBitmap(parentKey);
    default: return factory.makeShape(parentKey);
    }
}

bool CClipboardData::failed(int kind, const QString& name)
{
    if (m_writeFailed)
        return false;
    m_writeFailed = true;
    QString label = name;
    if (kind != 0) {
        QString kindName;
        m_codec.GetKindName(kind, kindName);
        label = name.isEmpty() ? kindName : kindName + QStringLiteral(": ") + name;
    }
    outtext_clip(formatMessage(loadText(TextPasteWriteFailed), {label}), OutError);
    return false;
}

void CClipboardData::InsertClipboardRecords()
{
    m_idPairs.clear();
    m_pairIndex.clear();
    m_rememberedIds.clear();
    m_ownAnalog.clear();
    m_messageFirst = m_variableFirst = m_collectionFirst = false;
    m_conditions.clear();
    m_pages.clear();
    m_dynamicFields.clear();
    if (!m_defaultDriver)
        m_defaultDriver = std::make_shared<svDRIVER>();

    bool runConditions = true;
    for (int i = 0; i < int(m_elements.size()); ++i) {
        if (m_singleObject == 1)
            m_newIds = i == 0 ? 1 : 0;
        const bool goOn = insertElement(i, runConditions);
        PumpPendingMessagesThrottled();
        if (!goOn || m_writeFailed)
            break;
    }
    m_elements.clear();
    if (runConditions && !m_writeFailed && !m_conditions.empty())
        writeConditions();
    m_conditions.clear();
    m_pages.clear();
    m_dynamicFields.clear();
}

bool CClipboardData::insertElement(int index, bool& runConditions)
{
    const sClipElement& element = m_elements[std::size_t(index)];
    const int code = element.code;
    bool stop = false;
    bool ok = true;
    if (index == 0) {
        m_messageFirst = isMessage(code);
        m_variableFirst = isVariable(code);
        m_collectionFirst = code == 26;
    }
    switch (code) {
    case 2: ok = pasteMain<svERRORMSG>(index, element, code, stop); break;
    case 3: ok = pasteMain<svSTATUSMSG>(index, element, code, stop); break;
    case 4: ok = pasteMain<svSYSTEMMSG>(index, element, code, stop); break;
    case 5: case 6: case 8: case 9: ok = pasteMain<svFTAST>(index, element, code, stop); break;
    case 10: case 11: ok = pasteMain<svPRINTRECORD>(index, element, code, stop); break;
    case 13: case 14: case 126: ok = pasteMain<svTMIB>(index, element, code, stop); break;
    case 15: case 16: case 124: ok = pasteMain<svGMIB>(index, element, code, stop); break;
    case 17: ok = pasteMain<svBMIB>(index, element, code, stop); break;
    case 18: ok = pasteMain<svPMIB>(index, element, code, stop); break;
    case 19: ok = pasteMain<svHMIB>(index, element, code, stop); break;
    case 20: case 22: ok = pasteMain<svDMIB>(index, element, code, stop); break;
    case 23: ok = pasteMain<svAMIB>(index, element, code, stop); break;
    case 24: ok = pasteMain<svCURVE>(index, element, code, stop); break;
    case 25: ok = pasteMain<svSMIB>(index, element, code, stop); break;
    case 26: ok = pasteMain<svCOLLECTION>(index, element, code, stop); break;
    case 57: ok = pasteMain<svGROUP>(index, element, code, stop); break;
    case 27: ok = pastePlcVariable(index, element, stop); break;
    case 55:
        ok = pasteFastKey(element, stop);
        if (stop)
            runConditions = false;
        break;
    default:
        if (code >= 117 && code <= 206) {
            ok = pasteDependent(element, stop);
            if (stop)
                runConditions = false;
        }
        break;
    }
    return ok && !stop;
}

template <class Row>
bool CClipboardData::pasteMain(int index, const sClipElement& element, int kind, bool& stop)
{
    if (m_newIds == 0)
        return true;
    const MainSpec& spec = mainSpec(kind);
    const TableDefinition& def = *ClipTableDefinition(kind);
    constexpr bool counted = requires(Row r) { r.UseCount; };
    Row row;
    if (DecodeRecord(element.origin, &row, element) != 0)
        return failed(kind, QString());
    MapRememberedId(qint16(kind), row.CommonID, 0);
    // The unique name is made only where it is kept: a row that is there already keeps
    // its own name, and most rows a large paste writes are such references.
    bool named = false;
    auto pastedName = [&]() -> const QString& {
        if (!named) {
            MakePastedName(row.Name, qint16(kind), 0);
            named = true;
        }
        return row.Name;
    };
    if (isVariable(kind) && m_singleObject == 1)
        m_lastName = pastedName();
    CDaoUserRecordset* set = m_document->tableSet(def);
    if (!set)
        return failed(kind, pastedName());

    auto mapReferences = [&] {
        for (const char* f : spec.newIds) {
            // A page's condition group stays shared unless every id is new.
            if (qint32* v = longField(def, &row, f))
                MapNewId(*v);
        }
        if constexpr (std::is_same_v<Row, svFTAST>) {
            if (m_newIds == 1)
                MapNewId(row.DarkID);
        }
        for (const FieldKind& r : spec.remembered) {
            if (qint32* v = longField(def, &row, r.field)) {
                // A variable's copy under a new name refers to a new PLC variable.
                if (std::string_view(r.field) == "PVID" && m_variableFirst && m_singleObject == 1)
                    m_newIds = 1;
                MapRememberedId(qint16(r.kind), *v, 0);
            }
        }
        if constexpr (std::is_same_v<Row, svAMIB>) {
            if (row.Oplaus.startsWith(u'A'))
                mapLetterText(row.Oplaus, 23);
            if (row.Uplaus.startsWith(u'A'))
                mapLetterText(row.Uplaus, 23);
        }
        if constexpr (std::is_same_v<Row, svHMIB>) {
            if (row.TimeSliceType == 'A')
                mapLetterText(row.TimeSlice, 23);
        }
        if constexpr (std::is_same_v<Row, svCOLLECTION>)
            MapRememberedId(0, row.DefaultID, char(row.DefaultType));
    };
    bool replaced = false;
    // The row there that this one replaces, as it stood.
    std::optional<Row> replacedRow;
    bool keptOwnParts = false;
    qint16 oldUseCount = 0;
    // The analog row this paste wrote that a reference to it would write again unchanged.
    std::shared_ptr<const svAMIB> unchanged;
    // 0 none, 1 exists; -1 failure.
    auto takeExisting = [&]() -> int {
        Row existing;
        int rc = 1;
        bool looked = rowAbsent(def, row.CommonID);
        if constexpr (std::is_same_v<Row, svAMIB>) {
            // A row this paste wrote stands as it wrote it: only its place is looked up.
            const PastedAnalogRows& analog = m_sharedAnalog ? *m_sharedAnalog : m_ownAnalog;
            const auto it = looked ? analog.constEnd() : analog.constFind(row.CommonID);
            if (it != analog.constEnd()) {
                existing = *it->row;
                // A reference keeps the row's name, count, functions, multiplex and limits:
                // when the rest is the same, writing it again would change nothing.
                if (index != 0) {
                    Row again = row;
                    again.Name = existing.Name;
                    again.UseCount = existing.UseCount;
                    again.FktID = existing.FktID;
                    again.MultiplexID = existing.MultiplexID;
                    again.OplType = existing.OplType;
                    again.Oplaus = existing.Oplaus;
                    again.UplType = existing.UplType;
                    again.Uplaus = existing.Uplaus;
                    if (sameRow(def, &again, &existing))
                        unchanged = it->row;
                }
                rc = unchanged ? 0 : set->ReadKnown(row.CommonID, &existing);
                looked = true;
            }
        }
        if (!looked)
            rc = set->Read(row.CommonID, &existing);
        if (rc < 0)
            return -1;
        if constexpr (counted)
            row.UseCount = qint16(index == 0 ? 0 : 1);
        if (rc != 0)
            return 0;
        replaced = true;
        replacedRow = existing;
        row.Name = existing.Name;
        named = true;
        if constexpr (requires(Row r) { r.FktID; r.MultiplexID; }) {
            // A variable pasted for a reference comes without its functions and multiplex
            // (and an analog one without its limits): the row there keeps its own. One that
            // a field or a trend shows comes with its function rows, which replace the old.
            if (isVariable(kind) && index != 0 && row.FktID <= 0 && row.MultiplexID <= 0) {
                row.FktID = existing.FktID;
                row.MultiplexID = existing.MultiplexID;
                keptOwnParts = true;
                if constexpr (std::is_same_v<Row, svAMIB>) {
                    row.OplType = existing.OplType;
                    row.Oplaus = existing.Oplaus;
                    row.UplType = existing.UplType;
                    row.Uplaus = existing.Uplaus;
                }
            }
        }
        if constexpr (counted) {
            oldUseCount = existing.UseCount;
            row.UseCount = std::is_same_v<Row, svAMIB> ? existing.UseCount : qint16(existing.UseCount + 1);
        }
        return 1;
    };

    if constexpr (std::is_same_v<Row, svFTAST>) {
        row.MenuKey = 0;
        Row existing;
        const int rc = set->Read(row.CommonID, &existing);
        if (rc < 0)
            return failed(kind, pastedName());
        // A page something only names travels without its contents; the page that is there
        // keeps its own rather than being emptied by it.
        const bool onlyNamed = index != 0 && row.FktID <= 0 && row.SoftKeyID <= 0 && row.HeadlineID <= 0
                               && row.HelpID <= 0 && row.BPageID <= 0 && row.DDIBID <= 0 && row.ColorID <= 0
                               && row.StapagID <= 0 && row.StagrafID <= 0 && row.StalineID <= 0
                               && row.DarkID <= 0 && row.Lines == 0;
        if (rc == 0 && (row.Comment == QLatin1String("_placeholder_") || onlyNamed)) {
            // Only a reference target: the page that is there is used once more.
            m_pastedRows.push_back({&def, existing.CommonID, true, existing.UseCount, nullptr, existing.UseCount + 1});
            existing.UseCount = qint16(existing.UseCount + 1);
            pastedKeys().wrote(def, existing.CommonID);
            return set->Write(existing.CommonID, &existing) == 0 ? true : failed(kind, existing.Name);
        }
        if (takeExisting() < 0)
            return failed(kind, pastedName());
        if (!CheckPasteTarget(qint16(kind), row.CommonID, index)) {
            stop = true;
            return true;
        }
        mapReferences();
    } else {
        const bool referencesFirst = isMessage(kind) || kind == 26;
        if (referencesFirst)
            mapReferences();
        if (!CheckPasteTarget(qint16(kind), row.CommonID, index)) {
            stop = true;
            return true;
        }
        if (!referencesFirst)
            mapReferences();
        if constexpr (std::is_same_v<Row, svAMIB>) {
            // Written by this paste from the same element with the same ids: writing it
            // again would change nothing. A function group would lose its rows, so only
            // a row without one.
            const PastedAnalogRows& analog = m_sharedAnalog ? *m_sharedAnalog : m_ownAnalog;
            const auto it = analog.constFind(row.CommonID);
            if (it != analog.constEnd() && !m_writeFailed && row.FktID <= 0 && sameElement(it->element, element)
                && sameIds(*it->row, row)) {
                m_pastedRows.push_back({&def, row.CommonID, true, it->row->UseCount, it->row, it->row->UseCount});
                ReportPasted(it->row->Name, qint16(kind));
                return true;
            }
        }
        if (takeExisting() < 0)
            return failed(kind, pastedName());
    }
    pastedName();
    if (m_writeFailed)
        return false;
    if constexpr (std::is_same_v<Row, svAMIB>) {
        if (unchanged && keptOwnParts && sameRow(def, &row, unchanged.get())) {
            // As the write would leave it: the row stands as written, from this element.
            pastedKeys().wrote(def, row.CommonID);
            (m_sharedAnalog ? *m_sharedAnalog : m_ownAnalog).insert(row.CommonID, {element, unchanged});
            m_pastedRows.push_back({&def, row.CommonID, true, oldUseCount, unchanged, row.UseCount});
            ReportPasted(row.Name, qint16(kind));
            return true;
        }
        // Not taken after all: the write edits the row by its place.
        if (unchanged) {
            svAMIB stands = *unchanged;
            if (set->ReadKnown(row.CommonID, &stands) != 0)
                return failed(kind, row.Name);
        }
    }
    if (replacedRow && !keptOwnParts && !removeReplacedRows(*m_document, *set, kind, spec, *replacedRow, row))
        return failed(kind, row.Name);
    for (const OwnedRows& owned : keptOwnParts ? std::span<const OwnedRows>() : spec.deletedFirst) {
        const qint32* key = longField(def, &row, owned.keyField);
        // A key no row holds yet has nothing to take away.
        CDaoUserRecordset* rows =
            key && *key > 0 && !rowAbsent(*owned.table, *key, true) ? m_document->tableSet(*owned.table) : nullptr;
        if (rows && rows->Del(*key, 0, false) < 0)
            return failed(kind, row.Name);
    }
    pastedKeys().wrote(def, row.CommonID);
    if (set->Write(row.CommonID, &row) != 0)
        return failed(kind, row.Name);
    std::shared_ptr<const void> written;
    if constexpr (std::is_same_v<Row, svAMIB>) {
        auto kept = std::make_shared<const Row>(row);
        (m_sharedAnalog ? *m_sharedAnalog : m_ownAnalog).insert(row.CommonID, {element, kept});
        written = std::move(kept);
    } else if constexpr (std::is_same_v<Row, svDMIB> || std::is_same_v<Row, svSMIB> || std::is_same_v<Row, svCURVE>
                         || std::is_same_v<Row, svCOLLECTION>) {
        written = std::make_shared<const Row>(row);
    }
    int storedCount = -1;
    if constexpr (counted)
        storedCount = row.UseCount;
    m_pastedRows.push_back({&def, row.CommonID, replaced, oldUseCount, std::move(written), storedCount});
    ReportPasted(row.Name, qint16(kind));
    if constexpr (std::is_same_v<Row, svFTAST>)
        m_pages.push_back(row);
    return true;
}

bool CClipboardData::pastePlcVariable(int index, const sClipElement& element, bool& stop)
{
    if (m_newIds != 1 && !m_variableFirst)
        return true;
    const bool ownCopy = m_variableFirst && m_singleObject == 1;
    if (ownCopy)
        m_newIds = 1;
    m_variableFirst = false;
    // Most objects of a large paste bring a PLC variable the paste wrote already: its id is
    // all they need of the record the payload's read kept.
    svPC row;
    const svPC* kept = keptRecord<svPC>(element);
    if (!kept && DecodeRecord(element.origin, &row, element) != 0)
        return failed(27, QString());
    qint32 id = kept ? kept->CommonID : row.CommonID;
    MapRememberedId(27, id, 0);
    if (!CheckPasteTarget(27, id, index)) {
        stop = true;
        return true;
    }
    // Written by an earlier object of this paste from the same record: only its use
    // count rises, and the recount after the paste stores the count.
    if (PastedPlcVariables::Row* written = m_sharedPlc ? m_sharedPlc->find(id, element) : nullptr) {
        if (m_writeFailed)
            return failed(27, written->name);
        m_pastedRows.push_back({&VPC_Def, id, true, written->useCount, nullptr, written->storedCount});
        m_sharedPlc->raise(id);
        ReportPasted(written->name, 27);
        return true;
    }
    if (kept)
        row = *kept;
    row.CommonID = id;
    if (ownCopy)
        row.Name = (loadText(TextPlcPrefix) + m_lastName).left(31);
    // As for the main objects: the unique name only for a row that keeps it.
    bool named = false;
    auto pastedName = [&]() -> const QString& {
        if (!named) {
            MakePastedName(row.Name, 27, 0);
            named = true;
        }
        return row.Name;
    };
    row.DriverID = m_defaultDriver->CommonID;
    row.StationID = m_defaultDriver->CommonID > 0 ? m_defaultStation : 0;
    row.DriverInfo = m_defaultDriver->CommonID > 0 ? m_defaultDriver->Name : QString();
    CDaoUserRecordset* set = m_document->tableSet(VPC_Def);
    if (!set)
        return failed(27, pastedName());
    row.UseCount = qint16(index == 0 ? 0 : 1);
    svPC existing;
    const int rc = rowAbsent(VPC_Def, row.CommonID) ? 1 : set->Read(row.CommonID, &existing);
    if (rc < 0)
        return failed(27, pastedName());
    if (rc == 0) {
        row.Name = existing.Name;
        row.UseCount = qint16(existing.UseCount + 1);
    } else {
        pastedName();
    }
    pastedKeys().wrote(VPC_Def, row.CommonID);
    if (m_writeFailed || set->Write(row.CommonID, &row) != 0)
        return failed(27, row.Name);
    if (m_sharedPlc)
        m_sharedPlc->wrote(row.CommonID, element, row.Name, row.UseCount);
    m_pastedRows.push_back({&VPC_Def, row.CommonID, rc == 0, existing.UseCount, nullptr, row.UseCount});
    ReportPasted(row.Name, 27);
    return true;
}

bool CClipboardData::pasteFastKey(const sClipElement& element, bool& stop)
{
    svFASTKEY row;
    if (DecodeRecord(element.origin, &row, element) != 0)
        return failed(55, QString());
    CDaoUserRecordset* set = m_document->tableSet(VFASTKEY_Def);
    if (!set)
        return failed(55, row.Name);
    svFASTKEY found;
    bool match = false;
    set->Requery();
    for (int rc = set->Read(-2, &found); rc == 0; rc = set->Read(-3, &found)) {
        if (found.CommonID > 0 && found.Key == row.Key && found.KeyExt == row.KeyExt) {
            match = true;
            break;
        }
    }
    // A key can only replace a key the target has.
    if (!match) {
        stop = true;
        return true;
    }
    if (m_options.o == 1) {
        const QString text = formatMessage(loadText(TextFastKeyReplaced), {found.Name});
        outtext_clip(text, OutError);
        if (DisplayUserMessage(TextFastKeyQuestion, CaptionWarning, MessageBox::YesNo | MessageBox::IconWarning,
                               text)
            != Answer::Yes) {
            stop = true;
            return true;
        }
    }
    appendPair(found.CommonID, found.CommonID);
    appendPair(found.ID, found.ID);
    row.CommonID = found.CommonID;
    row.ID = found.ID;
    if (found.FktID > 0) {
        appendPair(row.FktID, found.FktID);
        row.FktID = found.FktID;
    } else {
        MapNewId(row.FktID);
    }
    const std::pair<qint32*, qint32> leds[] = {
        {&row.FKeyID, found.FKeyID}, {&row.LedID, found.LedID}, {&row.LedID2, found.LedID2}};
    for (const auto& [value, existing] : leds) {
        if (existing > 0 && *value <= 0) {
            appendPair(*value, existing);
            *value = existing;
        } else {
            MapRememberedId(27, *value, 0);
        }
    }
    pastedKeys().wrote(VFASTKEY_Def, row.CommonID);
    if (m_writeFailed || set->Del(found.CommonID, 0, false) < 0 || set->Write(row.CommonID, &row) != 0)
        return failed(55, found.Name);
    m_pastedRows.push_back({&VFASTKEY_Def, row.CommonID, true, 0, nullptr, -1});
    ReportPasted(row.Name, 55);
    return true;
}
