#pragma once
// Object id -> two tallies, for the consistency update: value 1 the recounted uses, value 2
// the stored counter. Unlike the generator's id map it knows no positions, so it has no
// 16-bit limit: a table of any size is counted whole.
//
//     UseCountMap map;
//     map.Init(&set, 'A', &errors, report);
//     map.Store2(id, 0, storedCount);
//     map.IncValue1(id, 1);                    // -1 and a line when the id is unknown
//     for (int i = 0; map.GetID(i) > 0; ++i) use(map.Get1(), map.Get2());
//
// Entries are kept in store order, and an id stored twice has two entries (a lookup finds
// the later one), as the walks over used condition sets and display items expect.
#include <QHash>
#include <QtGlobal>

#include <vector>

class CDaoUserRecordset;

class UseCountMap {
public:
    // set names the table in messages (may be null); errorCounter (may be null) grows by
    // one per unknown id; report 0 keeps the lines out of the output window.
    void Init(CDaoUserRecordset* set, quint8 tableCode, int* errorCounter, int report);
    void Reserve(long n);

    // 0 stored; -1 refused (id not positive).
    int Store1(long id, long value1) { return Store2(id, value1, 0); }
    int Store2(long id, long value1, long value2);
    // 0, or -1 when the id is unknown (reported).
    int IncValue1(long id, long amount) { return add(m_value1, id, amount); }
    int IncValue2(long id, long amount) { return add(m_value2, id, amount); }

    // The id of entry index (it becomes the current entry); -1 past the end.
    long GetID(long index);
    long Get1() const { return m_current >= 0 ? m_value1[std::size_t(m_current)] : 0; }
    long Get2() const { return m_current >= 0 ? m_value2[std::size_t(m_current)] : 0; }
    long GetRecordCount() const { return long(m_ids.size()); }

private:
    int add(std::vector<qint64>& column, long id, long amount);
    void reportMissing(long id);

    CDaoUserRecordset* m_set = nullptr;
    int* m_errorCounter = nullptr;
    int m_report = 1;
    long m_current = -1;
    std::vector<qint32> m_ids;
    std::vector<qint64> m_value1;
    std::vector<qint64> m_value2;
    QHash<qint32, long> m_lookup;
};
