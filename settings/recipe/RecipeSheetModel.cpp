/*
 * Runs a recipe sheet over one document: loads the recipe, its variable rows and its demand-bit
 * connection, and writes or deletes them together. Init must succeed first; Read or Load then
 * fills the recipe record before the rest, because it holds the ids the other two parts are loaded
 * by. StoreAll goes the opposite way and stores the rows and the connection first, so that their
 * ids can enter the recipe record. An m_objectId of 0 makes a store draw a new id. A transaction
 * undoes changes in the tables, while state in memory is put back from copies taken beforehand.
 */
#include "RecipeSheetModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "MissingService.h"
#include "RecipeStamp.h"
#include "RecipeSystemRecords.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"

namespace {

constexpr int GraphicPanel = 2;

}  // namespace

// m_array and m_rows are declared before m_list, so the rows already exist when the list page
// takes them here.
RecipeSheetModel::RecipeSheetModel() : m_list(m_rows)
{
    m_rows.setRowArray(&m_array);
}

int RecipeSheetModel::Init(CVisuDoc* doc)
{
    if (!doc)
        return -1;
    m_doc = doc;
    m_objectId = doc->currentObjectId();
    m_resultId = 0;
    if (m_recipe.Init(doc) != 0 || m_list.Init(doc) != 0)
        return -1;
    // A bit of a bit array, without a station list.
    if (m_pc.Setup(doc, this, pcrecords::ModeArrayBit, 0, 0, 0, QString(), 0) != 0)
        return -1;
    m_pc.SetArrayKind(0);
    return 0;
}

int RecipeSheetModel::Read(qint32 id)
{
    // The recipe has to come first: its record supplies the list id, the bit offset and symbol and
    // the connection id used below.
    if (m_recipe.Read(id) != 0)
        return -1;
    const svRECIPE& r = m_recipe.record;
    if (m_list.Read(r.MIBListID) != 0)
        return -1;
    m_pc.SetBitArrayInfo(r.BitOffset, r.BitSymbol);
    if (m_pc.LoadPc(r.DemandBitPCID, -1) != 0)
        return -1;
    m_recipe.markedNew = m_doc->currentCommand() == SheetCommand::New;
    m_recipe.Show();
    return 0;
}

int RecipeSheetModel::Load(qint32 id, qint32 objectId)
{
    // Same order as in Read, but the connection goes through OnReload, and onLoaded is called only
    // when all three parts were loaded.
    m_objectId = objectId;
    if (m_recipe.Load(id) != 0)
        return -1;
    const svRECIPE& r = m_recipe.record;
    if (m_list.Load(r.MIBListID) != 0)
        return -1;
    m_pc.SetBitArrayInfo(r.BitOffset, r.BitSymbol);
    if (m_pc.OnReload(r.DemandBitPCID, -1) != 0)
        return -1;
    if (onLoaded)
        onLoaded();
    return 0;
}

int RecipeSheetModel::TurnIntoNew()
{
    m_recipe.markedNew = true;
    m_recipe.setObjectId(0);
    // Object id 0 makes the next StoreAll draw a new master id. The command changes to New only
    // after the load succeeded.
    if (Load(0, 0) != 0)
        return -1;
    m_doc->setCurrentCommand(SheetCommand::New);
    m_recipe.changed = true;
    return 0;
}

int RecipeSheetModel::TurnIntoCopy()
{
    const qint32 id = m_recipe.record.CommonID;
    m_recipe.markedNew = true;
    m_recipe.setObjectId(0);
    if (Load(id, 0) != 0)
        return -1;
    svRECIPE& r = m_recipe.record;
    // Nothing refers to the copy yet, so it must not inherit a count that would keep Delete from
    // removing it.
    r.UseCount = 0;
    // The copy is one more user of both variables; its rows count theirs when stored
    // under the copy's id.
    if (r.RecipeNameID > 0)
        m_recipe.uses().AddUse('S', r.RecipeNameID);
    if (r.AcknowledgeID > 0)
        m_recipe.uses().AddUse('D', r.AcknowledgeID);
    // The demand bit of the copy is a connection of its own.
    if (r.DemandBitPCID > 0)
        m_pc.SaveAsNew();
    m_list.changed = true;
    m_doc->setCurrentCommand(SheetCommand::New);
    m_recipe.changed = true;
    return 0;
}

void RecipeSheetModel::OnListChanged()
{
    // Both halves come from one reading of the clock; two readings could fall on either side of
    // midnight.
    const RecipeStamp stamp = CurrentRecipeStamp();
    m_recipe.record.Date = stamp.date;
    m_recipe.record.Time = stamp.time;
    m_list.changed = true;
}

void RecipeSheetModel::SetLock(bool locked)
{
    // Only bit 0 is the lock and the other state bits survive: 6 becomes 7 when locked and 6 again
    // when unlocked.
    m_recipe.record.State = qint16(locked ? (m_recipe.record.State | 1) : (m_recipe.record.State & ~1));
    m_list.locked = locked;
    if (onLock)
        onLock(locked);
}

QString RecipeSheetModel::OnGetName()
{
    return nameText ? nameText() : m_recipe.record.Name;
}

int RecipeSheetModel::OnSheetApply(int)
{
    // An invalid connection ends the apply before anything is written; a failed store gives the
    // same 0.
    if (!m_pc.ValidatePc())
        return 0;
    return StoreAll() == 0 ? 1 : 0;
}

int RecipeSheetModel::StoreAll()
{
    dao::Database* db = m_doc ? m_doc->GetDatabase() : nullptr;
    if (!db)
        return -1;
    // One savepoint: a failure anywhere leaves neither the recipe nor the project's
    // recipe records half written, and the sheet can be applied again.
    MibListRows::Snapshot savedRows;
    // A rollback restores the tables but not these objects, so what the store may alter in memory
    // is copied first.
    m_rows.SaveState(&savedRows);
    CVUseCountArray savedUses;
    m_recipe.uses().SaveEntries(&savedUses);
    const svRECIPE savedRecord = m_recipe.record;
    const qint32 savedIds[] = {m_objectId, m_resultId, m_recipe.objectId(), m_list.listId()};
    const bool savedChanged[] = {m_recipe.changed, m_list.changed};
    const qint32 savedAnchor = m_doc->projectInfo().Anker14ID;
    const int command = m_doc->currentCommand();
    RecipeSystemRecords::OpenTables(m_doc);
    dao::Transaction tx(*db);
    auto fail = [&] {
        tx.rollback();
        m_rows.RestoreState(savedRows);
        m_recipe.uses().RestoreEntries(savedUses);
        m_recipe.record = savedRecord;
        m_objectId = savedIds[0];
        m_resultId = savedIds[1];
        m_recipe.setObjectId(savedIds[2]);
        m_list.setListId(savedIds[3]);
        m_recipe.changed = savedChanged[0];
        m_list.changed = savedChanged[1];
        m_doc->projectInfo().Anker14ID = savedAnchor;
        m_doc->setCurrentCommand(command);
        if (CNameList* names = m_doc->nameList(TabRecipe))
            names->OnUpdate();
        return -1;
    };
    // Nothing has been altered at this point, so there is nothing to put back.
    if (!tx.isActive())
        return -1;

    svRECIPE& r = m_recipe.record;
    if (m_objectId == 0) {
        r.CommonID = m_doc->GetNewMasterID();
        if (r.CommonID <= 0)
            return fail();
    }
    // From here on the sheet has an id, so another Apply overwrites this recipe instead of drawing
    // a second id.
    m_objectId = m_resultId = r.CommonID;
    if (m_list.Store(r.CommonID) != 0)
        return fail();
    r.Count = qint16(m_rows.GetCount());
    r.MIBListID = m_list.listId();
    if (m_pc.SavePc() != 0)
        return fail();
    r.DemandBitPCID = m_pc.GetPcId();
    int bitIndex = -1;
    QString bitSymbol;
    m_pc.GetBitArrayInfo(&bitIndex, &bitSymbol);
    r.BitOffset = bitIndex;
    r.BitSymbol = bitSymbol;
    const bool isNew = command == SheetCommand::New;
    // Follows the rows and the connection, since the record now carries their ids, the row count
    // and the bit.
    if (m_recipe.Store(r.CommonID, applyEnabled ? applyEnabled() : true, isNew) != 0)
        return fail();

    RecipeSystemRecords records(m_doc);
    if (records.UpdateRecipeTextList() != 0)
        return fail();
    CDeviceDll* device = m_doc->currentDevice();
    if (device && device->GetDeviceType() == GraphicPanel) {
        // Has to precede the rebuild: it looks for variables that a field shows but the variable
        // table lacks, and the rebuild would list them.
        records.CheckDisplayedVariables(r.CommonID);
        if (command == SheetCommand::Properties || command == SheetCommand::Edit) {
            // Adding passes over a recipe that already has rows in the variable table, so an
            // edited recipe needs the whole table rebuilt.
            if (!records.RebuildRecipeVariables())
                return fail();
        } else if (isNew) {
            if (!records.StoreSystemRecipe(r))
                return fail();
        }
    }
    if (!tx.commit())
        return fail();
    // A second Apply of the same sheet edits what the first one made.
    if (isNew)
        m_doc->setCurrentCommand(SheetCommand::Properties);
    m_doc->RefreshListView();
    return 0;
}

int RecipeSheetModel::Delete(qint32 id)
{
    if (id < 1)
        return 0;
    if (!m_doc || !m_doc->GetDatabase() || m_recipe.Read(id) != 0)
        return -1;
    const svRECIPE r = m_recipe.record;
    if (r.UseCount > 0) {
        DisplayUserMessage(TextUsed, 0, 0, r.Name, QString::number(r.UseCount));
        return 0;
    }
    // The question comes before the transaction opens, so none is held while the user decides.
    if (DisplayUserMessage(TextAskDelete, CaptionWarning, MessageBox::OkCancel | MessageBox::IconQuestion) != Answer::Ok)
        return 0;

    const qint32 savedAnchor = m_doc->projectInfo().Anker14ID;
    RecipeSystemRecords::OpenTables(m_doc);
    dao::Transaction tx(*m_doc->GetDatabase());
    CUpdateUseCount uses(m_doc);
    auto fail = [&] {
        uses.Rollback();
        tx.rollback();
        m_doc->projectInfo().Anker14ID = savedAnchor;
        return -1;
    };
    if (!tx.isActive())
        return -1;
    // What the recipe referred to is no longer used by it.
    if (r.MIBListID >= 1) {
        CDaoUserRecordset* lists = m_doc->recordset(TabMibList);
        svMibList row;
        int rc = lists->Read(r.MIBListID, &row);
        // A result of 0 is a row, a positive one the end of the list and a negative one an error.
        // Gap rows with id 0 hold no use to take back.
        for (; rc == 0; rc = lists->Read(-1, &row)) {
            if (row.MibID > 0 && uses.RemoveUse(qint16(row.MibType), row.MibID) != 0)
                return fail();
        }
        if (rc < 0 || m_list.DeleteList(r.MIBListID) != 0)
            return fail();
    }
    if (r.DemandBitPCID >= 1 && m_pc.DeletePc(r.DemandBitPCID, 0) != 0)
        return fail();
    if ((r.RecipeNameID > 0 && uses.RemoveUse('S', r.RecipeNameID) != 0)
        || (r.AcknowledgeID > 0 && uses.RemoveUse('D', r.AcknowledgeID) != 0))
        return fail();
    if (m_recipe.Delete(id) != 0)
        return fail();
    RecipeSystemRecords records(m_doc);
    // Runs after the recipe's own row is gone, so its number is found without a recipe and its
    // text entry is freed.
    if (records.UpdateRecipeTextList() != 0)
        return fail();
    records.DeleteRecipePages(id);
    // The use counts are committed while the transaction is still open, so a failure there undoes
    // the deletion as well.
    if (uses.Commit() != 0 || !tx.commit())
        return fail();
    if (CNameList* names = m_doc->nameList(TabRecipe))
        names->OnUpdate();
    return 1;
}

std::function<int(CVisuDoc*)>& recipeSheetRunner()
{
    static std::function<int(CVisuDoc*)> runner;
    return runner;
}

int OnPropertyRecipe(CVisuDoc* doc)
{
    if (!doc)
        return 0;
    switch (doc->currentCommand()) {
    case SheetCommand::New:
    case SheetCommand::Edit:
    case SheetCommand::Properties:
        return callService(recipeSheetRunner(), "CSheetRecipe", 0, doc);
    case SheetCommand::Clear: {
        RecipeSheetModel sheet;
        if (sheet.Init(doc) != 0)
            return -1;
        return sheet.Delete(doc->currentObjectId());
    }
    default:
        return 0;
    }
}
