/*
 * Converts a memory area record to and from its 32-byte form and derives file names from its name
 * field. write and read use the same offsets, so a change to one needs the same change in the
 * other.
 */
#include "AreaRecord.h"

#include "ByteWriter.h"

#include <cstring>

namespace area {

void write(const sMemoryArea& a, uint8_t* out)
{
    putU16(out + 0, a.number);
    putU32(out + 2, uint32_t(a.size));
    putU32(out + 6, uint32_t(a.attribute));
    putU16(out + 10, uint16_t(a.bank));
    putU16(out + 12, a.flags);
    putU32(out + 14, uint32_t(a.used));
    // Bytes 18 to 30 leave 13 for the name; a longer field would run into the state at 31.
    std::memcpy(out + 18, a.name, sizeof a.name);
    out[31] = a.state;
}

sMemoryArea read(const uint8_t* in)
{
    sMemoryArea a{};
    a.number = readU16(in + 0);
    a.size = int32_t(readU32(in + 2));
    a.attribute = int32_t(readU32(in + 6));
    a.bank = int16_t(readU16(in + 10));
    a.flags = readU16(in + 12);
    a.used = int32_t(readU32(in + 14));
    std::memcpy(a.name, in + 18, sizeof a.name);
    a.state = in[31];
    return a;
}

QString name(const sMemoryArea& a)
{
    // A name that fills the field has no terminator, so the search stops at the field's size.
    return QString::fromLatin1(a.name, int(strnlen(a.name, sizeof a.name)));
}

QString fileName(const sMemoryArea& a, const char* extension)
{
    const QString base = name(a);
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..") || base.contains(u'/') ||
        base.contains(u'\\'))
        return QString();
    return base + QLatin1String(extension);
}

}  // namespace area
