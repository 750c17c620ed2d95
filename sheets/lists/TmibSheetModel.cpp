/*
 * Loads one list record with its entry rows, takes edits in memory and writes record, entries and
 * texts back inside one savepoint. Init binds the document and has to come first; Read then fills
 * the public fields, and StoreAll copies name, group and comment from them into the record. The
 * rows live in a FieldListRows owned by the caller and shared with the sheet's pages. Object id
 * and command are kept both here and in the document, so steps that switch the object update the
 * two together. Delete works from its id alone and needs no earlier Read.
 */
#include "TmibSheetModel.h"

#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ListOption.h"
#include "ListSheetCommand.h"
#include "RangeRule.h"
#include "SheetProtocol.h"
#include "SheetStoreScope.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <algorithm>

namespace {
constexpr int NameWidth = 32;
constexpr int RangeLow = -32767, RangeHigh = 32767;
}  // namespace

TmibSheetModel::TmibSheetModel(FieldListRows& rows, Kind kind) : m_rows(rows), m_kind(kind) {}

// Without a document the family is 0, which counts as not numbered, so the model then behaves as
// for value-range panels.
int TmibSheetModel::family() const { return m_doc ? m_doc->deviceFamily() : 0; }

unsigned TmibSheetModel::rowHeader() const
{
    if (m_kind == Kind::Semigraphic)
        return HeaderCharacters;
    return numbered() ? HeaderPositions : HeaderRanges;
}

int TmibSheetModel::Init(CVisuDoc* doc, const QString* name)
{
    // A missing table is refused before any member changes, so a failed Init leaves the model as
    // it was.
    if (!doc || !doc->recordset(TabTmib))
        return -1;
    m_doc = doc;
    m_callerName = name ? *name : QString();
    m_command = doc->currentCommand();
    // The New command overrides whatever object id the document still holds; id 0 is what later
    // makes StoreAll take a new id.
    m_objectId = m_command == SheetCommand::New ? 0 : doc->currentObjectId();
    m_rows.Init(doc);
    return 0;
}

int TmibSheetModel::Read(qint32 id)
{
    if (!m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabTmib);
    record = svTMIB();
    // A new object starts from the table's default row, where there is one.
    if (set->Read(id, &record) != 0) {
        // Only a stored object has to exist; a missing default row just leaves an empty record.
        if (id != 0)
            return -1;
        record = svTMIB();
    }
    if (id == 0) {
        record.CommonID = 0;
        record.UseCount = 0;
        const unsigned text = m_kind == Kind::Semigraphic ? TextSemigraphicDefaultName : TextDefaultName;
        // A caller's name that is not blank wins over the generated one; either is cut to 32
        // characters.
        record.Name = !m_callerName.trimmed().isEmpty() ? m_callerName.left(NameWidth)
                                                        : set->GetDefName(loadText(text)).left(NameWidth);
    }
    m_objectId = id;
    name = record.Name;
    group = record.Group1;
    if (m_kind == Kind::TextList) {
        // A text list carries its option inside the comment, so it is split off here and joined
        // again by storeRecord. A semigraphic comment stays untouched.
        comment = StripListOption(record.Comment, &listOption);
    } else {
        comment = record.Comment;
        listOption = 0;
    }
    if (m_rows.Fill(record.IndexID) != 0)
        return -1;
    numberField = 0;
    if (numbered() && record.IndexID > 0) {
        CDaoUserRecordset* entries = m_doc->recordset(TabTmibTab);
        svTMIBTAB row;
        if (entries->Read_State(record.IndexID, FieldEntryState::Default, &row) == 0)
            numberField = row.First < 0 ? 0 : row.First;
    }
    return 0;
}

bool TmibSheetModel::CheckApply()
{
    if (m_rows.GetCount() > 0)
        return true;
    DisplayUserMessage(TextEmpty, CaptionError);
    return false;
}

// Keeps the edited contents and drops just the identities, so the next StoreAll writes a separate
// object and leaves the original alone.
void TmibSheetModel::TurnIntoCopy()
{
    record.CommonID = 0;
    record.UseCount = 0;
    m_objectId = 0;
    m_rows.ForgetIds();
}

int TmibSheetModel::Load(qint32 id)
{
    // The caller's name belonged to the object first asked for; left in place, it would name the
    // next new object as well.
    m_callerName.clear();
    SetListSheetCommand(m_doc, m_command, SheetCommand::Properties, id);
    return Read(id);
}

void TmibSheetModel::TurnIntoNew()
{
    m_callerName.clear();
    SetListSheetCommand(m_doc, m_command, SheetCommand::New, 0);
    Read(0);
}

void TmibSheetModel::CopyAsNew()
{
    TurnIntoCopy();
    SetListSheetCommand(m_doc, m_command, SheetCommand::New, 0);
    if (m_doc)
        name = m_doc->recordset(TabTmib)->GetDefName(name).left(NameWidth);
}

// Expects an open savepoint: a failure halfway leaves earlier writes behind, which StoreAll rolls
// back. One id serves as CommonID, IndexID and DefID, so Read and Delete find the entries through
// the record's IndexID.
int TmibSheetModel::storeRecord(qint32 id)
{
    if (m_rows.Store(id) != 0)
        return -1;
    record.CommonID = record.IndexID = record.DefID = id;
    record.Number = qint16(m_rows.GetCount());
    record.Name = name.left(NameWidth);
    record.Group1 = group;
    record.Comment = m_kind == Kind::TextList ? ApplyListOption(comment, listOption) : comment;
    if (m_doc->recordset(TabTmib)->Write(id, &record) != 0)
        return -1;
    if (numberFieldShown()) {
        // The panel's number of the list, kept as a hidden default entry.
        svTMIBTAB hidden;
        hidden.ParentID = id;
        hidden.First = hidden.Last = qint16(std::clamp(numberField, 0, NumberFieldMax));
        // No text belongs to this entry, and Delete skips it when collecting text ids because it
        // takes positive ones only.
        hidden.IndexID = -1;
        hidden.State = FieldEntryState::Default;
        if (m_doc->recordset(TabTmibTab)->Write(0, &hidden) != 0)
            return -1;
    }
    return 0;
}

int TmibSheetModel::StoreAll()
{
    if (!m_doc)
        return -1;
    if (!applyEnabled)
        return 0;
    // storeRecord changes the record before the outcome is known, so this copy restores it if a
    // write or the commit fails.
    const svTMIB before = record;
    SheetStoreScope scope(m_doc, {});
    if (!scope.isActive())
        return -1;
    qint32 id = m_objectId;
    if (id <= 0)
        id = m_doc->GetNewMasterID();
    if (id <= 0 || storeRecord(id) != 0) {
        scope.rollback();
        record = before;
        m_doc->recordset(TabTmib)->Requery();
        m_doc->recordset(TabTmibTab)->Requery();
        return -1;
    }
    if (!scope.commit()) {
        record = before;
        return -1;
    }
    // Once the id is kept, a second Apply in the same sheet overwrites this object instead of
    // creating another.
    m_objectId = m_resultId = id;
    if (m_command == SheetCommand::New) {
        m_command = SheetCommand::Properties;
        m_doc->setCurrentCommand(m_command);
    }
    m_doc->setCurrentObjectId(id);
    if (CNameList* names = m_doc->nameList(TabTmib))
        names->OnUpdate();
    if (CNameList* groups = m_doc->nameList(TabGroup))
        groups->OnUpdate();
    m_doc->RefreshListView();
    return 0;
}

int TmibSheetModel::Delete(qint32 id)
{
    if (id <= 0)
        return 0;
    if (!m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabTmib);
    svTMIB list;
    if (set->Read(id, &list) != 0 || list.CommonID != id)
        return -1;
    if (list.UseCount > 0) {
        DisplayUserMessage(TextInUse, CaptionWarning, 0, list.Name, QString::number(list.UseCount));
        return 0;
    }
    // Both boxes are answered before the savepoint opens, so none is held open while the user
    // decides.
    if (DisplayUserMessage(TextAskDelete, CaptionWarning, MessageBox::OkCancel | MessageBox::IconQuestion)
        != Answer::Ok)
        return 0;
    CDaoUserRecordset* entries = m_doc->recordset(TabTmibTab);
    CDaoUserRecordset* texts = m_doc->recordset(TabTmibText);
    SheetStoreScope scope(m_doc, {});
    if (!scope.isActive())
        return -1;
    QList<qint32> textIds;
    svTMIBTAB row;
    // The first Read goes to the list's entries and Read(-1) steps to the next; 1 means no more
    // rows, other nonzero answers are errors. A list without an IndexID starts at 1 and so has
    // nothing to collect.
    int rc = list.IndexID > 0 ? entries->Read(list.IndexID, &row) : 1;
    for (; rc == 0; rc = entries->Read(-1, &row))
        if (row.IndexID > 0)
            textIds.append(row.IndexID);
    bool ok = rc == 1;
    if (list.IndexID > 0)
        textIds.append(list.IndexID);
    svTMIB_TEXT text;
    for (qint32 textId : textIds) {
        if (!ok)
            break;
        // A text that cannot be found is passed over; only a failed deletion stops the loop and
        // rolls everything back.
        if (texts->Read(textId, &text) == 0 && text.ParentID == textId)
            ok = texts->Del(textId, 0, false) >= 0;
    }
    ok = ok && set->Del(id, 0, false) >= 0;
    if (!ok) {
        scope.rollback();
        return -1;
    }
    if (!scope.commit())
        return -1;
    if (CNameList* names = m_doc->nameList(TabTmib))
        names->OnUpdate();
    m_doc->RefreshListView();
    return 1;
}

void TmibSheetModel::ProposeRange(int* first, int* last) const
{
    const int count = m_rows.GetCount();
    int f = 0, l = 0;
    if (numbered()) {
        f = l = count;
    } else if (count > 0) {
        const FieldListRow* previous = m_rows.GetRow(count - 1);
        if (previous->State != FieldEntryState::Default) {
            f = std::min(int(previous->Last) + 1, RangeHigh);
            // Proposes a range as wide as the previous one: after 10 to 19 come 20 and 2 * 19 - 10
            // + 1 = 29. An end below zero falls back to a single value: after -20 to -11 the end
            // would be -1, so -10 to -10 is proposed.
            l = 2 * int(previous->Last) - int(previous->First) + 1;
            if (l < 0)
                l = f;
            l = std::min(l, RangeHigh);
        }
    }
    if (first)
        *first = f;
    if (last)
        *last = l;
}

int TmibSheetModel::SaveRow(int* row, const QString& text, int first, int last)
{
    const int count = m_rows.GetCount();
    const bool fresh = !row || *row < 0 || *row >= count;
    if (numbered()) {
        // Numbered panels ignore the caller's range; an entry's position is its value, and a new
        // one goes to the end.
        first = last = fresh ? count : *row;
    } else if (!(fresh && count == 0) && !(!fresh && m_rows.GetRow(*row)->State == FieldEntryState::Default)) {
        if (first < RangeLow || first > RangeHigh || last < first || last > RangeHigh) {
            // The box names the lower limit that was broken: 5 to 3 reports 5 to 32767, while a
            // start of -40000 reports -32767 to 32767.
            DisplayUserMessage(TextRangeBounds, CaptionError, 0, first < RangeLow || first > RangeHigh ? RangeLow : first,
                               RangeHigh);
            return -1;
        }
    }
    int rc;
    if (fresh) {
        rc = m_rows.InsertField(text, first, last, 0);
        if (rc == 0 && row) {
            *row = 0;
            // The insertion may not land at the end, so the entry is found again by its start
            // value and the caller's row follows it.
            while (*row < m_rows.GetCount() - 1 && m_rows.GetRow(*row)->First != first)
                ++*row;
            if (m_rows.GetCount() == 1)
                *row = 0;
        }
    } else {
        const FieldListRow* current = m_rows.GetRow(*row);
        const int state = current->State;
        // The state is handed back unchanged, so editing the default entry keeps it the default.
        rc = m_rows.UpdateRange(*row, text, first, last, state);
    }
    if (rc != 0) {
        DisplayUserMessage(TextRangeConflict, CaptionError);
        return -1;
    }
    if (numbered())
        m_rows.RenumberRanges();
    return 0;
}

int TmibSheetModel::RemoveRow(int row) { return m_rows.DeleteRow(row); }

void TmibSheetModel::AddCharacters(const QList<int>& codes)
{
    for (int code : codes) {
        // The count before insertion is both the new entry's value and its row index. If an
        // insertion fails, the next code takes the same position.
        const int position = m_rows.GetCount();
        if (m_rows.InsertField(QString(QChar(code)), position, position, FieldEntryState::Character) == 0)
            m_rows.setCharacterCode(position, code);
    }
}
