#pragma once
// The lengths of the page fields that show variables, for the field length dialog: every
// distinct [Length] of the VFIELD rows of each listed variable in table order, read with
// one grouped query, and the writing of a chosen length into those fields.
#include <QHash>
#include <QStringList>
#include <QVector>

class CVisuDoc;

class FieldLengths {
public:
    // 0, or -1 when the fields cannot be read.
    int Load(CVisuDoc* doc, const QVector<qint32>& variableIds);

    // The offered lengths of variable i, as decimal texts, each once.
    QStringList Offered(int i) const;
    int Computed(int i) const { return m_computed.value(i, 1); }
    int Chosen(int i) const { return m_chosen.value(i, 1); }
    void SetChosen(int i, int length)
    {
        if (i >= 0 && i < m_chosen.size())
            m_chosen[i] = length;
    }
    void ResetChosen() { m_chosen = m_computed; }
    int count() const { return int(m_ids.size()); }

    // Sets [Length] and [Right] = [Left] + length x cell width in the placed fields
    // ([ParentID] > 0) of the variable whose length differs, in one transaction. 0 done;
    // -2 (after a message) when a right edge would pass 32767, nothing written then;
    // -1 on a database failure, nothing written.
    static int Store(CVisuDoc* doc, qint32 variableId, int length, int cellWidth);

private:
    QVector<qint32> m_ids;
    QHash<qint32, QVector<int>> m_lengths;
    QVector<int> m_computed;
    QVector<int> m_chosen;
};
