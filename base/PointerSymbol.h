#pragma once
// The pointer symbol of a pointer instrument as its [FktParameter] holds it: "K<font>;K<code>;",
// both decimal.
#include <QString>

struct PointerSymbol {
    int font = 0;    // 0..2
    int code = 60;   // 32..255
};

// An empty text keeps the defaults. A text without ";" cannot be read (false); numbers that
// cannot be read leave their field as it was.
bool ParsePointerSymbol(const QString& text, PointerSymbol* symbol);
QString FormatPointerSymbol(const PointerSymbol& symbol);
// The values the preview shows for what was typed: font 0..2, code 32..255.
PointerSymbol ClampPointerSymbol(PointerSymbol symbol);
