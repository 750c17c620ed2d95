#pragma once
// The protocol side of the driver lines: the type a driver really speaks and the protocol
// codes the area trailer carries for the panel's lines.
//
//   DriverLineCodes codes(document.areaTrailer());   // clears the line bytes
//   const auto placed = codes.add(number, EffectiveProtocolType(type, comment) / 10);
#include "GeneratorDocument.h"

#include <QString>

#include <cstdint>

// [ProtocolType], except for the generic types 100 and 1100: then the first number above
// 100 in the comment (its "<...>" part left out) names the type, else the type stays.
int EffectiveProtocolType(int protocolType, const QString& comment);

// Trailer bytes 16 to 32: byte 16 counts the lines, the first byte of entry k (17 + 4k)
// holds a line's protocol code. The codes 19, 24 and 119 share a line with the ordinary
// code before them and are moved behind the next ordinary code.
class DriverLineCodes {
public:
    static constexpr int CountByte = 16;
    static constexpr int FirstEntry = 17;
    static constexpr int Lines = 4;

    explicit DriverLineCodes(AreaTrailer& trailer);

    struct Placed {
        bool ordinary;  // not 19, 24 or 119
        int slot;
        int previous;   // the code of the entry before the slot; the line's own for slot 0
    };
    // Records the code of driver number (0 to 3).
    Placed add(int number, int code);
    uint8_t entry(int slot) const { return m_trailer[size_t(FirstEntry + 4 * slot)]; }

private:
    void put(int slot, int code);

    AreaTrailer& m_trailer;
    bool m_seen19 = false;
    bool m_seen24 = false;
    bool m_seen119 = false;
};
