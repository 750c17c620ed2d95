/*
 * Converts a pointer symbol between its stored text and two numbers. Parsing accepts numbers
 * outside the valid ranges; limiting them is a separate step for the caller.
 */
#include "PointerSymbol.h"

#include <QtGlobal>

namespace {

// "K" and a decimal number at the start, as sscanf("K%d") reads it.
void readNumber(const QString& text, int* value)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('K')))
        return;
    // Scanning starts behind the K: in "K60;" it stops at index 3, and mid(1, 2) gives 60.
    int end = 1;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    // A lone "K" or a number too large for int fails here and leaves the target unchanged.
    bool ok = false;
    const int number = t.mid(1, end - 1).toInt(&ok);
    if (ok)
        *value = number;
}

}  // namespace

bool ParsePointerSymbol(const QString& text, PointerSymbol* symbol)
{
    if (text.isEmpty())
        return true;
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return false;
    readNumber(text.left(semicolon), &symbol->font);
    readNumber(text.mid(semicolon + 1), &symbol->code);
    return true;
}

QString FormatPointerSymbol(const PointerSymbol& symbol)
{
    return QStringLiteral("K%1;K%2;").arg(symbol.font).arg(symbol.code);
}

PointerSymbol ClampPointerSymbol(PointerSymbol symbol)
{
    symbol.font = qBound(0, symbol.font, 2);
    symbol.code = qBound(32, symbol.code, 255);
    return symbol;
}
