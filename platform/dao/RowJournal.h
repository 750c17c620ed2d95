#pragma once
// Which rows of one table changed, as the engine reports every insert, update and delete.
// A cache that keeps the stamp of its last look reads just those rows again instead of
// the whole table. The journal holds the latest changes only; a reader that fell further
// behind, or a change the engine does not report row by row (rollback, free SQL, a table
// dropped or created), is told to read the table again.
//
//     quint64 seen = journal.stamp();
//     ... later ...
//     std::vector<qint64> rows;
//     if (journal.changedSince(seen, &rows)) { re-read rows } else { re-read the table }
//     seen = journal.stamp();
#include <QtGlobal>

#include <vector>

namespace dao {

class RowJournal {
public:
    explicit RowJournal(std::size_t capacity = 4096);

    // One row was inserted, updated or deleted.
    void note(qint64 rowid);
    // From now on nothing before this moment can be told row by row.
    void loseAll();

    quint64 stamp() const { return m_stamp; }
    // The rows changed after stamp `since`, each once, in the order first changed. False
    // when that cannot be told; rows is then left empty.
    bool changedSince(quint64 since, std::vector<qint64>* rows) const;

private:
    std::vector<qint64> m_ring;   // the row of change n sits at n % capacity
    quint64 m_stamp = 0;          // number of changes noted so far
    quint64 m_knownFrom = 0;      // changes before this stamp are lost
};

}  // namespace dao
