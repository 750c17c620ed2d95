/*
 * Brings the version text set at compile time to a fixed-width form, while GetProgramVersion hands
 * out the same text unpadded.
 */
#include "ProgramVersionText.h"

#include <QRegularExpression>

#ifndef VISTREL_PROGRAM_VERSION
#define VISTREL_PROGRAM_VERSION ""
#endif

QString FormatVersionText(const QString& version)
{
    // A part of three digits, as in "2.100.3", does not match, so such a text comes back unpadded.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,2})([A-Za-z]?)$"));
    const QRegularExpressionMatch match = shape.match(version);
    if (!match.hasMatch())
        return version;
    auto two = [&](int part) { return match.captured(part).rightJustified(2, u'0'); };
    // Without a letter, group 4 adds nothing.
    return two(1) + u'.' + two(2) + u'.' + two(3) + match.captured(4);
}

QString ProgramVersionText() { return FormatVersionText(QStringLiteral(VISTREL_PROGRAM_VERSION)); }

int GetProgramVersion(QString* version)
{
    const QString text = QStringLiteral(VISTREL_PROGRAM_VERSION);
    if (text.isEmpty()) {
        *version = QStringLiteral("V1.0");
        return 0;
    }
    *version = text;
    return 1;
}
