/*
 * Keeps the use counts of object rows in step by moving or reading one column of the bound table.
 * Moves first ask the base class for a single-column or batched update, and its answer -4 sends
 * them to a slower path: MoveCounter then reads and writes the whole row, and MoveCounters goes
 * through MoveCounter id by id. The reading methods follow the same pattern, with a lookup of many
 * rows falling back to single ones. They share the column index that UseCountIndex remembers for
 * the bound definition.
 */
#include "CDAOStructSet.h"

#include "UserMessages.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kCounterLimit = 32767;
constexpr unsigned kTextCounterLimit = 51256;

}  // namespace

CDAOStructSet::CDAOStructSet(dao::Database* db) : CDaoUserRecordset(db) {}

CDAOStructSet::CDAOStructSet(const TableDefinition& definition, dao::Database* db) : CDaoUserRecordset(db)
{
    Init(definition, nullptr);
}

void CDAOStructSet::Init(const TableDefinition& definition, dao::Database* db)
{
    CDaoUserRecordset::Init(definition, db);
    UseCountIndex();
}

int CDAOStructSet::UseCountIndex() const
{
    // Found again whenever another definition is bound, also when a caller binds it
    // through the base class (TestOpen does).
    const TableDefinition* def = GetDefinition();
    // The remembered index holds for one definition pointer, so repeated calls skip the search; a
    // definition without the column is remembered as -1 too.
    if (def != m_located) {
        m_located = def;
        m_useCountIndex = -1;
        for (int i = 0; def && i < def->fieldCount(); ++i) {
            if (std::strcmp(def->field(i).name, "[UseCount]") == 0) {
                m_useCountIndex = i;
                break;
            }
        }
    }
    return m_useCountIndex;
}

int CDAOStructSet::MoveCounter(long id, long change)
{
    if (id == 0)
        return 0;
    if (OpenTest() != 0)
        return -1;
    const int field = UseCountIndex();
    if (field < 0)
        return -1;
    // One column instead of the whole row, where the set allows it.
    qint64 was = 0;
    qint64 to = 0;
    const int rc = MoveNumber(id, field, change, kCounterLimit, &was, &to);
    // Any result but -4 is final: 0 leaves the new counter in to, anything else is a failure.
    if (rc != -4) {
        if (rc != 0)
            return -1;
        // A 16-bit counter must not wrap into a small number: the object would look unused.
        if (was + change > kCounterLimit)
            WarnCounterLimit(id);
        return int(to);
    }
    if (Read(id) != 0)
        return -1;
    const qint64 counter = CurrentNumber(field);
    if (change == 0)
        return int(counter);
    // Computed in 64 bits and then clamped: a counter of 2 moved by -3 gives -1 and is stored as
    // 0.
    qint64 moved = counter + change;
    if (moved < 0)
        moved = 0;
    if (moved > kCounterLimit) {
        // A 16-bit counter must not wrap into a small number: the object would look unused.
        WarnCounterLimit(id);
        moved = kCounterLimit;
    }
    SetCurrentNumber(field, qint32(moved));
    if (Write(id) != 0)
        return -1;
    return int(moved);
}

void CDAOStructSet::WarnCounterLimit(long id)
{
    DisplayInfoMessage(kTextCounterLimit, CaptionWarning, id, GetTBName());
}

int CDAOStructSet::GetCounter(long id)
{
    const int field = UseCountIndex();
    if (field < 0)
        return -1;
    if (OpenTest() != 0)
        return -1;
    if (id == 0)
        return 0;
    if (Read(id) != 0)
        return -1;
    return CurrentNumber(field);
}

int CDAOStructSet::PeekCounter(long id)
{
    const int field = UseCountIndex();
    if (field < 0)
        return -1;
    if (OpenTest() != 0)
        return -1;
    if (id == 0)
        return 0;
    // Negative ids are not row ids but special keys of Read, so they take the path through
    // GetCounter.
    if (id < 0)
        return GetCounter(id);
    qint32 counter = 0;
    return PeekNumber(id, field, &counter) == 0 ? counter : -1;
}

std::vector<int> CDAOStructSet::PeekCounters(const std::vector<qint32>& ids)
{
    std::vector<int> counters(ids.size(), -1);
    const int field = UseCountIndex();
    if (field < 0 || OpenTest() != 0)
        return counters;
    std::vector<NumberMove> keys;
    // One id of 0 or below sends the whole list through PeekCounter, which knows the answers for
    // those ids; a failed batch lookup ends there as well.
    bool together = std::all_of(ids.begin(), ids.end(), [](qint32 id) { return id > 0; });
    if (together) {
        keys.reserve(ids.size());
        for (const qint32 id : ids)
            keys.push_back({.key = id});
        together = PeekNumbers(field, keys) == 0;
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
        counters[i] = !together ? PeekCounter(ids[i]) : keys[i].found ? int(keys[i].was) : -1;
    return counters;
}

int CDAOStructSet::MoveCounters(const std::vector<std::pair<qint32, qint32>>& moves)
{
    if (moves.empty())
        return 0;
    if (std::all_of(moves.begin(), moves.end(), [](const auto& move) { return move.first > 0; })) {
        if (OpenTest() != 0)
            return -1;
        const int field = UseCountIndex();
        if (field < 0)
            return -1;
        std::vector<NumberMove> list;
        list.reserve(moves.size());
        for (const auto& [id, change] : moves)
            list.push_back({.key = id, .change = change});
        const int rc = MoveNumbers(field, list, kCounterLimit);
        if (rc != -4) {
            if (rc != 0)
                return -1;
            int result = 0;
            for (const NumberMove& move : list) {
                // A missing row makes the result -1, but the loop goes on so that the limit
                // warnings of the other rows still appear. The warning tests the unclamped sum:
                // 32766 moved by 3 gives 32769, above 32767.
                if (!move.found)
                    result = -1;
                else if (move.was + move.change > kCounterLimit)
                    WarnCounterLimit(move.key);
            }
            return result;
        }
    }
    // Stops at the first failure; the moves before it are not taken back here.
    for (const auto& [id, change] : moves)
        if (MoveCounter(id, change) < 0)
            return -1;
    return 0;
}

int CDAOStructSet::IncCounter(long id) { return MoveCounter(id, 1) >= 0 ? 0 : -1; }

int CDAOStructSet::DecCounter(long id) { return MoveCounter(id, -1) >= 0 ? 0 : -1; }
