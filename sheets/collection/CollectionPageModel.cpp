/*
 * Loads, edits and stores the element list of a collection and, when embedded, the owner's
 * multiplex record that points to it. Init comes before Read, which works out the parent id whose
 * rows fill m_elements. Edits change the fields and set the changed flag. Store writes rows,
 * records and use counts in one transaction and then updates the m_counted members. These remember
 * which uses the owner already holds, so a later store counts differences and not totals.
 */
#include "CollectionPageModel.h"

#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "SheetProtocol.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"

CollectionPageModel::CollectionPageModel(MibListRows& elements) : m_elements(elements) {}

int CollectionPageModel::Init(CVisuDoc* doc, bool standAlone, char defaultType)
{
    m_doc = doc;
    m_standAlone = standAlone;
    m_elements.Init(doc);
    m_elements.setMode(1);
    m_uses.Begin(doc);
    elementType = standAlone ? 'A' : defaultType;
    indexType = 'A';
    return 0;
}

QString CollectionPageModel::uniqueDefaultName() const
{
    QString text = loadText(TextDefaultName);
    if (CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabCollection) : nullptr)
        MakeNameUnique(*set, text);
    return text.left(31);
}

// The text is trimmed first, so a name typed with outer spaces is still found. Blank text, a
// missing name list and an unknown name give 0 alike.
qint32 CollectionPageModel::FindCollection(const QString& text) const
{
    CNameList* names = m_doc ? m_doc->nameList(TabCollection) : nullptr;
    if (!names || text.trimmed().isEmpty())
        return 0;
    const long id = names->FindInList(text.trimmed());
    return id > 0 ? qint32(id) : 0;
}

int CollectionPageModel::fillElements(long parent)
{
    if (m_elements.Fill(parent) != 0)
        return -1;
    m_elements.Renumber();
    // The first row decides the element type shown. An empty list leaves the type as it was, so a
    // new page keeps the letter set by Init.
    if (const svMibList* first = m_elements.GetRow(0))
        elementType = char(first->MibType);
    return 0;
}

int CollectionPageModel::readCollection(qint32 collectionId, bool trackUse)
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabCollection) : nullptr;
    if (!set)
        return -1;
    svCOLLECTION row;
    const int rc = set->Read(collectionId > 0 ? collectionId : 0, &row);
    if (rc < 0)
        return -1;
    // A positive result is no failure: record 0 supplies the starting values and m_collectionId
    // ends as 0, which marks the page as holding a new collection.
    if (rc != 0) {
        collectionId = 0;
        if (set->Read(0, &row) != 0)
            return -1;
    }
    collection = row;
    m_collectionId = collectionId > 0 ? collectionId : 0;
    // An embedded owner holds one use of its collection, noted under the letter 'N'. The
    // stand-alone page has no owner, and Reload moves the use itself, so both pass false for
    // trackUse.
    if (trackUse && m_collectionId > 0)
        m_uses.TrackObject('N', m_collectionId);
    group = row.Group1;
    comment = row.Comment;
    return 0;
}

int CollectionPageModel::Read(qint32 id)
{
    if (!m_doc)
        return -1;
    m_readId = id;
    m_unnamedParent = 0;
    m_countedCollection = 0;
    m_countedIndex = 0;
    bool fromCollection = true;
    long parent = 0;
    qint32 collectionId = 0;
    if (m_standAlone) {
        collectionId = id;
    } else {
        m_ownerId = id;
        CDaoUserRecordset* set = m_doc->recordset(TabMultiplex);
        if (!set)
            return -1;
        svMULTIPLEX row;
        const int rc = set->Read(id > 0 ? id : 0, &row);
        if (rc < 0)
            return -1;
        if (rc != 0) {
            m_ownerId = 0;
            if (set->Read(0, &row) != 0)
                return -1;
        }
        multiplex = row;
        indexType = row.MibType == 'D' ? 'D' : 'A';
        indexId = row.MibID;
        m_countedIndex = indexId;
        m_countedIndexType = indexType;
        if (indexId > 0)
            m_uses.TrackObject(qint16(indexType), indexId);
        // State tells what MuxTabID means. With State 1 and MuxTabID 40, collection 40 is loaded
        // and its rows are shown. With State 0 and MuxTabID 12, the rows under parent 12 are the
        // owner's unnamed list, no collection is loaded and the name stays empty.
        if (row.State == 1) {
            collectionId = row.MuxTabID;
        } else {
            fromCollection = false;
            parent = row.MuxTabID;
            // Remembered for an existing owner alone, because Store deletes the rows under this
            // parent when the elements move elsewhere.
            if (m_ownerId > 0)
                m_unnamedParent = parent;
        }
    }
    if (readCollection(collectionId, !m_standAlone) != 0)
        return -1;
    m_countedCollection = m_standAlone ? 0 : m_collectionId;
    if (m_collectionId == 0)
        name = fromCollection ? uniqueDefaultName() : QString();
    else
        name = collection.Name;
    // MIBListID names the parent of the collection's rows; where it is not set, the rows are
    // looked for under the collection's own id.
    if (fromCollection)
        parent = collection.MIBListID > 0 ? collection.MIBListID : m_collectionId;
    if (fillElements(parent) != 0)
        return -1;
    changed = false;
    return 0;
}

int CollectionPageModel::Reload(qint32 collectionId)
{
    const bool wasStandAlone = m_standAlone;
    m_standAlone = true;
    const qint32 previous = m_countedCollection;
    const int rc = readCollection(collectionId, false);
    m_standAlone = wasStandAlone;
    if (rc != 0)
        return -1;
    name = collection.Name;
    // The owner's use moves at once and m_countedCollection follows, so the next Store finds the
    // use already in place and does not move it again.
    if (!m_standAlone && previous != m_collectionId) {
        if (m_uses.ReplaceUse('N', previous, m_collectionId) != 0)
            return -1;
        m_countedCollection = m_collectionId;
    }
    if (fillElements(collection.MIBListID > 0 ? collection.MIBListID : m_collectionId) != 0)
        return -1;
    // The owner's record does not point to this collection yet, and Store returns early for an
    // unchanged page, so the flag has to be set here.
    changed = true;
    return 0;
}

void CollectionPageModel::GetFirstElement(char* type, qint32* id) const
{
    if (const svMibList* first = static_cast<const MibListRows&>(m_elements).GetRow(0)) {
        *type = char(first->MibType);
        *id = first->MibID;
        return;
    }
    *type = indexType;
    *id = 0;
}

void CollectionPageModel::AddElements(const QList<qint32>& ids)
{
    for (const qint32 id : ids) {
        if (id > 0)
            m_elements.AppendObject(elementType, id, 0);
    }
    m_elements.Renumber();
    if (!ids.isEmpty())
        changed = true;
}

int CollectionPageModel::RemoveElements(const QList<int>& rows)
{
    const int removed = m_elements.RemoveRows(rows, false);
    m_elements.Renumber();
    if (removed > 0)
        changed = true;
    return removed;
}

bool CollectionPageModel::ChangeElementType(char letter)
{
    if (letter == elementType)
        return true;
    // Any answer but Yes leaves type and rows untouched. AddElements gives new rows the current
    // type, so the list is emptied before the letter changes and types do not mix.
    if (DisplayUserMessage(TextChangeType, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion) !=
        Answer::Yes)
        return false;
    // Emptying the list notes a release for every element read; uses added in this edit
    // and released again cancel out.
    QList<int> all;
    for (int i = 0; i < m_elements.GetCount(); ++i)
        all.append(i);
    m_elements.RemoveRows(all, true);
    m_elements.Renumber();
    elementType = letter;
    changed = true;
    return true;
}

void CollectionPageModel::ChangeIndexType(char letter)
{
    if (letter == 'D')
        DisplayUserMessage(TextDigitalIndexType, CaptionWarning, MessageBox::IconWarning);
    // An index id has meaning only together with its type, so another letter clears it to 0;
    // choosing the same letter again keeps the variable.
    if (letter != indexType) {
        indexType = letter;
        indexId = 0;
    }
    changed = true;
}

void CollectionPageModel::SetIndexVariable(qint32 id)
{
    if (id != indexId)
        changed = true;
    indexId = id > 0 ? id : 0;
}

void CollectionPageModel::SetName(const QString& text)
{
    if (text != name)
        changed = true;
    name = text.left(31);
}

bool CollectionPageModel::CheckData(int* control)
{
    int local = 0;
    int& focus = control ? *control : local;
    focus = 0;
    if (m_elements.GetCount() == 0) {
        DisplayUserMessage(TextEmpty, CaptionWarning, MessageBox::IconWarning);
        focus = IdElements;
        return false;
    }
    // With index type 'D', two elements pass silently, while three or more need a Yes. The
    // stand-alone page has no index variable and skips the question.
    if (!m_standAlone && indexType == 'D' && m_elements.GetCount() >= 3 &&
        DisplayUserMessage(TextDigitalIndex, CaptionWarning, MessageBox::YesNo | MessageBox::IconWarning) !=
            Answer::Yes) {
        focus = IdIndexType;
        return false;
    }
    return true;
}

void CollectionPageModel::DetachFromOwner()
{
    if (m_standAlone)
        return;
    // With the counted members at 0, the next Store takes no use as already held. Clearing
    // m_unnamedParent keeps that Store from deleting the source's rows, and m_storedId at -1 keeps
    // it from returning early.
    m_ownerId = 0;
    m_readId = 0;
    m_storedId = -1;
    m_countedCollection = 0;
    m_countedIndex = 0;
    m_unnamedParent = 0;
    changed = true;
}

int CollectionPageModel::Store(qint32 id)
{
    if (!m_doc || !m_doc->GetDatabase())
        return -1;
    if (id == -1)
        id = m_readId;
    // m_storedId is set by a successful Store and not by Read, so an unchanged page is skipped
    // only when it is stored again under the same id.
    if (!changed && id == m_storedId)
        return 0;
    CDaoUserRecordset* collections = m_doc->recordset(TabCollection);
    CDaoUserRecordset* rows = m_doc->recordset(TabMibList);
    CDaoUserRecordset* multiplexes = m_doc->recordset(TabMultiplex);
    if (!collections || !rows || !multiplexes)
        return -1;

    // One savepoint: a failure leaves no row, no counter and no id of this store behind.
    MibListRows::Snapshot savedRows;
    // The rollback covers the database alone. Rows, noted uses and ids in memory are copied here
    // and put back by fail, so that a second attempt starts from the same state as the first.
    m_elements.SaveState(&savedRows);
    CVUseCountArray savedUses;
    m_uses.SaveEntries(&savedUses);
    const svCOLLECTION savedCollection = collection;
    const svMULTIPLEX savedMultiplex = multiplex;
    const qint32 savedIds[] = {m_collectionId, m_countedCollection, m_countedIndex, m_ownerId, qint32(m_unnamedParent)};
    const char savedIndexType = m_countedIndexType;
    dao::Transaction tx(*m_doc->GetDatabase());
    auto fail = [&] {
        tx.rollback();
        m_elements.RestoreState(savedRows);
        m_uses.RestoreEntries(savedUses);
        collection = savedCollection;
        multiplex = savedMultiplex;
        m_collectionId = savedIds[0];
        m_countedCollection = savedIds[1];
        m_countedIndex = savedIds[2];
        m_ownerId = savedIds[3];
        m_unnamedParent = savedIds[4];
        m_countedIndexType = savedIndexType;
        return -1;
    };
    if (!tx.isActive())
        return -1;

    const bool named = m_standAlone || isNamed();
    long parent = 0;
    qint32 collectionId = 0;
    if (m_standAlone) {
        collectionId = id;
        parent = id;
    } else if (named) {
        // When embedded, the name decides which collection is written. If the page shows
        // collection 40 named Pump and an unknown name Valve is typed, a new id is drawn and 40
        // stays as it is. If Valve exists, its collection receives these elements. The comparison
        // without case keeps 40 for the text pump even if the lookup misses it.
        collectionId = FindCollection(name);
        if (collectionId == 0 && m_collectionId > 0 && collection.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            collectionId = m_collectionId;
        if (collectionId == 0) {
            collectionId = m_doc->GetNewMasterID();
            if (collectionId <= 0)
                return fail();
            collection.UseCount = 0;
        }
        parent = collectionId;
    } else {
        parent = id;
    }
    if (parent <= 0)
        return fail();

    // The owner's earlier unnamed list goes when its elements now hang elsewhere.
    if (!m_standAlone && m_unnamedParent > 0 && m_unnamedParent != parent) {
        svMibList old;
        int rc = rows->Read(m_unnamedParent, &old);
        // Reading with -1 steps on to the next row. The uses are released before Del, since the
        // type and id of each element come from the rows themselves. A positive result ends the
        // loop normally, a negative one fails the store.
        for (; rc == 0; rc = rows->Read(-1, &old)) {
            if (m_uses.RemoveUse(qint16(old.MibType), old.MibID) != 0)
                return fail();
        }
        if (rc < 0 || rows->Del(m_unnamedParent, 0, false) < 0)
            return fail();
    }

    m_elements.Renumber();
    if (m_elements.Store(parent) < 0)
        return fail();

    if (named) {
        collection.CommonID = collectionId;
        collection.Name = m_standAlone && name.trimmed().isEmpty() ? collection.Name : name.trimmed();
        // A name another collection has is counted up, as every object name is.
        const qint32 holder = FindCollection(collection.Name);
        // This concerns the stand-alone page, whose id comes from the caller. The embedded page
        // took its id from the same lookup, so there the holder is the collection itself or 0.
        if (holder > 0 && holder != collectionId) {
            QString unique = collection.Name;
            MakeNameUnique(*collections, unique);
            collection.Name = unique.left(31);
        }
        collection.Group1 = group;
        collection.Comment = comment;
        collection.MIBListID = qint32(parent);
        const svMibList* first = static_cast<const MibListRows&>(m_elements).GetRow(0);
        collection.DefaultID = first ? first->MibID : 0;
        collection.DefaultType = first ? first->MibType : quint8('A');
        // The counter as it stands in the project; the owner's use moves below.
        svCOLLECTION stored;
        collection.UseCount = collections->Read(collectionId, &stored) == 0 ? stored.UseCount : qint16(0);
        if (collections->Write(collectionId, &collection) != 0)
            return fail();
        // If the owner held collection 40 and now stores 52, one use moves from 40 to 52. With
        // equal ids nothing moves, so repeated stores do not raise the counter.
        if (!m_standAlone && m_countedCollection != collectionId) {
            if (m_uses.ReplaceUse('N', m_countedCollection, collectionId) != 0)
                return fail();
        }
    } else if (!m_standAlone && m_countedCollection > 0) {
        // The name was cleared, so the owner goes back to an unnamed list and gives up its use;
        // the collection's own record and rows remain.
        if (m_uses.RemoveUse('N', m_countedCollection) != 0)
            return fail();
    }

    if (!m_standAlone) {
        const qint32 variable = indexId > 0 ? indexId : 0;
        // Id and type are compared together, because the same number under another letter is a
        // different variable. The old use is released under the old letter and the new one added
        // under the new letter.
        if (variable != m_countedIndex || indexType != m_countedIndexType) {
            if (m_countedIndex > 0 && m_uses.RemoveUse(qint16(m_countedIndexType), m_countedIndex) != 0)
                return fail();
            if (variable > 0 && m_uses.AddUse(qint16(indexType), variable) != 0)
                return fail();
        }
        multiplex.ParentID = id;
        multiplex.MibID = variable;
        multiplex.MibType = quint8(indexType);
        // State and MuxTabID must be written as a pair, since Read uses State to tell a collection
        // id from the parent of an unnamed list.
        multiplex.State = named ? 1 : 0;
        multiplex.MuxTabID = named ? collectionId : qint32(parent);
        multiplex.MuxCount = qint16(m_elements.GetCount());
        if (multiplexes->Write(id, &multiplex) != 0)
            return fail();
    }
    // The use counts are committed while the transaction is still open, so a failure here or in
    // the final commit takes rows, records and counters back together.
    if (m_uses.Commit() != 0)
        return fail();
    if (!tx.commit())
        return fail();

    // From here on the store is final. The members now describe what the database holds and are
    // the base the next Store compares with.
    m_collectionId = named ? collectionId : 0;
    m_countedCollection = m_standAlone ? 0 : m_collectionId;
    m_countedIndex = m_standAlone ? 0 : indexId;
    m_countedIndexType = indexType;
    m_unnamedParent = !m_standAlone && !named ? parent : 0;
    if (!m_standAlone)
        m_ownerId = id;
    m_readId = id;
    m_storedId = id;
    changed = false;
    if (named) {
        svCOLLECTION stored;
        // The commit of the uses may have changed the counter after the record was written. It is
        // read again because elementTypeEnabled depends on it.
        if (collections->Read(collectionId, &stored) == 0)
            collection.UseCount = stored.UseCount;
        if (CNameList* names = m_doc->nameList(TabCollection))
            names->OnUpdate();
        if (CNameList* groups = m_doc->nameList(TabGroup))
            groups->OnUpdate();
    }
    return 0;
}

void CollectionPageModel::TurnIntoNew()
{
    // The page and the element rows note uses separately, so both are rolled back before Read(0)
    // replaces the content. Begin has to come before Read, which may track uses again.
    m_uses.Rollback();
    m_elements.useCounts().Rollback();
    m_uses.Begin(m_doc);
    Read(0);
    m_readId = 0;
    m_storedId = -1;
    changed = true;
}

void CollectionPageModel::CopyAsNew()
{
    // Elements, group and comment stay; the ids and the counter are cleared, and a counter of 0
    // also makes the element type changeable again. A blank name falls back to the name last read
    // or stored.
    QString unique = name.trimmed().isEmpty() ? collection.Name : name.trimmed();
    if (CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabCollection) : nullptr)
        MakeNameUnique(*set, unique);
    name = unique.left(31);
    // The rows go under the new id as new rows, each counting one more use there.
    collection.CommonID = 0;
    collection.UseCount = 0;
    m_collectionId = 0;
    m_readId = 0;
    m_storedId = -1;
    changed = true;
}

void CollectionPageModel::Cancel()
{
    m_uses.Rollback();
    m_elements.useCounts().Rollback();
    m_uses.Begin(m_doc);
    // Store sets m_readId too, so a cancel after an apply returns to the state last stored and not
    // to the one first opened.
    Read(m_readId);
}
