/*
 * Edits a touch field in memory and writes it, with its list of two pictures, in a single
 * savepoint. The constructor points the document at the field's list; Read or Load then fills the
 * list, and Open takes comment, level and function from the field and its buffer. Callers change
 * the public members, and StoreAll writes picture rows, then the list record, and lastly calls
 * Store to put the settings back into the field. m_listId is 0 while the list has no stored row,
 * which makes StoreAll draw a new id.
 */
#include "TouchFieldModel.h"

#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CFunctionBuffer.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "SheetProtocol.h"
#include "SheetStoreScope.h"

#include <array>
#include <cstdlib>

namespace {

// The index is the Kind value, so rows and enum must keep the same order. The empty last row
// stands for NoFunction.
const std::array<TouchFunctionRow, 5> c_touchFunctions = {{
    {"BITSET.FCT", 1668, 'D'},
    {"BITRESET.FCT", 1669, 'D'},
    {"BITTOG.FCT", 1670, 'D'},
    {"CHNGPAGE.FCT", 1573, 'P'},
    {"", 0, 0},
}};

constexpr int TwoPictureType = 16;
constexpr int NameWidth = 31;

}  // namespace

// Any kind outside 0 to 3 yields row 4, the empty one, so the index stays inside the table: 2
// gives BITTOG.FCT, while -1 and 9 both give the empty row.
const TouchFunctionRow& TouchFieldModel::FunctionRow(int kind)
{
    return c_touchFunctions[std::size_t(kind >= 0 && kind < 4 ? kind : 4)];
}

TouchFieldModel::TouchFieldModel(CVisuDoc* doc, CDrawDynField& field, CFunctionBuffer& buffer)
    : m_doc(doc), m_field(field), m_buffer(buffer), m_list(m_rows)
{
    // The two-picture form of the graphic list follows the current object type.
    if (m_doc) {
        // Type, id and command are set before Init, because the list takes its form from the
        // document's current state.
        m_doc->setCurrentObjectType(TwoPictureType);
        m_doc->setCurrentObjectId(field.m_recField.SymLstID);
        m_doc->setCurrentCommand(field.m_recField.SymLstID != 0 ? SheetCommand::Properties : SheetCommand::New);
        m_list.Init(m_doc, nullptr);
        m_doc->setNewGraphicListSize(PictureSize());
    }
}

int TouchFieldModel::Read(qint32 id)
{
    if (!m_doc || m_list.Read(id) != 0)
        return -1;
    m_list.record.State = TwoPictureState;
    // The id is taken over only after a successful read, so a failed one leaves the previous list
    // id in place.
    m_listId = id;
    return 0;
}

int TouchFieldModel::Load(qint32 id)
{
    // Unlike Read, an id of 0 is refused here: Load is for lists that already exist.
    if (!m_doc || id <= 0 || m_list.Read(id) != 0)
        return -1;
    m_list.record.State = TwoPictureState;
    m_listId = id;
    return 0;
}

// A typed name is trimmed and used; a blank one is replaced by a default name from the list table.
// In both cases the name goes through MakeNameUnique when the table is available.
void TouchFieldModel::NewList(const QString& typed)
{
    if (!m_doc)
        return;
    m_list.Read(0);
    m_listId = 0;
    m_doc->setCurrentCommand(SheetCommand::New);
    CDaoUserRecordset* set = m_doc->recordset(TabGmib);
    QString text = typed.trimmed().isEmpty() && set ? set->GetDefName(loadText(TextDefaultName)) : typed.trimmed();
    if (set)
        MakeNameUnique(*set, text);
    m_list.name = text.left(NameWidth);
    m_list.record.Name = m_list.name;
}

// Picture edits not yet stored do not reach the copy, since the source list is read again first.
void TouchFieldModel::CopyList()
{
    if (!m_doc)
        return;
    // Taken before Load reads the stored list, so that the copy is named after what was shown.
    QString text = m_list.name.trimmed();
    if (m_listId > 0)
        Load(m_listId);
    m_list.TurnIntoCopy();
    // With no id of its own the copy gets a fresh one in StoreAll instead of overwriting its
    // source.
    m_listId = 0;
    m_doc->setCurrentCommand(SheetCommand::New);
    CDaoUserRecordset* set = m_doc->recordset(TabGmib);
    if (text.isEmpty() && set)
        text = set->GetDefName(loadText(TextDefaultName));
    if (set)
        MakeNameUnique(*set, text);
    m_list.name = text.left(NameWidth);
    m_list.record.Name = m_list.name;
}

// Starts from NoFunction and object 0, which remain when the buffer is empty, marked deleted or
// holds a function file that is not in the table.
void TouchFieldModel::Open()
{
    comment = m_field.m_recDdib.Comment;
    level = m_field.m_recDdib.KeyPos;
    kind = NoFunction;
    objectId = 0;
    const svFUNCT* function = m_buffer.Function();
    if (!function || m_buffer.DeleteMark())
        return;
    for (int k = 0; k < NoFunction; ++k) {
        if (function->FktFile.compare(QLatin1String(FunctionRow(k).file), Qt::CaseInsensitive) == 0) {
            kind = k;
            break;
        }
    }
    if (kind == NoFunction)
        return;
    // "D123;" or "P45;": the object the function names.
    QString parameter = function->FktParameter;
    // The part before the first semicolon loses its leading letter: "D123;" becomes "D123" and
    // then 123. Text that is no number gives 0. The letter itself is not compared with the
    // table's.
    parameter = parameter.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!parameter.isEmpty())
        objectId = parameter.mid(1).toInt();
}

// The absolute values keep the size positive when the rectangle's corners are swapped: left 100
// and right 40 give 60.
QSize TouchFieldModel::PictureSize() const
{
    const QRect& r = m_field.m_rcPos;
    return {std::abs(r.right() - r.left()), std::abs(r.bottom() - r.top())};
}

// Changes only the field and the buffer in memory. StoreAll calls it once the list is written, so
// a failing list leaves these settings alone.
int TouchFieldModel::Store()
{
    m_field.m_recDdib.Comment = comment;
    m_field.m_recDdib.KeyPos = quint8(level);
    m_field.m_recField.Type = 'S';
    if (kind == NoFunction) {
        if (svFUNCT* function = m_buffer.Function()) {
            // Clearing the file and setting the delete mark each suffice for Open to see no
            // function.
            function->FktFile.clear();
            m_buffer.SetDeleteMark(true);
        }
    } else {
        // The buffer must have an entry before its function is fetched and filled.
        m_buffer.CreateEmpty();
        svFUNCT* function = m_buffer.Function();
        const TouchFunctionRow& row = FunctionRow(kind);
        function->FktFile = QString::fromLatin1(row.file);
        function->FktID = row.number;
        // Builds the form that Open takes apart: ResetBit with object 57 gives BITRESET.FCT,
        // number 1669 and "D57;".
        function->FktParameter = QString(QChar::fromLatin1(row.letter)) + QString::number(objectId) + QLatin1Char(';');
        if (kind == ChangePage)
            function->State = StateKeyReleased;
        // Lifts a mark left by an earlier NoFunction, which would otherwise make Open ignore the
        // new function.
        m_buffer.SetDeleteMark(false);
    }
    if (const svFUNCT* function = m_buffer.Function())
        m_field.m_recFunct = *function;
    functionChanged = false;
    return 0;
}

int TouchFieldModel::StoreAll()
{
    if (!m_doc)
        return -1;
    SheetStoreScope scope(m_doc, {});
    if (!scope.isActive())
        return -1;
    // These copies are what the failure path puts back, as the members below change before the
    // outcome is known.
    const svGMIB savedRecord = m_list.record;
    const qint32 savedListId = m_listId;
    const qint32 savedSymbolList = m_field.m_recField.SymLstID;
    auto fail = [&] {
        // The picture rows written before a failing record go with the savepoint.
        scope.rollback();
        m_list.record = savedRecord;
        m_listId = savedListId;
        m_field.m_recField.SymLstID = savedSymbolList;
        // The recordset may still hold rows that the rollback has removed, so it is queried again.
        if (CDaoUserRecordset* set = m_doc->recordset(TabGmib))
            set->Requery();
        return -1;
    };
    CDaoUserRecordset* lists = m_doc->recordset(TabGmib);
    if (!lists)
        return fail();
    if (!m_list.name.trimmed().isEmpty()) {
        // The record's own id comes first, then the id last read; only when both are 0 is a new
        // one drawn.
        qint32 id = m_list.record.CommonID > 0 ? m_list.record.CommonID : m_listId;
        if (id <= 0)
            id = m_doc->GetNewMasterID();
        // The picture rows are written first, because the list record carries their count and
        // largest size.
        if (id <= 0 || m_rows.Store(id) != 0)
            return fail();
        const int count = m_rows.GetCount();
        const QSize size = count > 0 ? m_list.LargestPictureSize() : PictureSize();
        svGMIB& record = m_list.record;
        record.CommonID = id;
        record.Number = qint16(count);
        // Both ids point at the list itself when it has pictures and are 0 when it is empty.
        record.IndexID = record.DefID = count > 0 ? id : 0;
        record.XSize = qint16(size.width());
        record.YSize = qint16(size.height());
        record.State = TwoPictureState;
        record.Name = m_list.name.trimmed().left(NameWidth);
        record.Group1 = m_list.group;
        if (lists->Write(id, &record) != 0)
            return fail();
        m_listId = id;
        m_field.m_recField.SymLstID = id;
    } else {
        // A blank name means that the field shows no list. The reference is cleared, but the
        // list's row is not deleted.
        m_field.m_recField.SymLstID = 0;
        m_listId = 0;
    }
    Store();
    if (!scope.commit()) {
        m_list.record = savedRecord;
        m_listId = savedListId;
        m_field.m_recField.SymLstID = savedSymbolList;
        return -1;
    }
    // From here on the list exists, so the document goes from New to Properties with its id.
    if (m_listId > 0) {
        m_doc->setCurrentCommand(SheetCommand::Properties);
        m_doc->setCurrentObjectId(m_listId);
    }
    // Refreshed only after the commit, so the name lists never pick up a list that was rolled
    // back.
    if (CNameList* names = m_doc->nameList(TabGmib))
        names->OnUpdate();
    if (CNameList* groups = m_doc->nameList(TabGroup))
        groups->OnUpdate();
    return 0;
}
