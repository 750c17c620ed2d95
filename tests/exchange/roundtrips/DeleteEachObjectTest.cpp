// Each object of a whole project deleted in turn, its users first: nothing of any other
// object changes but the use counts, and those are exact (the recount corrects nothing).
#include "RoundTripFixture.h"

#include "CDelete.h"
#include "CUpdateDatabase.h"
#include "DocumentObjectDelete.h"
#include "ProjectSchema.h"
#include "Statement.h"
#include "TableCodes.h"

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

TEST_F(DeleteEachObject, TouchesNothingElseAndLeavesEveryCountExact)
{
    // Kinds the object delete has no removal for: windows, ports, drivers (their stations
    // go with the driver sheet), groups (a group's delete is the delete of its members).
    // A field's multiplex record is part of the field and goes with it.
    const auto deletable = [&](const EveryVariantObject& o) {
        return o.code != 'W' && o.code != 'O' && o.code != 'V' && o.code != 'X' && o.code != 132;
    };
    // Named objects that go with an object: a recipe's own four pages (its row of the
    // recipe pages record), which nothing else uses.
    const auto owned = [&](const EveryVariantObject& o) {
        QStringList objects;
        if (o.code != 'R')
            return objects;
        dao::Error error;
        dao::Statement* pages = source->GetDatabase()->statement(
            "SELECT p.[Name] FROM [VRECTEMP] r JOIN [VFTAST] p ON p.[CommonID] IN "
            "(r.[Page_0], r.[Page_1], r.[Page_2], r.[Page_3]) WHERE r.[CommonID] = ?",
            &error);
        EXPECT_TRUE(pages) << str(error.message);
        if (!pages)
            return objects;
        dao::StatementScope scope(pages);
        pages->bindInt(1, o.id);
        while (pages->step() == SQLITE_ROW)
            objects << objectName(VFTAST_Def, pages->columnText(0));
        return objects;
    };
    std::vector<EveryVariantObject> left;
    std::copy_if(project.objects.begin(), project.objects.end(), std::back_inserter(left), deletable);
    ASSERT_GT(left.size(), 30u);

    std::string lines;
    // The project as built holds every count exact.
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
            const QStringList goesWith = owned(*it);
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
            if (it->code == 'R')
                EXPECT_EQ(goesWith.size(), 4) << str(it->name) << ": a recipe of a graphic panel has four pages";
            QString gone;
            for (auto e = before.cbegin(); e != before.cend(); ++e)
                if (e.key().section(u':', 1) == it->name)
                    gone = e.key();
            EXPECT_FALSE(gone.isEmpty()) << str(it->name);
            projectrows::Snapshot expected = before;
            expected.remove(gone);
            for (const QString& object : goesWith)
                expected.remove(object);
            const projectrows::Snapshot after = projectrows::read(*source->GetDatabase(), options);
            EXPECT_EQ(projectrows::differences(expected, after), "") << "deleting " << str(gone);
            EXPECT_EQ(recount(&lines), 0) << "after deleting " << str(gone) << "\n" << lines;
            it = left.erase(it);
        }
    }
    // What is left holds itself up (the start page, the base page and the variables on
    // them): each such object is refused only while something still uses it.
    for (const EveryVariantObject& object : left) {
        // The project's start page is never deleted.
        if (object.code == 'P' && object.id == project.demo.startPage)
            continue;
        const TableDefinition* def = object.code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(object.code);
        ASSERT_TRUE(def) << str(object.name);
        dao::Error error;
        dao::Statement* use = source->GetDatabase()->statement(
            "SELECT [UseCount] FROM [" + def->tableName().toUtf8() + "] WHERE [CommonID] = ?", &error);
        ASSERT_TRUE(use) << str(object.name);
        dao::StatementScope scope(use);
        use->bindInt(1, object.id);
        ASSERT_EQ(use->step(), SQLITE_ROW) << str(object.name);
        EXPECT_GT(use->columnInt(0), 0) << str(object.name) << " was refused while nothing uses it";
    }
}

}  // namespace
