#pragma once
// One field of a table definition: the DAO description (name in brackets, type, size,
// attributes, default text) and where the field lives in the table's record struct.
// Definitions are written with field<&Struct::Member>(...), which checks at compile time
// that the member can hold the DAO type:
//
//     struct svColor { qint32 ParentID = 0; qint32 ID = 0; quint8 FgColor = 0; ... };
//     const TableDefinition VCOLOR_Def = TableDefinition::of<svColor>("VCOLOR", {
//         field<&svColor::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
//         field<&svColor::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
//         field<&svColor::FgColor>("[FgColor]", dbByte, 1, dbFixedField, "0"),
//     });
//
// Member types: Boolean qint32 or bool, Byte quint8, Integer qint16, Long qint32, Single
// float, Double double, Text QString or FixedText<size>, Memo QString, LongBinary
// QByteArray. Type numbers the record layer does not copy (Currency, Date, ...) may name
// any member; copying such a table then fails at that field.
#include "DaoTypes.h"
#include "FixedText.h"

#include <QByteArray>
#include <QString>

#include <type_traits>
#include <typeinfo>

// How a record member holds its value.
enum class MemberKind : quint8 { None, Int32, Bool, UInt8, Int16, Float, Double, String, FixedString, Bytes };

struct sVFieldDef {
    const char* name = nullptr;         // "[ID]"; the column is the text between the brackets
    qint16 type = 0;                    // DAO field type
    qint32 size = 0;                    // characters for Text (0: no fixed length), else bytes
    qint32 attributes = 0;              // dbFixedField, dbVariableField, dbAutoIncrField
    const char* defaultText = nullptr;  // null: no default
    MemberKind member = MemberKind::None;
    void* (*address)(void* record) = nullptr;  // the member inside a record
    const std::type_info* recordType = nullptr;
};

// A field entry of one record struct; TableDefinition::of<Record> accepts only these.
template <class Record>
struct FieldOf {
    sVFieldDef def;
};

namespace field_detail {

template <class P>
struct MemberPointer;
template <class C, class M>
struct MemberPointer<M C::*> {
    using Class = C;
    using Type = M;
};

template <class M>
struct IsFixedText : std::false_type {};
template <int N>
struct IsFixedText<FixedText<N>> : std::true_type {
    static constexpr int size = N;
};

template <class M>
consteval MemberKind kindOf()
{
    if constexpr (std::is_same_v<M, qint32>)
        return MemberKind::Int32;
    else if constexpr (std::is_same_v<M, bool>)
        return MemberKind::Bool;
    else if constexpr (std::is_same_v<M, quint8>)
        return MemberKind::UInt8;
    else if constexpr (std::is_same_v<M, qint16>)
        return MemberKind::Int16;
    else if constexpr (std::is_same_v<M, float>)
        return MemberKind::Float;
    else if constexpr (std::is_same_v<M, double>)
        return MemberKind::Double;
    else if constexpr (std::is_same_v<M, QString>)
        return MemberKind::String;
    else if constexpr (IsFixedText<M>::value)
        return MemberKind::FixedString;
    else if constexpr (std::is_same_v<M, QByteArray>)
        return MemberKind::Bytes;
    else
        return MemberKind::None;
}

consteval bool fits(qint16 type, MemberKind kind)
{
    switch (type) {
    case dbBoolean:
        return kind == MemberKind::Int32 || kind == MemberKind::Bool;
    case dbByte:
        return kind == MemberKind::UInt8;
    case dbInteger:
        return kind == MemberKind::Int16;
    case dbLong:
        return kind == MemberKind::Int32;
    case dbSingle:
        return kind == MemberKind::Float;
    case dbDouble:
        return kind == MemberKind::Double;
    case dbText:
        return kind == MemberKind::String || kind == MemberKind::FixedString;
    case dbMemo:
        return kind == MemberKind::String;
    case dbLongBinary:
        return kind == MemberKind::Bytes;
    default:
        return true;  // not copied; fails at run time with its message
    }
}

template <auto Member>
void* memberAddress(void* record)
{
    using C = typename MemberPointer<decltype(Member)>::Class;
    return &(static_cast<C*>(record)->*Member);
}

}  // namespace field_detail

template <auto Member>
consteval FieldOf<typename field_detail::MemberPointer<decltype(Member)>::Class> field(
    const char* name, qint16 type, qint32 size, qint32 attributes, const char* defaultText)
{
    using Traits = field_detail::MemberPointer<decltype(Member)>;
    using C = typename Traits::Class;
    using M = typename Traits::Type;
    constexpr MemberKind kind = field_detail::kindOf<M>();
    if (!field_detail::fits(type, kind))
        throw "field(): the member type cannot hold this DAO type";
    if constexpr (field_detail::IsFixedText<M>::value) {
        if (size != field_detail::IsFixedText<M>::size)
            throw "field(): FixedText<N> needs the Text size N";
    }
    if constexpr (kind == MemberKind::String || kind == MemberKind::Bytes)
        static_assert(alignof(C) >= alignof(QString), "string members cannot live in a packed record");
    if (!name || name[0] != '[')
        throw "field(): the field name is written in brackets, e.g. \"[ID]\"";
    FieldOf<C> f;
    f.def.name = name;
    f.def.type = type;
    f.def.size = size;
    f.def.attributes = attributes;
    f.def.defaultText = defaultText;
    f.def.member = kind;
    f.def.address = &field_detail::memberAddress<Member>;
    f.def.recordType = &typeid(C);
    return f;
}
