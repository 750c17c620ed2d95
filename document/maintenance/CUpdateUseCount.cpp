/*
 * Tracks how often project objects are used while an edit is open. AddUse() raises the database
 * counter at once, while RemoveUse() only notes the release in the object's entry, so neither
 * lowers the stored counter before Commit(). Commit() then takes the releases off, and Rollback()
 * takes the additions back. Entries are found by id and type letter and stay after either call,
 * ready for the next round.
 */
#include "CUpdateUseCount.h"

#include "CDAOStructSet.h"
#include "MaintenanceDocument.h"

#include <algorithm>

namespace {

constexpr int kCounterLimit = 32767;

qint16 clampCounter(long value) { return qint16(std::clamp<long>(value, 0, kCounterLimit)); }

}  // namespace

CUpdateUseCount::CUpdateUseCount(MaintenanceDocument* doc)
{
    if (doc)
        Begin(doc);
}

CUpdateUseCount::CUpdateUseCount(CVisuDoc* doc)
{
    if (doc)
        Begin(doc);
}

void CUpdateUseCount::Begin(CVisuDoc* doc)
{
    m_document = DocumentMaintenance(doc);
    Begin(doc ? &m_document : nullptr);
}

// Drops the entries without settling them, so Commit() or Rollback() belongs before a second
// Begin(). The cached set goes too, as it came from the former document.
void CUpdateUseCount::Begin(MaintenanceDocument* doc)
{
    m_doc = doc;
    m_lastSet = nullptr;
    m_lastType = 0;
    m_entries.RemoveAll();
}

// The low byte is the type letter, and case counts: 'S' and 's' are different types.
bool CUpdateUseCount::IsCountedType(qint16 type)
{
    switch (type & 0xFF) {
    case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'N': case 'P':
    case 'R': case 'S': case 'T': case 'U': case 'V': case 'X': case 'Z':
    case 'd': case 'e': case 'h': case 'o': case 'p': case 's': case 't':
        return true;
    default:
        return false;
    }
}

CDAOStructSet* CUpdateUseCount::setFor(quint16 type)
{
    const quint16 code = type & 0xFF;
    if (!m_doc)
        return nullptr;
    if (!m_lastSet || m_lastType != code) {
        m_lastSet = m_doc->GetStructSetForType(code);
        m_lastType = code;
    }
    return m_lastSet;
}

int CUpdateUseCount::TrackObject(qint16 type, long id)
{
    if (!IsCountedType(type) || id <= 0)
        return 0;
    // A second entry for the same object would never be found; the first stays in charge.
    if (findEntry(quint16(type), id))
        return 0;
    svUseCount entry;
    entry.id = qint32(id);
    entry.type = quint16(type) & 0xFF;
    CDAOStructSet* set = setFor(entry.type);
    // A counter that cannot be read counts as 0: the database never holds less.
    entry.count = set ? clampCounter(set->GetCounter(id)) : 0;
    m_entries.Store(&entry);
    return 0;
}

svUseCount* CUpdateUseCount::findEntry(quint16 type, long id)
{
    // Ids are unique in a sound project; the letter still tells apart the objects of a
    // project where they are not.
    const quint16 code = type & 0xFF;
    for (svUseCount* e = m_entries.Find(id); e; e = m_entries.FindNext(id))
        if (e->type == code)
            return e;
    return nullptr;
}

svUseCount* CUpdateUseCount::entryFor(quint16 type, long id)
{
    if (svUseCount* found = findEntry(type, id))
        return found;
    TrackObject(qint16(type), id);
    return findEntry(type, id);
}

int CUpdateUseCount::AddUse(qint16 type, long id)
{
    if (!IsCountedType(type))
        return 0;
    if (id <= 0)
        return -1;
    svUseCount* entry = entryFor(quint16(type), id);
    if (!entry)
        return -1;
    // Taking back a pending release is enough: the database still counts that use, since
    // RemoveUse() did not touch it.
    if (entry->released > 0) {
        --entry->released;
        return 0;
    }
    CDAOStructSet* set = setFor(entry->type);
    // The counter moves before added grows, so a failure leaves nothing for Rollback() to take
    // back.
    if (!set || set->MoveCounter(id, +1) < 0)
        return -1;
    if (entry->added < kCounterLimit)
        ++entry->added;
    return 0;
}

int CUpdateUseCount::RemoveUse(qint16 type, long id)
{
    if (!IsCountedType(type))
        return 0;
    if (id <= 0)
        return -1;
    svUseCount* entry = entryFor(quint16(type), id);
    if (!entry)
        return -1;
    if (entry->released < kCounterLimit)
        ++entry->released;
    return 0;
}

// A newType of -1 means the type stays. Ids of 0 or less stand for no object and are skipped. If
// the add fails, the noted release remains until Commit() or Rollback().
int CUpdateUseCount::ReplaceUse(qint16 type, long oldId, long newId, qint16 newType)
{
    if (newType == -1) {
        newType = type;
        if (oldId == newId)
            return 0;
    } else if ((newType & 0xFF) == (type & 0xFF) && oldId == newId) {
        return 0;
    }
    if (oldId > 0 && RemoveUse(type, oldId) != 0)
        return -1;
    if (newId > 0 && AddUse(newType, newId) != 0)
        return -1;
    return 0;
}

int CUpdateUseCount::Commit()
{
    int result = 0;
    for (int i = 0; i < m_entries.GetSize(); ++i) {
        svUseCount* entry = m_entries.GetAt(i);
        const qint16 released = entry->released;
        const qint32 id = entry->id;
        const quint16 type = entry->type;
        // With count 5, 2 added and 3 released, count becomes 4; the database already stands at 7
        // and is moved by -3 to the same 4.
        entry->count = clampCounter(long(entry->count) + entry->added - released);
        entry->added = 0;
        entry->released = 0;
        if (released >= 1) {
            CDAOStructSet* set = setFor(type);
            if (!set || set->MoveCounter(id, -long(released)) < 0)
                result = -1;
        }
    }
    return result;
}

// Releases were only noted and are simply forgotten. With count 5 and 2 added the database goes
// from 7 back to 5; count needs no change, as AddUse() leaves it alone.
int CUpdateUseCount::Rollback()
{
    int result = 0;
    for (int i = 0; i < m_entries.GetSize(); ++i) {
        svUseCount* entry = m_entries.GetAt(i);
        const qint16 added = entry->added;
        const qint32 id = entry->id;
        const quint16 type = entry->type;
        entry->added = 0;
        entry->released = 0;
        if (added >= 1) {
            CDAOStructSet* set = setFor(type);
            if (!set || set->MoveCounter(id, -long(added)) < 0)
                result = -1;
        }
    }
    return result;
}

int CUpdateUseCount::ResetUse(qint16 type, long id)
{
    if (!IsCountedType(type) || id <= 0)
        return 0;
    CDAOStructSet* set = setFor(quint16(type));
    if (!set)
        return -1;
    const int stored = set->GetCounter(id);
    if (stored < 0)
        return -1;
    // Moving by minus the stored value brings the counter to 0.
    return set->MoveCounter(id, -long(stored)) < 0 ? -1 : 0;
}

// Pending releases are not subtracted, as with the stored counter: 5 counted, 2 added and 3
// released give 7. Asking also starts tracking an object not seen before.
int CUpdateUseCount::GetUseCount(qint16 type, long id)
{
    if (!IsCountedType(type))
        return 0;
    if (id <= 0)
        return -1;
    const svUseCount* entry = entryFor(quint16(type), id);
    if (!entry)
        return -1;
    return std::min(int(entry->count) + int(entry->added), kCounterLimit);
}
