#pragma once
// Bytes one value of a variable takes in a data record, by the variable's type letter: the
// panel keeps an analog value in 4 bytes (as its start values), a digital one in a byte, a
// string in its [Length]. Recipe rows and the data fields' list take their offsets from it.

inline int VariableValueBytes(int type, int stringLength)
{
    switch (type & 0xFF) {
    case 'A': return 4;
    case 'D': return 1;
    case 'S': return stringLength;
    default: return 0;
    }
}
