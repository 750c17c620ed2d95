#pragma once
// The PLC variables one paste of many objects has written. Many variables of a plant
// share a PLC variable: each object brings it along, and the paste would read and write
// the same row once per object only to raise its use count. An object that brings a PLC
// variable the paste already wrote, in the same form, raises the count here instead. The
// row keeps the count it was written with: the recount after the paste counts the uses
// of every pasted row and stores the final count, raises included, in one write.
//
//     PastedPlcVariables plc;              // shared by the objects of one paste
//     const auto mark = plc.mark();        // before an object
//     plc.rollback(mark);                  // the object was taken back
#include "sClipElement.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class PastedPlcVariables {
public:
    struct Row {
        QString name;          // as stored
        qint16 useCount = 0;     // as the paste counts it, raises included
        qint16 storedCount = 0;  // as the row stands
    };

    // The row of id when the paste wrote it from an element equal to this one.
    Row* find(qint32 id, const sClipElement& element);
    // The paste has just written the row of id from element.
    void wrote(qint32 id, const sClipElement& element, const QString& name, qint16 useCount);
    // One more use of a row find() gave.
    void raise(qint32 id);

    std::size_t mark() const { return m_journal.size(); }
    // Forgets what was written or raised after the mark.
    void rollback(std::size_t mark);

private:
    struct Written {
        Row row;
        sClipElement element;
    };
    // Most steps are raises: the entry a write replaced is kept aside.
    struct Step {
        qint32 id = 0;
        bool added = false;                 // else a raise
        std::unique_ptr<Written> before;    // the entry a write replaced, if any
    };
    QHash<qint32, Written> m_rows;
    std::vector<Step> m_journal;
};
