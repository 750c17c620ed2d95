/*
 * Checks that RepairToolbarSummary walks the bar sections from 0, stops at the first one without a
 * BarID or at the stored count, and both returns and stores the number reached.
 */
#include "PrivateProfile.h"
#include "ToolbarSummary.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ToolbarSummary, CountIsCutToTheBarsReallyStored)
{
    const struct {
        const char* name;
        int bars;
        QList<int> withId;  // bars whose section holds a BarID
        int expected;
    } cases[] = {
        {"five counted, three stored", 5, {0, 1, 2}, 3},
        {"all stored", 3, {0, 1, 2}, 3},
        {"gap stops the walk", 4, {0, 2, 3}, 1},
        {"none stored", 2, {}, 0},
        {"no count", 0, {0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        PrivateProfile ini(tmp.filePath(QStringLiteral("vistrel.ini")));
        // For a count of 0 the key is left out altogether, which covers a file that has no
        // summary.
        if (c.bars)
            ini.writeInt(QStringLiteral("Toolbar-Summary"), QStringLiteral("Bars"), c.bars);
        // Six sections are written whatever the count says. In the gap case bar 0 has an id and
        // bar 1 has none, so the result is 1 although bars 2 and 3 have theirs.
        for (int bar = 0; bar < 6; ++bar) {
            const QString section = QStringLiteral("Toolbar-Bar%1").arg(bar);
            // A bar section without its id does not count.
            ini.writeInt(section, QStringLiteral("Visible"), 1);
            if (c.withId.contains(bar))
                ini.writeInt(section, QStringLiteral("BarID"), 59392 + bar);
        }
        EXPECT_EQ(RepairToolbarSummary(ini), c.expected);
        EXPECT_EQ(ini.getInt(QStringLiteral("Toolbar-Summary"), QStringLiteral("Bars"), 0), c.expected);
    }
}

}  // namespace
