#pragma once
// Numbers in project texts: a source letter and a decimal value ("K12.5", "A1045"),
// always read with '.' as the decimal point, whatever the user's locale.
#include <QStringView>

struct SourceValue {
    char source = 0;       // 'K' constant, 'A' analog, 'D' digital variable; 0 when empty
    double value = 0.0;
    bool valid = false;    // the rest of the text is one complete number
};

SourceValue ParseSourceValue(QStringView text);
// A decimal number as the C locale reads it; false when text is not one.
bool ParseCNumber(QStringView text, double* value);
