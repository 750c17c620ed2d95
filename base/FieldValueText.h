#pragma once
// Cell texts and sort keys of the object lists. A column is described by its 16-bit
// format word and the DAO type of its field:
//
//     format & 0x0F00   text kind of a text column (0 ordinary; 0x0300 marked text;
//                       any other value shows "X" for a set value)
//     format & 0xF000   display format: 0 plain, 0x1000 False/True, 0x2000 No/Yes,
//                       0x3000 empty/X, 0x4000 character, 0x5000 hide negatives,
//                       0x6000 without the sign bit, 0x7000 sign bit as "!",
//                       0x8000 numeric text (text columns), 0xD000 unsigned,
//                       0xE000 hexadecimal, 0xF000 bit pattern
//
//     FieldSortKey key;
//     QString text = FormatFieldText(format, field, &record, &key);
//     ... sort rows with CompareSortKeys(GetSortType(format, field.type), a, b) ...
#include "sVFieldDef.h"

#include <QString>
#include <QtGlobal>

// What a cell sorts by: the raw or adjusted value, little-endian, zero-filled.
struct FieldSortKey {
    quint8 bytes[4] = {};
};

// Sort types of GetSortType.
enum FieldSortType {
    SortBoolean = 1,
    SortSignedByte = 2,
    SortUnsignedByte = 3,
    SortSigned16 = 4,
    SortUnsigned16 = 5,
    SortSigned32 = 6,
    SortUnsigned32 = 7,
    SortSingle = 8,
    SortDouble = 9,
    SortText = 10,
};

// value points at the value as the DAO type holds it: Boolean and Long qint32, Byte
// quint8, Integer qint16, Single float, Double double, Text and Memo QString (also for
// every text kind). A null value counts as absent (text kinds) or zero. key may be null.
QString FormatFieldText(quint16 format, qint16 daoType, const void* value, FieldSortKey* key);
// The same for one field of a record, whatever member type the definition binds.
QString FormatFieldText(quint16 format, const sVFieldDef& field, const void* record, FieldSortKey* key);

int GetSortType(quint16 format, qint16 daoType);

// Orders two keys of a numeric sort type (1 to 9): negative, 0 or positive. Text columns
// (type 10) compare their texts instead.
int CompareSortKeys(int sortType, const FieldSortKey& a, const FieldSortKey& b);
