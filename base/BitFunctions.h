#pragma once
// Single bits in bit fields. bitset/bitclr/bitest count from the most significant bit of
// 16-bit words (bit 0 is 0x8000 of the first word); the underscore forms count from the
// least significant bit of bytes (bit 0 is 0x01 of the first byte). Bit numbers are
// taken as 16-bit unsigned values.
#include <QtGlobal>

void bitset(quint16* words, unsigned bit);
void bitclr(quint16* words, unsigned bit);
int bitest(const quint16* words, unsigned bit);
void bitset_(quint8* bytes, unsigned bit);
void bitclr_(quint8* bytes, unsigned bit);
int bitest_(const quint8* bytes, unsigned bit);
