#pragma once
// Conversion between the program's Unicode text and the byte code pages of the panels.
// Single-byte pages use our own lossless tables (every byte value round-trips);
// double-byte pages (932, 936, 949, 950) go through iconv.
#include <QByteArray>
#include <QString>

namespace codepage {

inline constexpr int Utf8 = 65001;

// True for every page that decode/encode understand.
bool isSupported(int codePage);
bool isDoubleByte(int codePage);

QString decode(QByteArrayView bytes, int codePage);
// Characters the page cannot hold become '?'; *lossless tells whether that happened.
QByteArray encode(QStringView text, int codePage, bool* lossless = nullptr);

}  // namespace codepage
