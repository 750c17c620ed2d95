#pragma once
// A cell text fitted into its column: when it does not fit (with an allowance for the
// margins) characters go from its end until the rest with "..." fits, and a text so
// shortened is drawn left-aligned whatever the column's alignment.
#include <QString>

class QFontMetrics;

struct FittedText {
    QString text;
    bool shortened = false;
};

FittedText FitText(const QString& text, int width, int allowance, const QFontMetrics& metrics);
