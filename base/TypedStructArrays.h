#pragma once
// Record arrays fixed to one record type and key each.
#include "ArrayRecords.h"
#include "CStructArray.h"

#include <cstddef>
#include <type_traits>

template <class Record, int KeyOffset, int KeySize>
class TypedStructArray : public CStructArray {
    static_assert(std::is_trivially_copyable_v<Record>, "record arrays copy records as bytes");

public:
    TypedStructArray()
    {
        SetStructSize(int(sizeof(Record)));
        SetSortMode(KeyOffset, KeySize);
    }
    Record* Find(long key) { return static_cast<Record*>(CStructArray::Find(key)); }
    Record* FindNext(long key) { return static_cast<Record*>(CStructArray::FindNext(key)); }
    Record* GetAt(int index) { return static_cast<Record*>(CStructArray::GetAt(index)); }
    const Record* GetAt(int index) const { return static_cast<const Record*>(CStructArray::GetAt(index)); }
    Record* operator[](int index) { return GetAt(index); }
    Record* GetData() { return static_cast<Record*>(CStructArray::GetData()); }
    void InsertAt(int index, const Record* records, int count = 1) { CStructArray::InsertAt(index, records, count); }
    void Store(const Record* record) { CStructArray::Store(record); }
};

// Conditions sorted by their set ([ParentID]).
class CVConditionArray : public TypedStructArray<svCondition, offsetof(svCondition, ParentID), 4> {};
// Use counters sorted by object id.
class CVUseCountArray : public TypedStructArray<svUseCount, offsetof(svUseCount, id), 4> {};
// Object-list entries sorted by [Index].
class CMibListArray : public TypedStructArray<svMibList, offsetof(svMibList, Index), 2> {};
// Collection elements sorted by [Index]; also the clipboard format "CElementListArray".
class CElementListArray : public TypedStructArray<svElementList, offsetof(svElementList, Index), 2> {};
