/*
 * Converts between the stored values of a symbol and the numbers in the page's controls. A single
 * value with two controls is split into a unit and a remainder by the divisor of its address type;
 * reading reverses that, offset included. The arithmetic is unsigned and wraps.
 */
#include "SymbolValueLayout.h"

int SymbolValueLayout::divisor() const
{
    switch (addressType) {
    case 1:
    case 2:
    case 8: return 8;
    // Type 10 differs from an undivided type when read: control 2 is added to the address, while
    // with 0 it is ignored.
    case 10: return 1;
    default: return 0;
    }
}

namespace {

constexpr quint32 None = 0xFFFFFFFFu;

bool splitLayout(const SymbolValueLayout& l) { return l.fieldCount == 1 && l.control[0] && l.control[1]; }

}  // namespace

SymbolShownValues ShowSymbolValues(const SymbolValueLayout& l, const quint32 values[5])
{
    SymbolShownValues shown;
    const bool c1 = l.control[0], c2 = l.control[1], c3 = l.control[2], c4 = l.control[3];
    switch (l.fieldCount) {
    case 1:
        if (c1 && !c2) {
            // Type 9 is shown doubled and halved when read: 5 appears as 10. An odd entry loses
            // its half, so 11 is stored as 5.
            shown.control[0] = l.addressType == 9 ? values[0] * 2 : values[0];
        } else if (c1 && c2 && !c3) {
            // Type 2 is stored one higher, with 0 for no address; 0 - 1 wraps to None and shows 0
            // and 0. With offset 0, a stored 13 gives 12, shown as 1 and 4.
            const quint32 n = l.addressType == 2 ? values[0] - 1 : values[0];
            const int divisor = l.divisor();
            if (n == None) {
                shown.control[0] = 0;
                shown.control[1] = 0;
            } else if (divisor == 0) {
                // No unit size for this type: the address as it is.
                shown.control[0] = n + l.offset;
                shown.control[1] = 0;
            } else {
                shown.control[0] = (n + l.offset) / quint32(divisor);
                shown.control[1] = (n + l.offset) % quint32(divisor);
            }
        }
        break;
    case 2:
        if (c1 && c2 && !c3 && (l.addressType == 3 || l.addressType == 4 || l.addressType == 11)) {
            shown.control[0] = values[0];
            shown.control[1] = values[1];
        }
        break;
    case 3:
        if (c1 && c2 && c3 && !c4 && l.addressType == 11) {
            shown.control[0] = values[0];
            shown.control[1] = values[1];
            shown.selectInControl3 = values[2];
        }
        break;
    default: break;
    }
    return shown;
}

void ReadSymbolValues(const SymbolValueLayout& l, const quint32 controls[5], quint32 values[5])
{
    if (l.fieldCount == 1) {
        if (!splitLayout(l)) {
            if (l.control[0])
                values[0] = l.addressType == 9 ? controls[0] / 2 : controls[0];
            return;
        }
        const quint32 v = l.addressType == 9 ? controls[0] / 2 : controls[0];
        const int divisor = l.divisor();
        // The reverse of the split: for type 2 with offset 0, controls 1 and 4 give 4 + 8 * 1 =
        // 12, stored as 13.
        quint32 value = divisor == 0 ? v - l.offset : controls[1] + quint32(divisor) * v - l.offset;
        // Two zeros in the controls leave exactly 0 - offset, which is stored as 0 and not raised
        // by one.
        if (l.addressType == 2)
            value = value == 0u - l.offset ? 0 : value + 1;
        values[0] = value;
        return;
    }
    for (int i = 0; i < l.fieldCount && i < 5; ++i)
        if (l.control[i])
            values[i] = controls[i];
}
