#include "FonScan.h"

#include "WinFntFile.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int PlausibleMax = 64;

bool plausible(QByteArrayView file, qint64 at)
{
    const auto header = winfnt::parseHeader(file.sliced(at));
    if (!header)
        return false;
    return header->fileSize > 0 && at + qint64(header->fileSize) <= file.size() && header->ascent <= PlausibleMax
           && header->pixelWidth <= PlausibleMax && header->pixelHeight <= PlausibleMax && header->points != 0
           && header->bitsOffset != 0;
}

}  // namespace

void ScanFonBytes(QByteArrayView file, int versionByte, std::vector<FonEntry>* entries)
{
    // Offsets are 32-bit: a font beyond 4 GB into a file is not one that Windows made.
    const qint64 size = std::min<qint64>(file.size(), std::numeric_limits<std::uint32_t>::max());
    qint64 i = 0;
    while (i + 1 < size) {
        if (file[i] != '\0') {
            ++i;
            continue;
        }
        // The byte after a zero is consumed either way: it is never the zero of a pair.
        if (std::uint8_t(file[i + 1]) == versionByte && plausible(file, i)) {
            std::uint32_t fileSize = 0;
            winfnt::readU32(file, i + 2, &fileSize);
            entries->push_back({fileSize, std::uint32_t(i), versionByte});
        }
        i += 2;
    }
}
