#pragma once
// How a symbol list shows the values of a symbol in up to five controls of its page, and
// reads them back, by the number of value fields, the controls present and the address
// type. Values are unsigned 32-bit numbers shown as decimals.
#include <QtGlobal>

#include <optional>

struct SymbolValueLayout {
    int fieldCount = 1;        // value fields named (1 to 5)
    bool control[5] = {};      // which of the controls 1 to 5 exist
    int addressType = 0;       // 1 to 11
    quint32 offset = 0;        // added when a split address is shown, subtracted when read

    // Bits per unit of the split address: 8 for address types 1, 2 and 8, 1 for type 10,
    // 0 (shown undivided) for the others.
    int divisor() const;
};

struct SymbolShownValues {
    std::optional<quint32> control[5];  // nothing: the control is left as it is
    std::optional<quint32> selectInControl3;  // address type 11: the page selects it
};

SymbolShownValues ShowSymbolValues(const SymbolValueLayout& layout, const quint32 values[5]);
// controls: the numbers in the controls (for type 11 control 3 its selected item data).
// Fields the layout does not read keep their value.
void ReadSymbolValues(const SymbolValueLayout& layout, const quint32 controls[5], quint32 values[5]);
