/*
 * Holds one recipe row with the number and head shown for it, checks typed values and writes the
 * row. Init comes first, Read or Load fills the record, Exchange checks and takes over the typed
 * values, and Store writes them. Use counts of the two picked variables are moved in Exchange but
 * committed in Store, so Cancel can still roll them back.
 */
#include "RecipePageModel.h"

#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "UserMessages.h"

namespace {

constexpr qint16 MaxNumber = 999;

// Leaves out the row with id 0, which serves as the template for new recipes and must not occupy a
// number.
dao::Filter ownedRows() { return dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0); }

}  // namespace

int RecipePageModel::Init(CVisuDoc* doc)
{
    m_doc = doc;
    m_state = Initialised;
    m_objectId = 0;
    changed = false;
    m_uses.Begin(doc);
    return doc ? 0 : -1;
}

int RecipePageModel::Read(qint32 id)
{
    if (m_state < Initialised || !m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabRecipe);
    m_objectId = id;
    if (!set || set->Read(id > 0 ? id : 0, &record) != 0)
        return -1;
    // Cut to 31 characters, the longest name Exchange accepts.
    if (id <= 0)
        record.Name = set->GetDefName(quint16(TextDefaultName), QString()).left(31);
    // The two variables are registered once, on the first successful Read; later reads and Load
    // leave the tracking alone.
    if (!m_tracked) {
        m_uses.TrackObject('S', record.RecipeNameID);
        m_uses.TrackObject('D', record.AcknowledgeID);
        m_tracked = true;
    }
    m_state = Loaded;
    return 0;
}

int RecipePageModel::Load(qint32 id)
{
    if (m_state < Initialised || !m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabRecipe);
    if (!set || set->Read(id > 0 ? id : 0, &record) != 0)
        return -1;
    // With an object id the page moves to the chosen recipe. In new-object mode that recipe only
    // lends its values: id and name are cleared, so the source row cannot be overwritten.
    if (m_objectId != 0) {
        m_objectId = id;
    } else {
        record.CommonID = 0;
        record.Name.clear();
    }
    Show();
    m_state = Loaded;
    changed = false;
    return 0;
}

void RecipePageModel::Show()
{
    number = record.Number == 0 ? qint16(1) : record.Number;
    head = record.Head;
    // The mark works once; a second Show must not count the number up again.
    if (markedNew) {
        number = FindFreeNumber(number);
        markedNew = false;
    }
}

qint32 RecipePageModel::NumberHolder(qint16 value) const
{
    if (!m_doc || !m_doc->GetDatabase())
        return 0;
    CDaoUserRecordset walk(VRECIPE_Def, m_doc->GetDatabase());
    svRECIPE row;
    for (int rc = walk.Find(dao::Filter::equals(u"[Number]", int(value)) && ownedRows(), &row); rc == 0;
         rc = walk.FindNext(&row)) {
        // The recipe's own row does not count as a holder, so saving with an unchanged number
        // passes. The walk goes on past it to find a real duplicate.
        if (row.CommonID != record.CommonID)
            return row.CommonID;
    }
    return 0;
}

qint16 RecipePageModel::FindFreeNumber(qint16 start) const
{
    if (!m_doc || !m_doc->GetDatabase())
        return start;
    CDaoUserRecordset walk(VRECIPE_Def, m_doc->GetDatabase());
    qint16 value = start < 1 ? qint16(1) : start;
    // With 1, 2 and 4 taken, a start at 1 gives 3. The search ends at 999 without testing it, so a
    // taken 999 is noticed only by the duplicate check in Exchange.
    while (value < MaxNumber && walk.Find(dao::Filter::equals(u"[Number]", int(value)) && ownedRows(), nullptr) == 0)
        ++value;
    return value;
}

bool RecipePageModel::Exchange(const Typed& typed, int rowCount, bool* wantsStamp, int* focus)
{
    int local = 0;
    int& control = focus ? *focus : local;
    control = 0;
    if (wantsStamp)
        *wantsStamp = false;
    const QString name = typed.name.trimmed();
    if (name.isEmpty() || name.size() > 31) {
        DisplayUserMessage(TextNameTaken, CaptionError, 0, name);
        control = IdName;
        return false;
    }
    if (CNameList* names = m_doc ? m_doc->nameList(TabRecipe) : nullptr) {
        const long holder = names->FindInList(name);
        // The recipe may keep its own name. A new one has CommonID 0, so any holder found is a
        // conflict.
        if (holder > 0 && holder != record.CommonID) {
            DisplayUserMessage(TextNameTaken, CaptionError, 0, name);
            control = IdName;
            return false;
        }
    }
    if (typed.number < 1 || typed.number > MaxNumber) {
        DisplayUserMessage(TextRange, CaptionError, 0, 1, int(MaxNumber));
        control = IdNumber;
        return false;
    }
    // The row count itself is allowed: five rows permit a head from 0 to 5.
    if (typed.head < 0 || typed.head > rowCount) {
        DisplayUserMessage(TextRange, CaptionError, 0, 0, rowCount);
        control = IdHead;
        return false;
    }
    // Has to run before the record takes the new ids, because the old ones are read from it here.
    if (m_uses.ReplaceUse('S', record.RecipeNameID, typed.nameVariable) != 0
        || m_uses.ReplaceUse('D', record.AcknowledgeID, typed.acknowledge) != 0)
        return false;
    record.Name = name;
    record.Group1 = typed.group.trimmed();
    record.RecipeNameID = typed.nameVariable;
    record.AcknowledgeID = typed.acknowledge;
    record.Comment = typed.comment;
    record.Number = qint16(typed.number);
    number = record.Number;
    // The record already holds the typed values at this point. After a duplicate number, the next
    // try therefore moves the use counts from the newly picked variables.
    if (NumberHolder(record.Number) != 0) {
        DisplayUserMessage(TextDuplicateNumber, CaptionError, 0, int(record.Number));
        control = IdNumber;
        return false;
    }
    record.Head = qint16(typed.head);
    head = record.Head;
    // A zero date means no stamp yet; the caller is asked for one and the mark makes the recipe
    // storable.
    if (record.Date == 0) {
        if (wantsStamp)
            *wantsStamp = true;
        changed = true;
    }
    record.State = typed.lock ? 1 : 0;
    return true;
}

int RecipePageModel::Store(qint32 id, bool applyEnabled, bool newCommand)
{
    if (!applyEnabled)
        return 0;
    if (!m_doc)
        return -1;
    if (id == -1)
        id = m_objectId;
    CDaoUserRecordset* set = m_doc->recordset(TabRecipe);
    record.CommonID = id;
    // The row is written only under a positive id; a new recipe needs its id from the caller.
    if (id <= 0 || !set || set->Write(id, &record) != 0)
        return -1;
    // The name lists are updated only after a successful write, so the combos do not offer a name
    // that was not stored.
    if (CNameList* names = m_doc->nameList(TabRecipe))
        names->OnUpdate();
    if (CNameList* groups = m_doc->nameList(TabGroup))
        groups->OnUpdate();
    // From here on the page is no longer in new-object mode, and a later Load switches recipes.
    if (newCommand)
        m_objectId = id;
    m_state = Loaded;
    changed = false;
    return m_uses.Commit() == 0 ? 0 : -1;
}

int RecipePageModel::Delete(qint32 id)
{
    if (m_state < Initialised || !m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabRecipe);
    svRECIPE row;
    // Read into a local row, so the shown record stays intact and the use count is the stored one.
    // A recipe still in use is refused.
    if (!set || set->Read(id, &row) != 0 || row.UseCount > 0)
        return -1;
    return set->Del(id, 0, false) < 0 ? -1 : 0;
}
