#pragma once
// A record set that moves and reads the use counter [UseCount] of object rows: the number
// of references to an object, 0 to 32767, never counted for row id 0.
//
//     CDAOStructSet set(VAMIB_Def, db);
//     set.IncCounter(amibId);          // 0, or -1 when the row is missing
//     set.MoveCounter(amibId, -3);     // the new counter; never below 0
#include "CDaoUserRecordset.h"

#include <utility>
#include <vector>

class CDAOStructSet : public CDaoUserRecordset {
public:
    explicit CDAOStructSet(dao::Database* db = nullptr);
    CDAOStructSet(const TableDefinition& definition, dao::Database* db);

    void Init(const TableDefinition& definition, dao::Database* db = nullptr);

    // Adds change to the counter of row id and stores it. The new counter, 0 for row 0
    // (nothing read), -1 on any failure (the stored counter is unchanged then). A change
    // of 0 reads without writing. The counter stops at 0 and at 32767; reaching the top
    // is reported in the output window.
    int MoveCounter(long id, long change);
    // What MoveCounter says when a counter would pass its top (32,767) and stays there.
    void WarnCounterLimit(long id);
    // The counter of row id; 0 for row 0, -1 on failure or without [UseCount].
    int GetCounter(long id);
    // The same without moving to the row: for tallies over many rows.
    int PeekCounter(long id);
    // PeekCounter of many ids, their rows looked up together: the counters in order.
    std::vector<int> PeekCounters(const std::vector<qint32>& ids);
    // MoveCounter of many (id, change), their rows looked up together: 0 when every one
    // moved, -1 when one failed or its row is missing.
    int MoveCounters(const std::vector<std::pair<qint32, qint32>>& moves);
    // 0 when the counter moved by one, -1 otherwise.
    int IncCounter(long id);
    int DecCounter(long id);

    // Index of "[UseCount]" (exact spelling) in the bound definition; -1 without one.
    int UseCountIndex() const;

    // Name lists keep the highest object id they read here.
    qint32 HighestID() const { return m_highestId; }
    void SetHighestID(qint32 id) { m_highestId = id; }

private:
    mutable const TableDefinition* m_located = nullptr;
    mutable int m_useCountIndex = -1;
    qint32 m_highestId = 0;
};
