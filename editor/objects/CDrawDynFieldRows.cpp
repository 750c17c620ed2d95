// Dynamic fields in the project: the VDDIB row under the page, the VFIELD row under the
// field, three colour sets in one shared colour group, colour conditions with their
// colour sets, the use counts of the variable and list, and on GRAPHIC devices the
// variable's list row (VRMIBLIST) that keeps the length every field of it shows.
#include "CDAOColorSet.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CDrawGraficList.h"
#include "CDrawTextList.h"
#include "Database.h"
#include "EditorDocument.h"
#include "FieldSheets.h"
#include "Transaction.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int FamilyGraphic = 2;

// The variable an operand text names: the number after its type letter ("A12" is 12).
qint32 operandId(const QString& operand) { return operand.mid(1).toInt(); }

}  // namespace

// Only notes the changes in uses; no counter moves until commitUses. storeConditions calls it with
// -1 for the stored group and 1 for the new one, so a variable named equally often in both sums to
// 0 and is left alone.
void CDrawDynField::addConditionUses(UseChanges& uses, const std::vector<svCondition>& group, int change) const
{
    if (!m_pDocument || !m_pDocument->countsConditionUses())
        return;
    // As the consistency update counts them: the tested variable and each operand that
    // names an analog or digital variable.
    const auto add = [&](quint8 type, qint32 id) {
        if (type == 'A' || type == 'D')
            addUse(uses, QChar(type), id, change);
    };
    for (const svCondition& c : group) {
        add(c.MibType, c.MibID);
        // An operand of type 'A' with the text "A12" is noted under the key {'A', 12}. The text is
        // only parsed for types other than 'K'.
        if (c.MibType1 != 'K')
            add(c.MibType1, operandId(c.Mib1.toString()));
        if (c.MibType2 != 'K')
            add(c.MibType2, operandId(c.Mib2.toString()));
    }
}

// A group belongs to the field when ConditionID equals the field's own ID, which is how
// storeConditions marks it. A field that names another field's group gets an empty result here, so
// storeConditions neither deletes those rows nor takes back their uses.
std::vector<svCondition> CDrawDynField::storedOwnConditions() const
{
    if (m_recDdib.ID == 0 || m_recDdib.ConditionID != m_recDdib.ID)
        return {};
    return storedConditions(m_recDdib.ID);
}

// Reads the table and not m_aCondition, because uses must be taken back for what was stored,
// whatever has been edited in memory since.
std::vector<svCondition> CDrawDynField::storedConditions(qint32 group) const
{
    std::vector<svCondition> stored;
    CDaoUserRecordset* conditions = m_pDocument ? m_pDocument->recordset(EditorTable::Condition) : nullptr;
    if (!conditions || group <= 0)
        return stored;
    svCondition row;
    // The first Read selects the group by its key, and Read with -1 steps to the next row of the
    // same group.
    for (int rc = conditions->Read(group, &row); rc == 0; rc = conditions->Read(-1, &row))
        stored.push_back(row);
    return stored;
}

// An id of zero or less or a blank type means that nothing is named, so callers pass the
// remembered letter and id without testing them. Changes to one key add up: going from A12 to A15
// leaves -1 under A12 and 1 under A15.
void CDrawDynField::addUse(UseChanges& uses, QChar type, qint32 id, int change)
{
    if (id <= 0 || type == QLatin1Char(' '))
        return;
    uses[{char(type.unicode()), id}] += change;
}

// Moves each counter once by its net change. A type without a counting set is passed over. On a
// negative result the counters already moved stay moved, so the caller has to let its transaction
// undo them.
int CDrawDynField::commitUses(const UseChanges& uses)
{
    for (const auto& [key, change] : uses) {
        if (change == 0)
            continue;
        CDAOStructSet* set = m_pDocument ? m_pDocument->countingSet(key.first) : nullptr;
        if (set && set->MoveCounter(key.second, change) < 0)
            return -1;
    }
    return 0;
}

// --- loading

int CDrawDynField::LoadFromDatabase(long key)
{
    // The order matters: the two rows come first because the colours, function and conditions are
    // found through ids in them, and the kind is worked out before the list letter and the text
    // that depend on it.
    EditorDocument* doc = m_pDocument;
    if (key == 0) {
        // A new field starts from the tables' defaults.
        m_recDdib = svDDIB();
        m_recField = svFIELD();
        m_recField.MibType = 'A';
        for (int i = 0; i < 3; ++i) {
            m_aColorSet[i] = svColor();
            m_aColorSet[i].FgColor = m_nLineColor;
            m_aColorSet[i].BgColor = m_nFillColor;
            m_aColorSet[i].State = quint8(i);
        }
        // Blank letters and zero ids say that nothing is counted yet. The first store therefore
        // adds a use for the variable and the list without taking one back.
        m_chObjType = m_chListType = QLatin1Char(' ');
        m_nObjId = m_nListId = 0;
        return 0;
    }
    CDaoUserRecordset* ddibs = doc ? doc->recordset(EditorTable::Ddib) : nullptr;
    CDaoUserRecordset* fields = doc ? doc->recordset(EditorTable::Field) : nullptr;
    if (!ddibs || !fields || !doc->colorSet())
        return -1;
    if (const int rc = ddibs->Read(key, &m_recDdib); rc != 0)
        return rc;
    if (const int rc = fields->Read(m_recDdib.ID, &m_recField); rc != 0)
        return rc;
    // Only the record in memory changes here; the table keeps its value at least until the next
    // store.
    if (m_recField.Type == 'S' && doc->deviceObjectLimit('B', 5) == 0 && doc->deviceObjectLimit('D', 5) > 0)
        m_recField.Type = 'W';
    // The VFIELD row is found by a ParentID equal to the VDDIB row's ID, so a newly drawn ID has
    // to go into both records.
    if (m_recDdib.ID == 0) {
        m_recDdib.ID = doc->newMasterId();
        m_recField.ParentID = m_recDdib.ID;
    }

    // Colour sets: states 1 and 2 fill their sets; rows of state 0 fill the sets in turn.
    CDAOColorSet* colors = doc->colorSet();
    svColor row;
    bool filled[3] = {false, false, false};
    int stateZero = 0;
    // The 1 stands for no rows and is kept apart from a negative read error; both lead to the
    // fallback below, as set 0 stays unfilled.
    int rc = m_recDdib.ColorID != 0 ? colors->Read(m_recDdib.ColorID, &row) : 1;
    for (; rc == 0; rc = colors->Read(-1, &row)) {
        if (row.State == 1 || row.State == 2) {
            m_aColorSet[row.State] = row;
            filled[row.State] = true;
        } else if (row.State == 0) {
            // Three rows of state 0 fill sets 0, 1 and 2 in that order. With states 0, 1, 0 the
            // last row is dropped, because set 1 already has a row with its own state. The counter
            // goes up even for a dropped row.
            if (stateZero == 0) {
                m_aColorSet[0] = row;
                filled[0] = true;
            } else if (stateZero == 1 && !filled[1] && !filled[2]) {
                m_aColorSet[1] = row;
                filled[1] = true;
            } else if (stateZero == 2 && !filled[2]) {
                m_aColorSet[2] = row;
                filled[2] = true;
            }
            ++stateZero;
        }
    }
    if (m_recDdib.ColorID == 0 || rc < 0 || !filled[0]) {
        if (m_recDdib.ColorID == 0 || rc < 0)
            colors->Read(0, &row);
        else
            row = m_aColorSet[0];
        // The copied row carries one state for all three, so State is set again after each copy to
        // keep the sets apart.
        for (int i = 0; i < 3; ++i) {
            m_aColorSet[i] = row;
            m_aColorSet[i].State = quint8(i);
        }
    }
    // With redraw false the base versions change the colours without invalidating the area or
    // marking the page as modified, which loading must not do.
    CDrawObj::SetLineColorIndex(m_aColorSet[0].FgColor, false);
    CDrawObj::SetFillColorIndex(m_aColorSet[0].BgColor, false);

    // From here to the list letter and id below, the field remembers what is counted for it in the
    // database. storeRows works out its changes against these values, not against the records,
    // which may be edited in between.
    m_nOldMultiplexId = m_recDdib.MultiplexID;
    if (m_recDdib.MultiplexID != 0) {
        m_chObjType = QLatin1Char(' ');
        m_nObjId = 0;
    } else {
        m_chObjType = QChar(m_recField.MibType);
        m_nObjId = m_recField.MibID;
    }

    // A field without a function record keeps the rest of its load.
    m_recFunct = svFUNCT();
    if (CDaoUserRecordset* functions = doc->recordset(EditorTable::Funct); functions && m_recDdib.FktID > 0)
        functions->Read(m_recDdib.FktID, &m_recFunct);

    m_aCondition.clear();
    m_aConditionColor.clear();
    if (CDaoUserRecordset* conditions = doc->recordset(EditorTable::Condition); conditions && m_recDdib.ConditionID > 0) {
        svCondition condition;
        std::vector<svCondition> found;
        for (int c = conditions->Read(m_recDdib.ConditionID, &condition); c == 0; c = conditions->Read(-1, &condition))
            found.push_back(condition);
        // Both vectors grow together: the colour at index i belongs to the condition at index i,
        // and storeConditions relies on that.
        for (const svCondition& each : found) {
            svColor color;
            colors->Read(each.ColorID, &color);
            m_aCondition.push_back(each);
            m_aConditionColor.push_back(color);
        }
    }

    m_nParentId = m_recDdib.ParentID;
    m_nRecordId = m_recDdib.ID;
    // Character sets above 3 are shown as 3, so a stored 7 gives 3 and a 2 stays 2.
    m_nCharSet = quint8(std::min<int>(m_recField.ChrSet, 3));
    m_nShape = KindOf(m_recField.Display, m_recField.Type);
    m_chListType = ListLetterOfKind(m_nShape);
    m_nListId = m_recField.SymLstID;
    CreateSubObject();
    if (IsValueKind(m_nShape)) {
        LoadDefaultText();
        CutLengthToList();
    } else {
        BuildText(m_recField.Length);
    }
    if (m_pView)
        UpdateTypeText();
    return 0;
}

void CDrawDynField::SetRectFromRecord()
{
    const int display = m_recField.Display;
    const int left = m_recField.Left, top = m_recField.Top;
    // A text list without its list keeps the rectangle it was stored with.
    const bool listless = (m_nShape == ShapeTextList || m_nShape == ShapeTextList2) && !m_pTextList;
    // These displays take the stored corners, since their size does not follow from a text.
    if ((display >= 8 && display <= 12) || display == 16 || listless) {
        m_rcPos.setCoords(left, top, m_recField.Right, m_recField.Bottom);
        return;
    }
    if (m_pTextList)
        m_strText = m_pTextList->GetWidestText(m_pDocument ? m_pDocument->languageIndex() : 0, fieldCharSet());
    // With a list the widest text alone sets the width. Without one the longer of text and Length
    // counts: 5 characters, a Length of 8 and cells 10 wide give 8 cells, so the right edge is
    // left + 80.
    const int cells = m_pTextList ? int(m_strText.size()) : std::max<int>(int(m_strText.size()), m_recField.Length);
    m_rcPos.setCoords(left, top, left + cells * cellWidth(), top + cellHeight());
}

// Takes the stored corners for every kind and, unlike SetRectFromRecord, leaves m_strText as it
// is.
void CDrawDynField::SetRectFromRecordCoords()
{
    m_rcPos.setCoords(m_recField.Left, m_recField.Top, m_recField.Right, m_recField.Bottom);
}

// --- storing

int CDrawDynField::StoreToDatabase(long pageKey)
{
    EditorDocument* doc = m_pDocument;
    if (!doc || !doc->recordset(EditorTable::Ddib) || !doc->recordset(EditorTable::Field) || !doc->colorSet())
        return -1;
    // Everything of one store goes together: on failure the rows, the counts and what the
    // field remembers of them stay as they were.
    std::optional<dao::Transaction> transaction;
    if (dao::Database* db = doc->database()) {
        transaction.emplace(*db);
        if (!transaction->isActive())
            return -1;
    }
    // storeRows puts ids, the rectangle and group keys into the records while it works, so the
    // copies are taken before it. After a failure the field would otherwise name rows that the
    // rollback has removed.
    const svDDIB oldDdib = m_recDdib;
    const svFIELD oldField = m_recField;
    const std::vector<svCondition> oldConditions = m_aCondition;
    const qint32 oldParent = m_nParentId, oldRecord = m_nRecordId;
    UseChanges uses;
    // The use changes are only collected while the rows are written and moved afterwards in one
    // go. updateListRows comes last because it reads the Length, MibID and ParentID that storeRows
    // has settled in m_recField.
    int rc = storeRows(pageKey, uses);
    if (rc == 0)
        rc = commitUses(uses);
    if (rc == 0)
        rc = updateListRows(false);
    if (rc == 0 && transaction && !transaction->commit())
        rc = -1;
    if (rc != 0) {
        m_recDdib = oldDdib;
        m_recField = oldField;
        m_aCondition = oldConditions;
        m_nParentId = oldParent;
        m_nRecordId = oldRecord;
        return rc;
    }
    // What is counted is brought up to date only after the commit. Done earlier, a failed store
    // would forget the old variable and list although the database still counts them.
    m_nOldMultiplexId = m_recDdib.MultiplexID;
    m_chObjType = m_recDdib.MultiplexID != 0 ? QLatin1Char(' ') : QChar(m_recField.MibType);
    m_nObjId = m_recDdib.MultiplexID != 0 ? 0 : m_recField.MibID;
    m_chListType = ListLetterOfKind(m_nShape);
    m_nListId = m_recField.SymLstID;
    m_aDropCondition.clear();
    m_bMultiplexEdited = false;
    m_bEditMark = m_bEditMark2 = false;
    if (m_pSheetState)
        m_pSheetState->StoreCommitted();
    if (m_pView)
        m_pView->setFieldsWritten();
    return 0;
}

// Writes in order of dependence: colours, multiplex and conditions go before the VDDIB row that
// carries their keys, and the VFIELD row follows once the final rectangle is known. Uses are noted
// for the caller to commit. Any result other than 0 ends the store.
int CDrawDynField::storeRows(long pageKey, UseChanges& uses)
{
    EditorDocument* doc = m_pDocument;
    CDaoUserRecordset* ddibs = doc->recordset(EditorTable::Ddib);
    CDaoUserRecordset* fields = doc->recordset(EditorTable::Field);
    m_recDdib.ParentID = qint32(pageKey);
    // The ID is needed before any row is written, since the colour rows, the conditions and the
    // VFIELD row all take it as their ParentID.
    if (m_recDdib.ID == 0) {
        m_recDdib.ID = doc->newMasterId();
        if (m_recDdib.ID <= 0)
            return -1;
    }
    m_recDdib.FieldID = m_recDdib.ID;

    svColor* group[4] = {&m_aColorSet[0], &m_aColorSet[1], &m_aColorSet[2], nullptr};
    for (int i = 0; i < 3; ++i) {
        m_aColorSet[i].ParentID = m_recDdib.ID;
        m_aColorSet[i].State = quint8(i);
    }
    if (const int rc = doc->colorSet()->Write(group); rc != 0)
        return rc;
    // The key is read back from the row after Write instead of being assumed equal to the field's
    // ID.
    m_recDdib.ColorID = m_aColorSet[0].ParentID;

    // The variable counted: none while a multiplex names it.
    const QChar oldType = m_chObjType;
    const qint32 oldId = m_nObjId;
    if (m_recDdib.MultiplexID != 0) {
        if (m_bMultiplexEdited && fieldSheets().storeCollection) {
            const qint32 stored = fieldSheets().storeCollection(*this, m_recDdib.ID);
            if (stored < 0)
                return -1;
            m_recDdib.MultiplexID = stored;
        }
        // While a multiplex was already in use the remembered letter is blank, so addUse drops
        // this and repeated stores do not count the variable down again.
        addUse(uses, oldType, oldId, -1);
    } else {
        if (m_nOldMultiplexId != 0) {
            if (const int rc = doc->deleteMultiplex(m_nOldMultiplexId); rc < 0)
                return rc;
        }
        // Type and id both count: going from A12 to D12 takes a use from A12 and gives one to D12.
        // An unchanged variable adds nothing.
        if (oldType != QChar(m_recField.MibType) || oldId != m_recField.MibID) {
            addUse(uses, oldType, oldId, -1);
            addUse(uses, QChar(m_recField.MibType), m_recField.MibID, 1);
        }
    }

    // Runs before the VDDIB row is written, so that ids it may set in the field's record still
    // reach the table.
    if (m_pSheetState) {
        if (const int rc = m_pSheetState->StoreOwned(*this); rc != 0)
            return rc;
    }
    if (const int rc = storeConditions(uses); rc != 0)
        return rc;
    if (const int rc = ddibs->Write(m_recDdib.ID, &m_recDdib); rc != 0)
        return rc;
    m_nParentId = m_recDdib.ParentID;
    m_nRecordId = m_recDdib.ID;

    // A length the user just confirmed wins over the list row's.
    const bool editing = (m_pOwner ? m_pOwner : this)->m_bEditMark;
    if (!editing && IsValueKind(m_nShape)) {
        // If readLength gives 8 and the record holds 6, the text is rebuilt for 8. This has to
        // come before m_rcPos is copied into the record below, or the row would keep the old
        // width.
        if (const int length = readLength(); length > 0 && length != m_recField.Length) {
            BuildText(length);
            FitWidthToText();
        }
    }

    const QRect r = m_rcPos;
    m_recField.Left = qint16(r.left());
    m_recField.Top = qint16(r.top());
    m_recField.Right = qint16(r.right());
    m_recField.Bottom = qint16(r.bottom());
    m_recField.ChrSet = m_nCharSet;
    m_recField.ParentID = m_recDdib.ID;
    // [Display] 15 and 16 read as 7 and 8: they are kept while the kind stays.
    if (KindOf(m_recField.Display, m_recField.Type) != m_nShape) {
        m_recField.Display = quint8(DisplayOfKind(m_nShape));
        m_recField.Type = TypeOfKind(m_nShape);
    }
    // The list is cleared before the comparison of lists below, so a list that was counted for the
    // field until now gets its use back.
    if (m_nShape == ShapeStateText) {
        m_recField.Display = 13;
        m_recField.Type = 'S';
        m_recField.SymLstID = 0;
        m_recField.MibType = 'D';
    }
    if (const int rc = fields->Write(m_recField.ParentID, &m_recField); rc != 0)
        return rc;

    const QChar letter = ListLetterOfKind(m_nShape);
    // Changing from list 7 to list 9 notes -1 for 7 and 1 for 9. A change of letter alone moves
    // the use as well, because the same id then means a row in another table.
    if (m_recField.SymLstID != m_nListId || letter != m_chListType) {
        addUse(uses, m_chListType, m_nListId, -1);
        addUse(uses, letter, m_recField.SymLstID, 1);
    }
    if (letter == QLatin1Char('G') && m_recField.SymLstID != 0) {
        if (CDaoUserRecordset* lists = doc->recordset(EditorTable::Gmib)) {
            svGMIB list;
            if (lists->Read(m_recField.SymLstID, &list) == 0) {
                // Right and bottom are exclusive, so the plain difference is the full size: 10 to
                // 110 gives 100. The size goes into the list's own record, where the field stored
                // last decides it for everyone who uses the list.
                const QRect n = normalisedRect(m_rcPos);
                list.XSize = qint16((n.right() - n.left()));
                list.YSize = qint16((n.bottom() - n.top()));
                if (const int rc = lists->Write(list.CommonID, &list); rc != 0)
                    return rc;
            }
        }
    }
    return 0;
}

// Writes the colours first, because the comparison with the stored group includes ColorID. An
// unchanged group is left alone; otherwise the field's own rows are deleted and all conditions are
// written anew under the field's ID.
int CDrawDynField::storeConditions(UseChanges& uses)
{
    EditorDocument* doc = m_pDocument;
    CDaoUserRecordset* conditions = doc->recordset(EditorTable::Condition);
    if (!conditions) {
        m_recDdib.ConditionID = 0;
        return 0;
    }
    for (std::size_t i = 0; i < m_aCondition.size(); ++i) {
        svColor color = i < m_aConditionColor.size() ? m_aConditionColor[i] : svColor();
        // With both ids at zero the colour row goes in without a given key, and the ParentID found
        // in it after Write becomes the condition's ColorID.
        color.ParentID = 0;
        color.ID = 0;
        if (const int rc = doc->colorSet()->Write(0, &color); rc != 0)
            return rc;
        if (i < m_aConditionColor.size())
            m_aConditionColor[i] = color;
        m_aCondition[i].ParentID = m_recDdib.ID;
        m_aCondition[i].ColorID = color.ParentID;
    }
    // The field's own group; a group shared with a copy is never touched.
    const std::vector<svCondition> stored = storedOwnConditions();
    // ID and ParentID are left out, as a condition entered anew has no row ID to compare yet.
    auto same = [](const svCondition& a, const svCondition& b) {
        return a.MibID == b.MibID && a.MibType == b.MibType && a.Mib1.toString() == b.Mib1.toString() &&
               a.MibType1 == b.MibType1 && a.Mib2.toString() == b.Mib2.toString() && a.MibType2 == b.MibType2 &&
               a.Condition == b.Condition && a.ColorID == b.ColorID && a.State == b.State;
    };
    // The sizes are compared first because this form of std::equal reads as many elements from the
    // second range as the first one has.
    const bool unchanged = stored.size() == m_aCondition.size() &&
                           std::equal(stored.begin(), stored.end(), m_aCondition.begin(), same);
    // Two empty groups do not stop here: ConditionID still has to be cleared below when the field
    // named a group of another field and has no conditions any more.
    if (unchanged && !stored.empty()) {
        m_aCondition = stored;
        return 0;
    }
    // Operand uses move with the group: the old one's go, the new one's come.
    addConditionUses(uses, stored, -1);
    if (!stored.empty()) {
        if (const int rc = conditions->Del(m_recDdib.ID, 0, true); rc < 0)
            return rc;
    }
    m_recDdib.ConditionID = 0;
    for (svCondition& condition : m_aCondition) {
        condition.ID = 0;
        if (const int rc = conditions->Write(0, &condition); rc != 0)
            return rc;
        // Set only once a row is written, so a field without conditions keeps 0. Being equal to
        // the field's own ID, it makes storedOwnConditions find the group next time.
        m_recDdib.ConditionID = m_recDdib.ID;
    }
    addConditionUses(uses, m_aCondition, 1);
    return 0;
}

// On GRAPHIC devices every field of a variable shows the length its list row keeps.
int CDrawDynField::updateListRows(bool deleting)
{
    // When storing, this field's length goes into the list row and on to the variable's other
    // fields. When deleting, the list row passes to one of the remaining fields or falls back to a
    // default length.
    EditorDocument* doc = m_pDocument;
    if (doc->deviceFamily() != FamilyGraphic || m_recField.MibID <= 0)
        return 0;
    CDaoUserRecordset* list = doc->recordset(EditorTable::RmibList);
    CDaoUserRecordset* fields = doc->recordset(EditorTable::Field);
    if (!list || !fields)
        return -1;
    svRMIBLIST row;
    // A negative result is an error, 0 a row found. A positive result means there is no list row,
    // which is not a failure: the other fields are still brought to the same length.
    const int found = list->Find(QStringLiteral("[MibID]"), long(m_recField.MibID), &row, false);
    if (found < 0)
        return -1;
    const auto others = dao::Filter::equals(u"[MibID]", m_recField.MibID) &&
                        dao::Filter::where(u"[ParentID]", dao::Compare::Greater, 0) &&
                        dao::Filter::where(u"[ParentID]", dao::Compare::NotEqual, m_recField.ParentID);
    // The matches are collected first because the loop below writes through the same recordset
    // that the search walks.
    std::vector<svFIELD> other;
    svFIELD each;
    for (int rc = fields->Find(others, &each); rc == 0; rc = fields->FindNext(&each))
        other.push_back(each);
    if (deleting) {
        if (found != 0)
            return 0;
        // With no other field left, the length falls back to the default for the variable. For
        // type 'A' that also depends on the analog row's Type, taken as 0 when the row cannot be
        // read.
        if (other.empty()) {
            quint8 analogType = 0;
            svAMIB analog;
            if (m_recField.MibType == 'A') {
                if (CDaoUserRecordset* set = doc->recordset(EditorTable::Amib); set && set->Read(m_recField.MibID, &analog) == 0)
                    analogType = analog.Type;
            }
            row.Length = qint16(DefaultListLength(m_recField.MibType, analogType, m_recField.Display));
        } else {
            // State holds the ParentID of a field that shows the variable. It must not go on
            // naming the deleted one, while the length stays as it was for the remaining fields.
            row.State = other.front().ParentID;
        }
        return list->Write(row.ID, &row) == 0 ? 0 : -1;
    }
    if (found == 0) {
        row.Length = m_recField.Length;
        row.State = m_recField.ParentID;
        if (list->Write(row.ID, &row) != 0)
            return -1;
    }
    // The others are widened or narrowed by this field's text: 8 characters of 10 make 80, so a
    // field with Left 100 gets Right 180. One that already has the length keeps its stored
    // rectangle.
    const int width = int(m_strText.size()) * cellWidth();
    for (svFIELD& field : other) {
        if (field.Length == m_recField.Length)
            continue;
        field.Length = m_recField.Length;
        field.Right = qint16(field.Left + width);
        if (fields->Write(field.ParentID, &field) != 0)
            return -1;
    }
    return 0;
}

// --- uses given back before the page is stored

void CDrawDynField::GiveBackListUse()
{
    // Works for a counted list of letter 'G' only, and once: a nonzero m_nGivenBackList blocks a
    // second call until TakeBackListUse clears it.
    if (m_chListType != QLatin1Char('G') || m_nListId <= 0 || m_nGivenBackList != 0)
        return;
    CDAOStructSet* lists = m_pDocument ? m_pDocument->countingSet('G') : nullptr;
    if (!lists || lists->MoveCounter(m_nListId, -1) < 0)
        return;
    m_nGivenBackList = m_nListId;
    // With 0 here a later store takes nothing back a second time, yet adds a use again if the
    // field still names the list.
    m_nListId = 0;
}

// Undoes GiveBackListUse and makes the list the counted one again, so that the next store compares
// against it. Without a list given back it does nothing.
void CDrawDynField::TakeBackListUse()
{
    if (m_nGivenBackList == 0)
        return;
    CDAOStructSet* lists = m_pDocument ? m_pDocument->countingSet('G') : nullptr;
    if (lists)
        lists->MoveCounter(m_nGivenBackList, 1);
    m_nListId = m_nGivenBackList;
    m_nGivenBackList = 0;
}

// --- deleting

int CDrawDynField::DeleteFromDatabase()
{
    EditorDocument* doc = m_pDocument;
    // A field that was never stored or has no page has no rows, which counts as success.
    if (m_recDdib.ID == 0 || m_recDdib.ParentID <= 0)
        return 0;
    CDaoUserRecordset* ddibs = doc ? doc->recordset(EditorTable::Ddib) : nullptr;
    CDaoUserRecordset* fields = doc ? doc->recordset(EditorTable::Field) : nullptr;
    if (!ddibs || !fields)
        return -1;
    std::optional<dao::Transaction> transaction;
    if (dao::Database* db = doc->database()) {
        transaction.emplace(*db);
        if (!transaction->isActive())
            return -1;
    }
    m_bDeleting = true;
    // Every failure after this point leaves through here, so that m_bDeleting does not stay set on
    // a field that still exists.
    auto fail = [this](int rc) {
        m_bDeleting = false;
        return rc;
    };
    if (m_recDdib.MultiplexID != 0) {
        if (const int rc = doc->deleteMultiplex(m_recDdib.MultiplexID); rc < 0)
            return fail(rc);
    }
    if (CDaoUserRecordset* functions = doc->recordset(EditorTable::Funct); functions && m_recDdib.FktID > 0) {
        if (const int rc = functions->Del(m_recDdib.FktID, 0, false); rc < 0)
            return fail(rc);
    }
    UseChanges uses;
    m_aDropCondition.insert(m_aDropCondition.end(), m_aCondition.begin(), m_aCondition.end());
    // The groups' rows stay for the tidy-up (a hide group may be shared); the operand uses
    // of the field's naming of each go with the field.
    addConditionUses(uses, storedOwnConditions(), -1);
    addConditionUses(uses, storedConditions(m_recDdib.DarkID), -1);
    if (m_recField.ParentID > 0) {
        addUse(uses, m_chObjType, m_nObjId, -1);
        addUse(uses, m_chListType, m_nListId, -1);
        if (const int rc = fields->Del(m_recField.ParentID, 0, false); rc < 0)
            return fail(rc);
    }
    if (const int rc = ddibs->Del(m_recDdib.ParentID, m_recDdib.ID, false); rc < 0)
        return fail(rc);
    if (const int rc = commitUses(uses); rc < 0)
        return fail(rc);
    // The field's own row is gone by now, but m_recField still holds the variable needed to find
    // the list row.
    if (const int rc = updateListRows(true); rc < 0)
        return fail(rc);
    if (transaction && !transaction->commit())
        return fail(-1);
    // Cleared only after the commit, so a failed delete keeps what is still counted. Once blank,
    // nothing can be given back twice.
    m_chObjType = m_chListType = QLatin1Char(' ');
    m_nObjId = m_nListId = 0;
    m_aCondition.clear();
    m_aConditionColor.clear();
    m_bDeleting = false;
    return 0;
}

// Returns a function that puts the field's memory back as it is now; it does not touch the
// database. The function holds this pointer, so the field must outlive it. The copies sit behind a
// shared pointer, which keeps copies of the function cheap.
std::function<void()> CDrawDynField::KeepStoreState()
{
    struct Kept {
        svDDIB ddib;
        svFIELD field;
        svFUNCT funct;
        svColor colours[3];
        std::vector<svCondition> conditions, dropped;
        std::vector<svColor> conditionColours;
        QChar listType, objectType;
        qint32 listId, objectId, oldMultiplex, givenBackList;
        bool multiplexEdited, editMark, editMark2;
        std::optional<CDrawTextList> textList;
    };
    // The values follow the order in which Kept declares its members. A new member needs its value
    // at the same place here and its line in the function below.
    auto kept = std::make_shared<Kept>(Kept{m_recDdib, m_recField, m_recFunct, {m_aColorSet[0], m_aColorSet[1], m_aColorSet[2]},
                                            m_aCondition, m_aDropCondition, m_aConditionColor, m_chListType,
                                            m_chObjType, m_nListId, m_nObjId, m_nOldMultiplexId, m_nGivenBackList,
                                            m_bMultiplexEdited, m_bEditMark, m_bEditMark2, std::nullopt});
    if (m_pTextList)
        kept->textList.emplace(*m_pTextList);
    // The base part is captured now, together with the rest, and not when the function is called.
    return [this, base = CDrawText::KeepStoreState(), kept] {
        base();
        m_recDdib = kept->ddib;
        m_recField = kept->field;
        m_recFunct = kept->funct;
        for (int i = 0; i < 3; ++i)
            m_aColorSet[i] = kept->colours[i];
        m_aCondition = kept->conditions;
        m_aDropCondition = kept->dropped;
        m_aConditionColor = kept->conditionColours;
        m_chListType = kept->listType;
        m_chObjType = kept->objectType;
        m_nListId = kept->listId;
        m_nObjId = kept->objectId;
        m_nOldMultiplexId = kept->oldMultiplex;
        m_nGivenBackList = kept->givenBackList;
        m_bMultiplexEdited = kept->multiplexEdited;
        m_bEditMark = kept->editMark;
        m_bEditMark2 = kept->editMark2;
        if (m_pTextList && kept->textList)
            *m_pTextList = *kept->textList;
    };
}

// Turns a copy into a field that was never stored: with ID 0 the next store draws a new one. MibID
// and SymLstID stay, so the copy shows the same variable and list.
void CDrawDynField::ResetIds()
{
    m_recDdib.ParentID = m_recDdib.ID = m_recDdib.MultiplexID = m_recDdib.DarkID = m_recDdib.FktID = 0;
    m_recField.ParentID = 0;
    for (svColor& color : m_aColorSet)
        color.ParentID = color.ID = 0;
    m_aCondition.clear();
    m_aConditionColor.clear();
    m_recDdib.ConditionID = 0;
    // A copy counts its own uses when it is first stored.
    m_chObjType = m_chListType = QLatin1Char(' ');
    m_nObjId = m_nListId = 0;
    // Were the old id kept, storing the copy without a multiplex would delete the one the original
    // still uses.
    m_nOldMultiplexId = 0;
    CDrawRect::ResetIds();
}
