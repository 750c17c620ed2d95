/*
 * Trims the stored bar count to the unbroken run of bars that have an ID.
 */
#include "ToolbarSummary.h"

#include "PrivateProfile.h"
#include "SettingsKeys.h"

using namespace SettingsKeys;

QString ToolbarBarSection(const QString& prefix, int bar)
{
    return QStringLiteral("%1-Bar%2").arg(prefix).arg(bar);
}

int RepairToolbarSummary(PrivateProfile& ini, const QString& prefix)
{
    const QString summary = prefix + u'-' + QStringLiteral("Summary");
    const int bars = ini.getInt(summary, Bars, 0);
    for (int i = 0; i < bars; ++i) {
        // With Bars 5 and IDs in bars 0, 1 and 3, this writes 2: bar 3 no longer counts.
        if (!ini.hasKey(ToolbarBarSection(prefix, i), BarID)) {
            ini.writeInt(summary, Bars, i);
            return i;
        }
    }
    return bars < 0 ? 0 : bars;
}
