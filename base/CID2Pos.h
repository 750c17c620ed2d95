#pragma once
// Object id -> position in a generated table, with a sub-index and three value columns
// per entry, for the code generator and the consistency update. One map per table:
//
//     CID2Pos map;
//     map.Init(&set, 'A', &errors, 0, 1);      // errors counts every problem met
//     map.Store(id, position);                 // sort mode 5 (default): hashed ids
//     int pos = map.Find(id);                  // -1 and a line in the output window when absent
//     map.IncValue1(id, 1);                    // per-object tallies
//
// Positions are 16-bit in the generated tables: a position beyond 65535 or a 65537th
// entry is refused and reported as an error instead of wrapping around.
#include "DenseIdIndex.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <vector>

class CDaoUserRecordset;

class CID2Pos {
public:
    static constexpr int kMaxEntries = 65536;
    static constexpr long kMaxPosition = 65535;

    CID2Pos() = default;
    virtual ~CID2Pos() = default;

    // Binds the map to a table for one run: sort mode 5, warn mode 0, no entries.
    // set names objects and the table in messages (may be null); errorCounter (may be
    // null) grows by one per problem; report 0 keeps problems out of the output window.
    void Init(CDaoUserRecordset* set, quint8 tableCode, int* errorCounter, int defaultSize, int report);
    void SetDefaultSize(int n);
    // 0 append; 1 by position; 2 by id; 3 by the two SpecialStore keys; 4 as 3 with
    // entries whose keys are both 0 at the end; 5 hashed (default); 6 hashed, positions
    // given later by AssignPosition.
    void SetSortMode(int mode) { m_sortMode = mode; }
    // Duplicate checks of SpecialStore: 0 none; 1 position; 2 id; 3 both keys; 4 as 3,
    // and an entry with both keys 0 clashes with any.
    void SetWarnMode(int mode) { m_warnMode = mode; }
    void SetIDS_Caption(unsigned captionId) { m_caption = captionId; }
    // Where a table the panel cannot address (too many entries, a position beyond 16 bits)
    // is counted when the map's own counter holds warnings or nothing; Init sets none.
    void SetOverflowCounter(int* counter) { m_overflowCounter = counter; }

    // 0 stored; -1 refused (id not positive, position beyond 16 bits, map full).
    int Store(long id, long position);
    int Store(long id, long position, int subIndex);
    int Store1(long id, long position, long value1);
    int Store2(long id, long position, long value1, long value2);
    // Ordered insert with duplicate check: 0 stored, 1 duplicate (not stored), -1 refused.
    int SpecialStore(long id, long position, long a, long b, long c, long d, long limit);

    // Position of the id (it becomes the current entry); -1 when absent (reported).
    int Find(long id);
    // Position of the first entry with both id and sub-index (an entry stored without
    // one has sub-index 0); -1 when absent. Looked up in an (id, sub-index) index.
    int Find(long id, int subIndex);
    int IncValue1(long id, quint16 amount) { return incValue(m_value1, id, amount); }
    int IncValue2(long id, quint16 amount) { return incValue(m_value2, id, amount); }
    int SetValue1(long id, long value) { return setValue(1, id, value); }
    int SetValue2(long id, long value) { return setValue(2, id, value); }
    int SetValue3(long id, long value) { return setValue(3, id, value); }
    void Clear1() { clearColumn(m_value1); }
    void Clear2() { clearColumn(m_value2); }
    void Clear3() { clearColumn(m_value3); }
    void AssignPosition();

    long GetID(int index);
    int GetRecordCount() const { return m_count; }
    // Position at the current entry; -1 without one.
    long GetPROMID() const;
    long Get1() const { return valueAt(m_value1, m_current); }
    long Get2() const { return valueAt(m_value2, m_current); }
    long Get3() const { return valueAt(m_value3, m_current); }
    long Get2(int index);
    long Get3(int index);

    int GetSortMode() const { return m_sortMode; }
    int GetWarnMode() const { return m_warnMode; }
    int GetWorkIndex() const { return m_work; }
    int GetCurrentIndex() const { return m_current; }
    quint8 GetTableCode() const { return m_tableCode; }

private:
    int locate(long id);
    int setValue(int column, long id, long value);
    int incValue(std::vector<qint32>& column, long id, quint16 amount);
    void clearColumn(std::vector<qint32>& column);
    void growTo(std::vector<qint32>& column, int size);
    void growTo(std::vector<quint16>& column, int size);
    long valueAt(const std::vector<qint32>& column, int index) const;
    // Refuses a store that the 16-bit table could not hold; true when refused.
    bool refuseBeyond16Bit(long id, long position);
    void report(long id, unsigned messageId, long n1 = 0, long n2 = 0);
    QString objectName(long id);

    CDaoUserRecordset* m_set = nullptr;
    std::vector<quint16> m_positions;
    std::vector<qint32> m_ids;
    std::vector<quint16> m_subIndexes;
    std::vector<qint32> m_value1;
    std::vector<qint32> m_value2;
    std::vector<qint32> m_value3;
    int m_sortMode = 5;
    int m_warnMode = 0;
    unsigned m_caption = 51554;
    int m_current = -1;
    int m_work = 0;
    int* m_errorCounter = nullptr;
    int* m_overflowCounter = nullptr;
    int* overflowCounter() const { return m_overflowCounter ? m_overflowCounter : m_errorCounter; }
    int m_count = 0;
    int m_report = 1;
    quint8 m_tableCode = 0;
    bool m_fullReported = false;
    DenseIdIndex m_lookup;
    // (id, sub-index) -> first entry index, for the entries before m_subIndexed; made up
    // to the count when asked, and made afresh after an insert inside the entries.
    QHash<quint64, int> m_subLookup;
    int m_subIndexed = 0;
};
