/*
 * Joins the base page and the scale page of an instrument into one object that is read, stored,
 * replaced or copied as a whole. Reading goes from base to scale, because the base record holds
 * the scale's key and layout bits. Storing goes from scale to base inside one savepoint, and a
 * failure brings back the saved values of both pages. An m_editId of 0 marks an object without a
 * row, for which StoreAll draws a new id.
 */
#include "BmibSheetModel.h"

#include "CVisuDoc.h"
#include "SheetStoreScope.h"

BmibSheetModel::BmibSheetModel(CVisuDoc* doc, const QString* name)
{
    Init(doc);
    Read(m_editId, name);
}

int BmibSheetModel::Init(CVisuDoc* doc)
{
    m_doc = doc;
    m_pointer = doc && doc->pointerVariant() != 0;
    m_editId = doc && doc->currentCommand() != SheetCommand::New ? doc->currentObjectId() : 0;
    if (m_base.Init(doc, m_pointer, nullptr) != 0)
        return -1;
    // The scale model points into m_base.record, so a copied sheet model would still edit the
    // record of its source.
    return m_scale.Init(doc, &m_base.record, m_pointer);
}

int BmibSheetModel::Read(qint32 id, const QString* name)
{
    m_base.givenName = name ? name->left(31) : QString();
    if (m_base.Read(id) != 0)
        return -1;
    return m_scale.Read(m_base.record.ScalID);
}

int BmibSheetModel::StoreAll()
{
    if (!m_doc)
        return -1;
    // Taken before anything changes, for the failure path to put back.
    const svPMIB record = m_base.record;
    const BmibScaleModel::State scaleTrail = m_scale.trail();
    const qint32 editId = m_editId;
    const int command = m_base.command;
    const QString storedGroup = m_base.storedGroup;
    const bool baseModified = m_base.modified;
    SheetStoreScope scope(m_doc, {&m_scale.uses()});
    auto fail = [&] {
        scope.rollback();
        m_base.record = record;
        m_base.command = command;
        m_base.storedGroup = storedGroup;
        m_base.modified = baseModified;
        // The base store may already have switched the document from New to Properties.
        m_doc->setCurrentCommand(command);
        m_scale.restore(scaleTrail);
        m_editId = editId;
        return -1;
    };
    if (!scope.isActive())
        return fail();
    // Sampled now, because storing the scale clears its flag; the base would then skip its write
    // after an edit made only on the scale page.
    const bool modified = anyModified();
    if (m_editId == 0) {
        if (!modified)
            return 0;
        m_base.record.CommonID = m_doc->GetNewMasterID();
        m_base.record.UseCount = 0;
        if (m_base.record.CommonID <= 0)
            return fail();
    }
    const qint32 id = m_base.record.CommonID;
    // The scale row is keyed by the object's own id. For a new object or a copy this differs from
    // the owner last read, so the scale adds a row.
    m_base.record.ScalID = id;
    if (m_scale.Store(id) != 0)
        return fail();
    if (m_base.Store(id, modified) != 0)
        return fail();
    if (!scope.commit())
        return fail();
    m_editId = m_resultId = id;
    m_doc->RefreshListView();
    return 0;
}

int BmibSheetModel::OnSheetApply(int /*fromBasic*/)
{
    return StoreAll() == 0 ? 1 : 0;
}

// The views are told to refill even if the scale could not be read, but not if the base load
// failed.
int BmibSheetModel::OnSheetLoad(qint32 id, int newEditId)
{
    m_editId = newEditId;
    if (m_base.Load(id) != 0)
        return -1;
    const int rc = m_scale.Reload(m_base.record.ScalID);
    if (onReloaded)
        onReloaded();
    return rc;
}

void BmibSheetModel::TurnIntoNew(const QString& typedName)
{
    // Copied first, since the argument may refer to the very name that the load overwrites.
    const QString typed = typedName;
    OnSheetLoad(0, 0);
    m_base.TurnIntoNew(typed);
}

void BmibSheetModel::TurnIntoCopy()
{
    // Reads the stored object again, so unsaved edits do not go into the copy; edit id 0 makes the
    // next store create a new one.
    OnSheetLoad(m_base.shownId, 0);
    m_base.TurnIntoCopy();
    m_scale.ForgetStoredUses();
    m_scale.modified = true;
}
