#pragma once
// The records that live in record arrays as plain bytes. svElementList and svMibList keep
// their packed 20- and 16-byte layout: an element list travels on the clipboard and in
// drag and drop as raw records. Table definitions bind to these same structs.
#include "FixedText.h"

#include <QtGlobal>

#include <cstddef>
#include <type_traits>

#pragma pack(push, 1)
// Row of VELEMENTLIST: one element of a collection.
struct svElementList {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 Index = 0;
    qint32 TargetID = 0;
    qint32 TargetType = 0;
    qint16 State = 0;
};

// Row of VMIBLIST: one entry of an object list.
struct svMibList {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint16 Index = 0;
    qint32 MibID = 0;
    quint8 MibType = 0;
    quint8 State = 0;
};
#pragma pack(pop)

// Row of VCONDITION: one condition of a condition set (all rows of one ParentID).
struct svCondition {
    qint32 ParentID = 0;
    qint32 ID = 0;
    qint32 MibID = 0;
    quint8 MibType = 0;
    FixedText<32> Mib1;
    quint8 MibType1 = 0;
    FixedText<32> Mib2;
    quint8 MibType2 = 0;
    quint8 Condition = 0;
    qint32 ColorID = 0;
    quint8 State = 0;
};

// One entry of the use-counter buffer.
struct svUseCount {
    qint32 id = 0;
    quint16 type = 0;
    qint16 count = 0;
    qint16 added = 0;
    qint16 released = 0;
};

static_assert(sizeof(svElementList) == 20 && offsetof(svElementList, Index) == 8);
static_assert(sizeof(svMibList) == 16 && offsetof(svMibList, Index) == 8);
static_assert(sizeof(svUseCount) == 12 && offsetof(svUseCount, id) == 0);
static_assert(offsetof(svCondition, ParentID) == 0);
static_assert(std::is_trivially_copyable_v<svElementList> && std::is_trivially_copyable_v<svMibList> &&
              std::is_trivially_copyable_v<svCondition> && std::is_trivially_copyable_v<svUseCount>);
