#pragma once
// Removes the variable lists (VMIBLIST rows of one [ParentID]) that no message, trend,
// recipe, multiplex row, collection or the project's recipe structure refers to any more.
// The rows are kept with their list id negated; the tidy-up removes them for good.
//
//     CDeleteUnused unused;           // reporting as the "Debug" setting says
//     int rc = unused.Run(doc);       // 0, -1 without a document, or the first error
//
// Each table is read once; list ids are found through hash maps.
#include "CID2Pos.h"
#include "ObjectDeleteDocument.h"

#include <QString>

class CDaoUserRecordset;

class CDeleteUnused {
public:
    CDeleteUnused();
    ~CDeleteUnused() = default;
    CDeleteUnused(const CDeleteUnused&) = delete;
    CDeleteUnused& operator=(const CDeleteUnused&) = delete;

    void Begin(ObjectDeleteDocument* doc);
    int Run(ObjectDeleteDocument* doc = nullptr);
    int GetResult() const { return m_result; }

private:
    // 0 ready with rows, 1 no such table, 2 no row but the default one, negative an error.
    int EnsureOpen(CDaoUserRecordset* set);
    int CollectListIds();
    int CountListReferences();
    int RemoveUnusedLists();
    void Report(const QString& table, int count);

    ObjectDeleteDocument* m_doc = nullptr;
    bool m_report = false;
    int m_result = 0;
    int m_listCount = 0;
    CDaoUserRecordset* m_table = nullptr;
    long m_rows = 0;
    CID2Pos m_ids;
};
