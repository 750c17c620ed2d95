/*
 * Loads one object's function records into memory, lets an editor change them and writes them back
 * while keeping the use counts balanced. m_changes ties the steps together: Load registers -1 for
 * every counted reference, Save adds +1 for what it stores and hands the list to
 * UpdateUseCountList, so unchanged references cancel out. Delete applies the releases alone. A
 * record's ID carries its state: above 0 it has a stored row, 0 is new, and a negative ID marks a
 * deleted one.
 */
#include "CFunctionBuffer.h"

#include "CDaoUserRecordset.h"
#include "FunctionParameterIds.h"
#include "FunctionParameterText.h"
#include "MaintenanceDocument.h"

#include <algorithm>

namespace {

constexpr int kFunctionTable = 131;
// A trailing entry of this function number is not taken into the buffer.
constexpr qint16 kSkippedTrailingFunction = 8452;

}  // namespace

CFunctionBuffer::CFunctionBuffer(MaintenanceDocument* doc) : m_doc(doc) {}

// m_doc points into this object's own m_document here, so the buffer must stay at its address. A
// null doc leaves m_doc null, and Save and Delete then return -1.
CFunctionBuffer::CFunctionBuffer(CVisuDoc* doc) : m_document(doc), m_doc(doc ? &m_document : nullptr) {}

CFunctionBuffer::~CFunctionBuffer() = default;

CDaoUserRecordset* CFunctionBuffer::functionSet() const
{
    return m_doc ? m_doc->GetRecordsetForType(kFunctionTable) : nullptr;
}

void CFunctionBuffer::CreateEmpty()
{
    if (m_function)
        return;
    m_function = std::make_unique<svFUNCT>();
    m_function->State = 64;
}

void CFunctionBuffer::freeFunction()
{
    m_function.reset();
    m_firstParameter = 0;
}

void CFunctionBuffer::ClearLists()
{
    m_entries.clear();
    m_removed.clear();
    m_changes.clear();
}

void CFunctionBuffer::ParseUseCounts(const QString& text, int delta)
{
    ForEachParameterItem(text, true, [&](const FunctionParameterItem& item) {
        // Kind 0 means the parameter is not counted. Deltas gather per object and kind, so an
        // object named twice in the loaded texts stands at -2.
        if (const int kind = CountedParameterKind(item.kind); kind && item.id > 0)
            FindOrAddUseCountEntry(m_changes, item.id, char(kind)).delta += delta;
    });
}

void CFunctionBuffer::ParseEntries(int delta)
{
    for (const auto& entry : m_entries)
        ParseUseCounts(entry->FktParameter, delta);
}

int CFunctionBuffer::Load(long id)
{
    if (id == 0)
        return 0;
    CDaoUserRecordset* set = functionSet();
    if (!set)
        return -1;
    int rc = 0;
    // The first read asks for the id and later ones pass -1 to go on; result 1 is the normal end
    // and is returned as 0.
    for (long key = id;; key = -1) {
        auto record = std::make_unique<svFUNCT>();
        rc = set->Read(key, record.get());
        if (rc != 0)
            break;
        // FktID is compared as an unsigned 16-bit value: a stored -25536 matches 40000 in the
        // list.
        if (std::find(m_leftOut.begin(), m_leftOut.end(), qint32(quint16(record->FktID))) != m_leftOut.end())
            continue;
        if (record->Index == 0 && !m_function) {
            qsizetype blanks = 0;
            while (blanks < record->FktParameter.size() && record->FktParameter[blanks].isSpace())
                ++blanks;
            record->FktParameter.remove(0, blanks);
            m_function = std::move(record);
            if (!m_function->FktParameter.isEmpty()) {
                const QStringView text = m_function->FktParameter;
                const qsizetype end = text.indexOf(u';');
                m_firstParameter = int(ParameterNumber(end < 0 ? text : text.left(end)));
                ParseUseCounts(m_function->FktParameter, -1);
            }
            continue;
        }
        auto place = std::find_if(m_entries.begin(), m_entries.end(),
                                  [&](const auto& e) { return e->Index > record->Index; });
        // The test looks only at the entries read so far; an entry with this number that sorts
        // before one already taken is kept.
        if (place == m_entries.end() && record->FktID == kSkippedTrailingFunction)
            continue;
        m_entries.insert(place, std::move(record));
    }
    if (!m_entries.empty())
        ParseEntries(-1);
    return rc == 1 ? 0 : rc;
}

int CFunctionBuffer::Save(long objectId)
{
    CDaoUserRecordset* set = functionSet();
    if (!set)
        return -1;
    int result = 0;
    if (m_function) {
        // A deleted function gets no +1, so the release registered at loading stands.
        if (m_deleteMark) {
            if (m_function->ID > 0) {
                result += set->Del(m_function->ParentID, m_function->ID, false);
                m_function->ID = -m_function->ID;
            }
        } else {
            m_function->ParentID = qint32(objectId);
            result += set->Write(m_function->ID, m_function.get());
            ParseUseCounts(m_function->FktParameter, +1);
        }
    }
    for (const auto& entry : m_entries) {
        entry->ParentID = qint32(objectId);
        result += set->Write(entry->ID, entry.get());
    }
    ParseEntries(+1);
    UpdateUseCountList(m_doc, m_changes);
    // What is stored now is what the next save or delete releases.
    if (m_function && !m_deleteMark)
        ParseUseCounts(m_function->FktParameter, -1);
    ParseEntries(-1);
    // A failed delete keeps its positive ID and ends the loop, so the next Save tries it and the
    // rest again; negated IDs are passed over.
    for (const auto& removed : m_removed) {
        if (removed->ID <= 0)
            continue;
        const int rc = set->Del(objectId, removed->ID, false);
        result += rc;
        if (rc < 0)
            break;
        removed->ID = -removed->ID;
    }
    m_cleared = 0;
    return result;
}

int CFunctionBuffer::Delete(long objectId)
{
    CDaoUserRecordset* set = functionSet();
    if (!set)
        return -1;
    int result = 0;
    if (m_function && m_function->ID > 0) {
        result += set->Del(m_function->ParentID, m_function->ID, false);
        m_function->ID = -m_function->ID;
    }
    for (Records* list : {&m_entries, &m_removed}) {
        for (const auto& record : *list) {
            if (record->ID <= 0)
                continue;
            result += set->Del(objectId, record->ID, false);
            record->ID = -record->ID;
        }
    }
    UpdateUseCountList(m_doc, m_changes);
    return result;
}

int CFunctionBuffer::Reload(long id, bool saveFirst)
{
    // Clear set every ParentID to 0, so an entry with one above 0 was given its owner afterwards,
    // and the whole copy is saved under that id. Without such an entry the copy is dropped
    // unsaved.
    if (!m_entries.empty() && saveFirst && m_cleared) {
        const auto owned = std::find_if(m_entries.begin(), m_entries.end(),
                                        [](const auto& e) { return e->ParentID > 0; });
        if (owned != m_entries.end() && Save((*owned)->ParentID) != 0)
            return -1;
    }
    // The pending changes belong to what was loaded before; keeping them would release
    // the old references twice.
    ClearLists();
    freeFunction();
    return Load(id) != 0 ? -1 : 0;
}

void CFunctionBuffer::Clear()
{
    if (m_function) {
        m_function->ParentID = 0;
        m_function->ID = 0;
    }
    for (const auto& entry : m_entries) {
        entry->ParentID = 0;
        entry->ID = 0;
    }
    // The copy's references are new uses; the original keeps its records and its uses.
    m_changes.clear();
    m_removed.clear();
    m_cleared = m_entries.empty() ? 0 : 1;
}

// The record moves to m_removed because Save still needs its ID. No longer among the entries, it
// gets no +1, so its loaded references are released.
void CFunctionBuffer::RemoveEntry(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    m_removed.push_back(std::move(m_entries[std::size_t(index)]));
    m_entries.erase(m_entries.begin() + index);
}

void CFunctionBuffer::InsertEntry(std::unique_ptr<svFUNCT> entry)
{
    if (!entry)
        return;
    auto place = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const auto& e) { return e->Index > entry->Index; });
    m_entries.insert(place, std::move(entry));
}
