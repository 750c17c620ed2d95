#pragma once
// One entry of a caller's key table for CKeywordFile: what to read from or write to a
// keyword-table text file and where the value lives in memory.
#include <QByteArray>

#include <cstdint>
#include <optional>

// Kind byte of an entry.
namespace KeywordKind {
inline constexpr std::uint8_t Section = 1;
inline constexpr std::uint8_t Switch = 2;         // std::int32_t, "ON"/"OFF"
inline constexpr std::uint8_t Switch2 = 3;
inline constexpr std::uint8_t Int = 4;            // std::int32_t, ranges sKeywordRange<std::int32_t>
inline constexpr std::uint8_t Long = 5;
inline constexpr std::uint8_t Byte = 6;           // std::uint8_t, decimal
inline constexpr std::uint8_t ByteHex = 7;        // std::uint8_t, hexadecimal
inline constexpr std::uint8_t Word = 8;           // std::uint16_t, decimal
inline constexpr std::uint8_t WordHex = 9;        // std::uint16_t, hexadecimal
inline constexpr std::uint8_t Char = 10;          // char
inline constexpr std::uint8_t Double = 11;        // double
inline constexpr std::uint8_t Buffer = 12;        // QByteArray, extra: const std::int32_t* capacity
inline constexpr std::uint8_t Text = 13;          // std::optional<QByteArray>, extra: capacity or none
inline constexpr std::uint8_t Choice = 14;        // std::int32_t, extra: const sKeywordChoice*
inline constexpr std::uint8_t ByteChoice = 15;    // std::uint8_t, extra: const sKeywordChoice*
inline constexpr std::uint8_t Choice2 = 16;
inline constexpr std::uint8_t OptionalText = 17;  // std::optional<QByteArray>; absent removes the key
inline constexpr std::uint8_t Text2 = 18;
inline constexpr std::uint8_t OptionalText2 = 19;
}  // namespace KeywordKind

// States of an entry, set by the caller before and by the file component during a call.
namespace KeywordState {
inline constexpr std::int32_t Read = 0;         // to be read
inline constexpr std::int32_t Done = 1;         // read, or handled by a write
inline constexpr std::int32_t Failed = -1;      // read failed or key missing
inline constexpr std::int32_t Remove = 2;       // write: remove the key
inline constexpr std::int32_t Write = 3;        // write: write the key
inline constexpr std::int32_t OwnStates = 4;    // section: keys keep their own states
inline constexpr std::int32_t Skip = 5;         // section: skipped on read, left alone on write
inline constexpr std::int32_t KeepOpen = 6;     // first entry of a read: open and keep the file
inline constexpr std::int32_t CloseKept = 7;    // first entry of a read: close the kept file
}  // namespace KeywordState

// A range list is a run of pairs of the value's own type; a pair whose high is below
// its low ends it.
template <class T>
struct sKeywordRange {
    T low;
    T high;
};

// A choice list ends with an entry whose name is null.
struct sKeywordChoice {
    const char* name;
    std::int32_t value;
};

struct sKeywordEntry {
    // Section name for kind 1, key name otherwise; null or empty ends the table.
    const char* key = nullptr;
    std::uint8_t kind = 0;
    std::int32_t state = 0;
    // The caller's variable; for a section an optional std::int32_t found flag.
    void* destination = nullptr;
    // Capacity, range list or choice list, by kind.
    const void* extra = nullptr;
};
