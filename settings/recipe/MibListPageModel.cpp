/*
 * Keeps the variable rows of a recipe and works out which variables the source list may offer. The
 * rows belong to the caller and are only referenced, so edits made through the recipe page's list
 * show up here too. Init must come before Read, and only a loaded list is stored. Adding and
 * removing respect the lock and set the changed mark that Store looks at.
 */
#include "MibListPageModel.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "SchemaPages.h"
#include "SchemaVariables.h"

int MibListPageModel::Init(CVisuDoc* doc)
{
    m_doc = doc;
    m_state = Initialised;
    changed = false;
    m_rows.Init(doc);
    m_rows.setMode(0);
    return doc ? 0 : -1;
}

int MibListPageModel::Read(qint32 listId)
{
    if (m_state < Initialised)
        return -1;
    m_listId = listId;
    m_state = Loaded;
    if (m_rows.Fill(listId) != 0)
        return -1;
    // Rows are numbered afresh once the fill has succeeded.
    m_rows.Renumber();
    return 0;
}

int MibListPageModel::Load(qint32 listId)
{
    if (Read(listId) != 0)
        return -1;
    changed = false;
    return 0;
}

int MibListPageModel::Store(qint32 recipeId)
{
    if (m_state != Loaded)
        return 0;
    // An unchanged list is skipped only under its own id. List 7 stored as 12 is written in full
    // even without an edit, which is how a copy gets its rows.
    if (!changed && recipeId == m_listId)
        return 0;
    if (recipeId == -1)
        recipeId = m_listId;
    m_listId = recipeId;
    const int stored = m_rows.Store(recipeId);
    if (stored < 0)
        return -1;
    // A result of 0 leaves no list behind, so the id is cleared as well.
    if (stored == 0)
        m_listId = 0;
    changed = false;
    return 0;
}

int MibListPageModel::DeleteList(qint32 listId)
{
    if (m_state < Initialised || !m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabMibList);
    return set && set->Del(listId, 0, false) >= 0 ? 0 : -1;
}

bool MibListPageModel::SetType(char letter)
{
    if (letter == m_type)
        return false;
    m_type = letter;
    return true;
}

// Only 'S' and 'D' have hidden objects; other letters give an empty set. Each call walks the whole
// table of the letter, so the result follows the current database content.
QSet<qint32> MibListPageModel::hiddenIds(char letter) const
{
    QSet<qint32> hidden;
    dao::Database* db = m_doc ? m_doc->GetDatabase() : nullptr;
    if (!db)
        return hidden;
    const dao::Filter owned = dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0);
    // The walk uses a recordset of its own, which leaves the position of the document's shared one
    // alone.
    if (letter == 'S') {
        // The panel's own date and time strings cannot be part of a recipe.
        CDaoUserRecordset walk(VSMIB_Def, db);
        svSMIB row;
        for (int rc = walk.Find(owned, &row); rc == 0; rc = walk.FindNext(&row)) {
            if (row.Name.startsWith(QLatin1String("Sys_Date"), Qt::CaseInsensitive)
                || row.Name.startsWith(QLatin1String("Sys_Time"), Qt::CaseInsensitive))
                hidden.insert(row.CommonID);
        }
    } else if (letter == 'D') {
        // Nor the lines of dynamic menus.
        CDaoUserRecordset walk(VDMIB_Def, db);
        CDaoUserRecordset* functions = m_doc->recordset(TabFunct);
        svDMIB row;
        for (int rc = walk.Find(owned, &row); rc == 0; rc = walk.FindNext(&row)) {
            svFUNCT function;
            // A variable is hidden only if its function can be read and is a dynamic menu; one
            // without a function stays on offer.
            if (row.FktID > 0 && functions->Read(row.FktID, &function) == 0
                && function.FktID == DynamicMenuFunction)
                hidden.insert(row.CommonID);
        }
    }
    return hidden;
}

QSet<qint32> MibListPageModel::ExcludedIds() const
{
    QSet<qint32> ids = hiddenIds(m_type);
    for (int i = 0; i < m_rows.GetCount(); ++i) {
        const svMibList* row = static_cast<const MibListRows&>(m_rows).GetRow(i);
        // Copied first: QSet::insert binds a reference, and the packed row's id is misaligned.
        const qint32 id = row->MibID;
        // Ids count per letter: with rows A 5 and D 7 and the letter 'A', only 5 is excluded, and
        // an analog 7 can still be added.
        if (row->MibType == quint8(m_type))
            ids.insert(id);
    }
    return ids;
}

int MibListPageModel::ElementWidth(char letter, qint32 id) const
{
    return m_rows.GetElementSize(letter, id);
}

bool MibListPageModel::AddVariables(const QList<qint32>& ids, int at)
{
    if (locked)
        return false;
    bool added = false;
    for (const qint32 id : ids) {
        if (id <= 0)
            continue;
        // Moving the position on keeps the given order: ids 10 and 11 at 2 land in rows 2 and 3.
        // At -1 it stays put and each one is appended.
        m_rows.InsertObject(at, m_type, id, ElementWidth(m_type, id));
        if (at >= 0)
            ++at;
        added = true;
    }
    if (added)
        changed = true;
    return added;
}

QList<qint32> MibListPageModel::RemoveRows(const QList<int>& rows)
{
    QList<qint32> returned;
    if (locked)
        return returned;
    // Rows of any letter are emptied, but only ids of the current letter are returned, because the
    // source list shows no others. Gap rows and row numbers without a row are passed over.
    QList<int> emptied;
    for (const int n : rows) {
        const svMibList* row = static_cast<const MibListRows&>(m_rows).GetRow(n);
        if (!row || row->MibType == ' ' || row->MibID == 0)
            continue;
        if (row->MibType == quint8(m_type))
            returned.append(row->MibID);
        emptied.append(n);
    }
    // With nothing to empty, the changed mark stays as it was.
    if (emptied.isEmpty())
        return returned;
    m_rows.EmptyRows(emptied);
    changed = true;
    return returned;
}
