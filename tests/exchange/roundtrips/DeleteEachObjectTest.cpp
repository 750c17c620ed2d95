// Each object of a whole project deleted in turn, its users first: nothing of any other
// object changes but the use counts, and those are exact (the recount corrects nothing).
#include "RoundTripFixture.h"

#include "CDelete.h"
#include "CUpdateDatabase.h"
#include "DocumentObjectDelete.h"

#include <algorithm>

namespace {

class DeleteEachObject : public RoundTripFixture {};

TEST_F(DeleteEachObject, TouchesNothingElseAndLeavesEveryCountExact)
{
    projectrows::Options options;
    // The counts are checked by the recount; the project record holds the id counter.
    // A group's delete takes its name off its members.
    options.skip = {QStringLiteral("VCOMMON"), QStringLiteral("*.UseCount"), QStringLiteral("*.Group1")};
    std::vector<EveryVariantObject> left = project.objects;
    // A group's delete takes its members with it: groups go last, when they are empty.
    std::stable_partition(left.begin(), left.end(), [](const EveryVariantObject& o) { return o.code != 'X'; });
    {
        CUpdateDatabase update;
        update.SetReportSwitch(1);
        output.lines.clear();
        EXPECT_EQ(update.Run(source.get()), 0);
        EXPECT_EQ(update.ErrorCount(), 0) << "as built\n" << str(output.lines.join(u'\n'));
    }
    // An object still in use is refused; its users go in an earlier round.
    for (bool progress = true; progress && !left.empty();) {
        progress = false;
        for (auto it = left.begin(); it != left.end();) {
            const projectrows::Snapshot before = projectrows::read(*source->GetDatabase(), options);
            int deleted;
            {
                DocumentObjectDelete objects(source.get());
                CDelete deleter;
                deleter.Begin(&objects, true, false, false);
                deleted = deleter.DeleteByTable(it->code, it->id, false);
            }
            EXPECT_GE(deleted, 0) << str(it->name) << "\n" << str(output.lines.join(u'\n'));
            if (deleted < 0) {
                it = left.erase(it);
                continue;
            }
            if (deleted == 0) {
                ++it;
                continue;
            }
            progress = true;
            projectrows::Snapshot expected = before;
            QString gone;
            for (auto e = before.cbegin(); e != before.cend(); ++e)
                if (e.key().section(u':', 1) == it->name && before.contains(e.key()))
                    gone = e.key();
            EXPECT_FALSE(gone.isEmpty()) << str(it->name);
            expected.remove(gone);
            const projectrows::Snapshot after = projectrows::read(*source->GetDatabase(), options);
            EXPECT_EQ(projectrows::differences(expected, after), "") << "deleting " << str(gone);

            CUpdateDatabase update;
            update.SetReportSwitch(1);
            output.lines.clear();
            EXPECT_EQ(update.Run(source.get()), 0);
            EXPECT_EQ(update.ErrorCount(), 0) << "after deleting " << str(gone) << "\n" << str(output.lines.join(u'\n'));
            it = left.erase(it);
        }
    }
    QStringList refused;
    for (const EveryVariantObject& object : left)
        refused << object.name;
    EXPECT_TRUE(left.empty()) << str(refused.join(u", "));
}

}  // namespace
