/*
 * Shortens a text to a pixel width by a binary search over its length, measuring candidates with
 * the font metrics.
 */
#include "FittedText.h"

#include <QFontMetrics>

FittedText FitText(const QString& text, int width, int allowance, const QFontMetrics& metrics)
{
    if (metrics.horizontalAdvance(text) + allowance <= width)
        return {text, false};
    const QString dots = QStringLiteral("...");
    const int dotsWidth = metrics.horizontalAdvance(dots);
    // Binary search for the longest beginning that fits; at least one character stays.
    qsizetype low = 1;
    qsizetype high = text.size();
    while (low < high) {
        // Rounded up on purpose: with low 1 and high 2, rounding down gives mid 1, and low = mid
        // would loop forever.
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) + dotsWidth + allowance <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return {text.left(low) + dots, true};
}
