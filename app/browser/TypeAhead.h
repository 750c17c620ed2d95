#pragma once
// Type-ahead in a sorted object list: characters typed within three seconds of each other
// build a text that is looked for in the sort column. Which characters a column takes
// depends on its kind: numbers take digits and '-', floating point also '.', text every
// printable ASCII character. Anything else starts the search over.
#include "ListSort.h"

#include <QString>

class TypeAhead {
public:
    enum class Step {
        Search,  // look for text() from the start (restart()) or from the selection
        Drop,    // the character is swallowed (and the search starts over)
        PassOn,  // no sort column: the list handles the character itself
    };

    // A typed character in a list sorted by a column of this kind (sortColumn -1: none).
    // selectedRows above 1 drops every character.
    Step type(QChar c, int sortColumn, int kind, int selectedRows);
    // A search step ran: the next character continues from the selection.
    void searched() { m_restart = false; }
    // The refresh tick: after more than 3000 ms without a character the search starts over.
    void tick(int milliseconds);
    void reset();

    bool restart() const { return m_restart; }
    const QString& text() const { return m_text; }
    int elapsed() const { return m_elapsed; }

private:
    bool m_restart = true;
    int m_elapsed = -1;
    QString m_text;
};

// The typed text as a probe of the column's kind: integers (leading sign and digits),
// floating point, or the text itself.
FieldSortKey TypedProbeKey(int kind, const QString& typed);

// The row type-ahead lands on: from the first row (the last when descending) on a restart,
// else from `from`, walking towards the larger values while the typed value is greater.
// values holds the sort values of the rows in list order; -1 for an empty list.
int FindTypedRow(const ColumnSortValues& values, bool descending, const QString& typed, bool restart, int from);
