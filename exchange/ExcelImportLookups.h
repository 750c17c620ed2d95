#pragma once
// What one pass of the Excel import writers would otherwise ask the database for on
// every row: the groups and state texts found by their text with the uses not yet
// counted. Each is kept current by the pass's own
// writes; nothing else writes these tables while the import runs.
#include <QHash>
#include <QString>
#include <QtGlobal>

class CDAOStructSet;

namespace excelimport {

// Rows found by a text (exactly as asked) and their use counters: a use raises the
// counter in memory, settle writes it once. A counter at its top stays there, and each
// further use says so on its very row, as the record set would.
class CountedRows {
public:
    // The row found or made earlier for exactly this text; 0 when unknown.
    qint32 idOf(const QString& text) const { return m_ids.value(text); }
    // A row found or made for the text, with its counter as stored.
    void remember(const QString& text, qint32 id, int stored);
    void use(CDAOStructSet& set, qint32 id);
    // Writes the uses not yet written of the row and forgets it, before anyone else
    // reads or moves its counter; true when it wrote some.
    bool settle(CDAOStructSet& set, qint32 id);
    void settleAll(CDAOStructSet& set);

private:
    struct Counter {
        int stored = 0;
        int pending = 0;
    };
    void write(CDAOStructSet& set, qint32 id, Counter& counter);

    QHash<QString, qint32> m_ids;
    QHash<qint32, Counter> m_counters;
};

}  // namespace excelimport
