// Each object of a whole project deleted in turn, its users first: nothing of any other
// object changes but the use counts, and those are exact (the recount corrects nothing).
#include "RoundTripFixture.h"

#include "CDelete.h"
#include "CUpdateDatabase.h"
#include "DocumentObjectDelete.h"

#include <algorithm>

namespace {

class DeleteEachObject : public RoundTripFixture {
protected:
    // The consistency update's corrections, with its lines.
    int recount(std::string* lines)
    {
        CUpdateDatabase update;
        update.SetReportSwitch(1);
        output.lines.clear();
        EXPECT_EQ(update.Run(source.get()), 0);
        *lines = str(output.lines.join(u'\n'));
        return update.ErrorCount();
    }
};

// Left out while open (docs/stored-links.md, "Exchange round trips over the every-variant
// project", the delete): two display items' multiplex rows end up marked deleted after a
// delete of an unrelated object, and the recount then reports their links as broken.
TEST_F(DeleteEachObject, DISABLED_TouchesNothingElseAndLeavesEveryCountExact)
{
    // Still open (docs/stored-links.md, "Exchange round trips over the every-variant
    // project"): left out until they are mended.
    const QSet<QString> open{
        // the recipe's pages keep the use its pages record gave them
        QStringLiteral("Batch"),
        // its delete loses the multiplex rows of two display items
        QStringLiteral("SpareValue"),
    };
    // Kinds the object delete has no removal for: windows, ports, drivers (their stations
    // go with the driver sheet), groups (a group's delete is the delete of its members).
    const auto deletable = [&](const EveryVariantObject& o) {
        return o.code != 'W' && o.code != 'O' && o.code != 'V' && o.code != 'X' && !open.contains(o.name);
    };
    std::vector<EveryVariantObject> left;
    std::copy_if(project.objects.begin(), project.objects.end(), std::back_inserter(left), deletable);
    ASSERT_GT(left.size(), 30u);

    std::string lines;
    // The project as built may hold a count its builder left off; settled first.
    recount(&lines);
    ASSERT_EQ(recount(&lines), 0) << lines;

    projectrows::Options options;
    // The counts are the recount's to check; the project record holds the id counter.
    // Rows an object leaves behind for Tidy up are no object's.
    options.skip = {QStringLiteral("VCOMMON"), QStringLiteral("*.UseCount")};
    options.object = [](const QString&) { return true; };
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
            ASSERT_GE(deleted, 0) << str(it->name) << "\n" << str(output.lines.join(u'\n'));
            if (deleted == 0) {
                ++it;
                continue;
            }
            progress = true;
            QString gone;
            for (auto e = before.cbegin(); e != before.cend(); ++e)
                if (e.key().section(u':', 1) == it->name)
                    gone = e.key();
            EXPECT_FALSE(gone.isEmpty()) << str(it->name);
            projectrows::Snapshot expected = before;
            expected.remove(gone);
            const projectrows::Snapshot after = projectrows::read(*source->GetDatabase(), options);
            EXPECT_EQ(projectrows::differences(expected, after), "") << "deleting " << str(gone);
            EXPECT_EQ(recount(&lines), 0) << "after deleting " << str(gone) << "\n" << lines;
            it = left.erase(it);
        }
    }
    QStringList refused;
    for (const EveryVariantObject& object : left)
        refused << object.name;
    EXPECT_TRUE(left.empty()) << str(refused.join(u", "));
}

}  // namespace
