/*
 * Builds the run header as a plain byte image that callers fill by offset, by table slot or by
 * group place. A table's name leads to its slot through slotOf, and setTableSlot then writes three
 * parallel arrays; setGroups uses a separate name list with its own order.
 */
#include "RunHeader.h"

#include "ByteWriter.h"

#include <algorithm>
#include <cstring>

namespace {

struct Slot {
    const char* table;
    int slot;
};

// The numbers are panel slots, not list places: 30 and 32 to 34 are left out, so an entry must
// keep its number when others are added.
constexpr Slot TableSlots[] = {
    {"ftast", 1},      {"field", 2},       {"ddib", 3},        {"dmib", 4},       {"amib", 5},
    {"smib", 6},       {"tmib", 7},        {"tmibtex", 8},     {"gmib", 9},       {"gmibpic", 10},
    {"bmib", 11},      {"hmib", 12},       {"hcurve", 13},     {"curve", 14},     {"stagraf", 15},
    {"staline", 16},   {"multiplex", 17},  {"miblist", 18},    {"systemmsg", 19}, {"statusmsg", 20},
    {"errormsg", 21},  {"softk", 22},      {"extattribute", 23}, {"funct", 24},   {"functpara", 25},
    {"scale", 26},     {"pv", 27},         {"linepar", 28},    {"stationpar", 29}, {"keytab", 31},
    {"fonttab", 35},   {"pictures", 36},   {"drupro", 37},     {"datgrp", 38},    {"aurwert", 39},
    {"durwert", 40},
};

// In the order of their groups words; the second word is not used.
constexpr const char* GroupTables[] = {"dmib", "", "amib", "smib", "tmib", "gmib", "bmib", "hmib", "hcurve",
                                       "curve", "stagraf", "staline", "systemmsg", "statusmsg", "errormsg", "pv",
                                       "linepar", "stationpar"};

}  // namespace

void RunHeader::reset()
{
    m_bytes.fill(0);
    std::memcpy(m_bytes.data(), "DATA", 4);
}

void RunHeader::setWord(int offset, uint16_t value) { putU16(&m_bytes[size_t(offset)], value); }
void RunHeader::setLong(int offset, uint32_t value) { putU32(&m_bytes[size_t(offset)], value); }
uint16_t RunHeader::word(int offset) const { return readU16(&m_bytes[size_t(offset)]); }
uint32_t RunHeader::longValue(int offset) const { return readU32(&m_bytes[size_t(offset)]); }

// Width counts bytes; a text that fills it is stored without a terminating zero.
void RunHeader::setText(int offset, const QByteArray& text, int width)
{
    const int n = std::min(width, int(text.size()));
    std::memcpy(&m_bytes[size_t(offset)], text.constData(), size_t(n));
    std::memset(&m_bytes[size_t(offset + n)], 0, size_t(width - n));
}

// Slot 1 puts its address at 4, bank at 248 and count at 350; slot 40 ends the addresses at 163,
// just before ScanTabAddress. Slot 0, slotOf's answer for an unknown name, would overwrite "DATA",
// so callers must rule it out first.
void RunHeader::setTableSlot(int slot, uint32_t address, int16_t bank, uint16_t count)
{
    setLong(4 * slot, address);
    setWord(246 + 2 * slot, uint16_t(bank));
    setWord(348 + 2 * slot, count);
}

int RunHeader::slotOf(const char* table)
{
    for (const Slot& s : TableSlots)
        if (std::strcmp(s.table, table) == 0)
            return s.slot;
    return 0;
}

bool RunHeader::setGroups(const char* table, int count)
{
    for (size_t i = 0; i < std::size(GroupTables); ++i) {
        if (*GroupTables[i] && std::strcmp(GroupTables[i], table) == 0) {
            // Rounds up to whole groups of 16: 16 rows give 1, 17 give 2. The place in the list
            // fixes the offset, so the empty second entry must stay to keep "amib" at 468.
            setWord(GroupWords + 2 * int(i), uint16_t((count + 15) / 16));
            return true;
        }
    }
    return false;
}
