#pragma once
// Finding the bitmap fonts packed into a font resource file (".fon") without parsing its
// executable container: the file is searched for plausible font headers of one version.
#include <QByteArrayView>

#include <cstdint>
#include <vector>

struct FonEntry {
    std::uint32_t size = 0;    // the embedded header's file size field
    std::uint32_t offset = 0;  // where the embedded font starts
    int version = 0;           // the version byte searched: 2 or 3
};

// Appends the fonts of version byte 2 or 3 found in the bytes, in file order. A header
// counts when a zero byte followed by the version byte starts it and its fields are
// plausible; only fonts whose bytes lie wholly inside the file are taken.
void ScanFonBytes(QByteArrayView file, int versionByte, std::vector<FonEntry>* entries);
