#pragma once
// Conversion between the program's Unicode text and the byte code pages of the panels.
// Single-byte pages use our own lossless tables (every byte value round-trips);
// double-byte pages (932, 936, 949, 950, 1361) go through iconv.
#include <QByteArray>
#include <QString>

#include <span>

namespace codepage {

inline constexpr int Utf8 = 65001;

// True for every page that decode/encode understand.
bool isSupported(int codePage);
bool isDoubleByte(int codePage);
bool isSingleByte(int codePage);
// The single-byte pages with a table of their own, ascending.
std::span<const int> singleBytePages();

// Unknown pages are read as Latin-1. A double-byte sequence the page does not define
// becomes U+FFFD.
QString decode(QByteArrayView bytes, int codePage);
// Characters the page cannot hold become '?'; *lossless tells whether that happened.
// A character missing from a single-byte page is written in its decomposed form when
// the page holds every piece of it (Vietnamese letters in 1258).
QByteArray encode(QStringView text, int codePage, bool* lossless = nullptr);

}  // namespace codepage
