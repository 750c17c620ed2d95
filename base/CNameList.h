#pragma once
// The names and ids of one object table, cached for combo boxes, pickers and name checks.
// Position 0 holds the default row (id 0); positions 1 .. count-1 the other rows in table
// order, detached ones (negative id) included: users that fill a visible list skip ids of
// 0 or less. The table is read again only when it changed since the last read.
//
//     CNameList list;
//     list.Init(VAMIB_Def, db);
//     if (list.GetList() == 0)
//         for (int i = 1; i < list.GetCount(); ++i) ... list.GetName(i), list.GetID(i) ...
//     long id = list.FindInList(typed);        // exact, letter case counts; 0 when absent
//     const QString* name = list.Find(id);     // null when absent
#include "RecordRef.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class CDAOStructSet;
class TableDefinition;
namespace dao {
class Database;
struct TableCounter;
}  // namespace dao

class CNameList {
public:
    CNameList();
    virtual ~CNameList();
    CNameList(const CNameList&) = delete;
    CNameList& operator=(const CNameList&) = delete;

    // Binds the table once; later calls change nothing. 0.
    int Init(const TableDefinition& definition, dao::Database* db);
    // Opens and fills the list on first use, reads it again when the table changed.
    // 0, or -1 when not initialised or the table cannot be opened.
    virtual int GetList();
    // Reads the table into the list now.
    virtual void OnUpdate();

    // GetList, the record set's Add, then a fresh read. 0 or -1.
    int Add(RecordRef record);
    // Searches the table for an owned row (owner above 0) named so, letter case ignored;
    // the row goes into record when given. 0 found, 1 not, negative an error.
    virtual int Find(const QString& name, RecordRef record);
    // Id of the first entry 1 .. count-1 named exactly so; 0 when none, -1 on failure.
    long FindInList(const QString& name);
    // Name of the first entry 0 .. count-1 with the id; null when none or on failure.
    virtual const QString* Find(long id);
    // Moves the object's use counter by one. 0, or -1 (failure or a negative counter).
    int IncCounter(long id);
    int DecCounter(long id);

    int GetCount() const { return m_count; }
    const QString& GetName(int position) const { return m_names[std::size_t(position)]; }
    long GetID(int position) const { return m_ids[std::size_t(position)]; }
    // The row the last Find(name, record) found; 0 when none.
    long GetLastFoundID() const { return m_lastFoundId; }
    // -2 not initialised, -1 not open, 0 open.
    int GetState() const { return m_state; }
    CDAOStructSet* GetRecordset() const { return m_set.get(); }
    // How often the table was read (tests and benchmarks).
    int GetReadCount() const { return m_reads; }

protected:
    // Starts the entries afresh, then appends one entry.
    void clearEntries();
    void appendEntry(long id, const QString& name);
    void setEntry(int position, long id, const QString& name);
    bool openSet();
    bool tableChanged() const;
    void noteRead();
    void setLastFoundID(long id) { m_lastFoundId = id; }

    const TableDefinition* m_def = nullptr;
    dao::Database* m_db = nullptr;
    std::unique_ptr<CDAOStructSet> m_set;
    int m_state = -2;
    // -2 never opened, -1 a refresh is due, 0 idle, 1 a refresh is running.
    int m_refresh = -2;

private:
    void rebuildLookups();

    int m_count = 0;
    std::vector<QString> m_names;
    std::vector<qint32> m_ids;
    // First position of a name (from 1 on) and of an id (from 0 on).
    QHash<QString, int> m_byName;
    QHash<qint32, int> m_byId;
    long m_lastFoundId = 0;
    dao::TableCounter* m_counter = nullptr;
    quint64 m_seen = 0;
    int m_reads = 0;
};
