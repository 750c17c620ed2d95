/*
 * Sets, clears and tests single bits by splitting the bit number into an element index and a mask;
 * the array length is not checked, so the caller must supply enough elements.
 */
#include "BitFunctions.h"

namespace {
// Bit 17 is in word 1 with mask 0x4000.
inline quint16 wordMask(quint16 n) { return quint16(0x8000u >> (n % 16)); }
// Bit 10 is in byte 1 with mask 0x04.
inline quint8 byteMask(quint16 n) { return quint8(1u << (n % 8)); }
}  // namespace

void bitset(quint16* words, unsigned bit)
{
    const quint16 n = quint16(bit);
    words[n / 16] |= wordMask(n);
}

void bitclr(quint16* words, unsigned bit)
{
    const quint16 n = quint16(bit);
    words[n / 16] &= quint16(~wordMask(n));
}

int bitest(const quint16* words, unsigned bit)
{
    const quint16 n = quint16(bit);
    return (words[n / 16] & wordMask(n)) ? 1 : 0;
}

void bitset_(quint8* bytes, unsigned bit)
{
    const quint16 n = quint16(bit);
    bytes[n / 8] |= byteMask(n);
}

void bitclr_(quint8* bytes, unsigned bit)
{
    const quint16 n = quint16(bit);
    bytes[n / 8] &= quint8(~byteMask(n));
}

int bitest_(const quint8* bytes, unsigned bit)
{
    const quint16 n = quint16(bit);
    return (bytes[n / 8] & byteMask(n)) ? 1 : 0;
}
