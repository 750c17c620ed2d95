#pragma once
// Writes one line of a keyword-table text file in the layout the panel tools expect:
// values aligned at a column, quoted and wrapped when needed, comments kept at their
// columns, CR LF line ends.
#include "KeywordTokenizer.h"

#include <QByteArray>

inline constexpr int KeywordValueColumn = 25;
// Longest value written without quotes.
inline constexpr int KeywordBareValueMax = 50;
// A quoted value is continued on the next line when its column reaches this.
inline constexpr int KeywordWrapColumn = 77;

// Appends the line: Empty, Comment, Error (kept as a comment), Section or Key.
// valueColumn applies to key lines.
void WriteKeywordLine(QByteArray* out, const KeywordLine& line, int valueColumn = KeywordValueColumn);

// True when the value cannot stand bare on a key line.
bool KeywordValueNeedsQuotes(QByteArrayView value);
