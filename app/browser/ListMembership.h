#pragma once
// Which rows of its table a node's list shows: pages and print records by the kind kept
// in [State], text lists and semigraphic lists by their index row, graphic lists by
// kind, digital variables by whether their function opens a page. The default row and
// detached rows (key 0 or below) are never listed.
#include "ListTableReader.h"

#include <QHash>
#include <QSet>

#include <vector>

class ListMembership {
public:
    // serviceFlag: the page list shows the service pages instead of the normal ones.
    ListMembership(int nodeType, const TableDefinition& table, bool serviceFlag);

    // The fields a row needs for the test, after the key field (always first).
    const std::vector<int>& fields() const { return m_fields; }
    // Reads what the test needs besides the row itself. keysWithFunction: the [FktID]
    // values of the listed digital-variable table (nodes 20 and 22). False on a read error.
    bool prepare(dao::Database* db, const QSet<qint32>& keysWithFunction);
    // The same for one changed row: asks the database whether a row has a function.
    bool prepareForRow(dao::Database* db, qint32 key);
    // values as read for fields(); key the row's key.
    bool passes(qint32 key, const std::vector<FieldValue>& values) const;
    // Nodes 20 and 22: the test needs the [FktID] of every row first.
    bool needsFunctionKeys() const { return m_node == 20 || m_node == 22; }
    // Position of [FktID] in fields() (nodes 20, 22), else -1.
    int functionField() const { return m_fktField; }

private:
    int m_node;
    bool m_service;
    std::vector<int> m_fields;
    int m_stateField = -1;   // positions in m_fields
    int m_indexField = -1;
    int m_fktField = -1;
    QHash<qint32, int> m_tabState;       // VTMIBTAB [ParentID] -> [State] of its first row
    QSet<qint32> m_keysWithFunction;     // keys some VDMIB row names in [FktID]
    QHash<qint32, int> m_functionCode;   // VFUNCT [ParentID] -> [FktID] of its first row
};

// Keeps or passes over a digital variable: node 20 (screen objects) keeps the rows whose
// function opens a page (code 0x2101), node 22 all others.
bool KeepDigitalRecord(int nodeType, bool hasFunctionRow, bool functionExists, int functionCode);
