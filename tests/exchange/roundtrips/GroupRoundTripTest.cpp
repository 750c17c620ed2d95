// A group exported from a whole project and imported into an empty one arrives row for
// row, ids aside; its stations and drivers are mapped onto the target's.
#include "RoundTripFixture.h"

#include "CExport.h"
#include "CImport.h"
#include "DocumentExport.h"
#include "DocumentImport.h"
#include "RecipeSystemRecords.h"

#include <algorithm>

namespace {

class GroupRoundTrip : public RoundTripFixture {
protected:
    qint32 newGroup(const QString& name)
    {
        svGROUP group;
        const qint32 id = source->GetNewMasterID();
        group.CommonID = id;
        group.Name = name;
        EXPECT_EQ(source->GetRecordsetForType('X')->Write(id, &group), 0);
        return id;
    }
    // Every object of the source into one group, as the group dialog's rename leaves it.
    qint32 groupOfEverything()
    {
        svGROUP group;
        group.Name = QStringLiteral("Everything");
        const qint32 id = newGroup(group.Name);
        dao::Error error;
        for (const char* table : {"VAMIB", "VDMIB", "VSMIB", "VTMIB", "VGMIB", "VBMIB", "VPMIB", "VHMIB", "VCURVE",
                                  "VCOLLECTION", "VFTAST", "VERRORMSG", "VSTATUSMSG", "VSYSTEMMSG", "VRECIPE",
                                  "VPRINTRECORD", "VFASTKEY", "VPC", "VDRIVER", "VSTATION"}) {
            auto st = source->GetDatabase()->privateStatement(
                QByteArray("UPDATE \"") + table + "\" SET \"Group1\" = ? WHERE \"Name\" NOT LIKE '%\\_0' ESCAPE '\\'",
                &error);
            EXPECT_TRUE(st) << table << str(error.message);
            if (!st)
                continue;
            st->bindText(1, group.Name);
            EXPECT_EQ(st->step(), SQLITE_DONE) << table;
        }
        return id;
    }
    // The group exported and imported into target: what the import returned.
    int carry(qint32 group)
    {
        DocumentExport from(source.get());
        CExport out;
        out.Init(&from, source->GetDatabase(), nullptr);
        EXPECT_EQ(out.ExportElementList(group), 0);
        DocumentImport into(target.get());
        CImport in;
        in.Init(&into, QString(), nullptr);
        EXPECT_TRUE(in.ReadStream(out.Serialize()));
        EXPECT_EQ(in.OpenSourceDatabase(QString()), 0) << str(prompts.prompts().value(0).text);
        EXPECT_EQ(in.GetElementType(0), 'X');
        const int classified = in.ClassifyElements();
        EXPECT_GE(classified, 0) << str(output.lines.join(u'\n'));
        if (classified < 0)
            return -1;
        return in.ImportClassifiedElements();
    }
};

TEST_F(GroupRoundTrip, EveryObjectButStationsAndDriversArrivesAsItWasStored)
{
    const qint32 group = groupOfEverything();
    target = emptyProject(QStringLiteral("Target.mdb"), true);
    ASSERT_EQ(carry(group), 0) << str(output.lines.join(u'\n'));

    projectrows::Options options;
    // Stations and drivers are mapped onto the target's, not copied; the project's own
    // record is no object of the group. The use counts are the recount's to check: an
    // object's users outside the group stay behind. Colour groups are shared by content.
    options.skip = {QStringLiteral("VCOMMON"), QStringLiteral("VDRIVER"), QStringLiteral("VSTATION"),
                    QStringLiteral("VPORT"), QStringLiteral("*.UseCount")};
    options.coloursAsRead = true;
    // Named objects only: the rows no object reaches are each project's own.
    options.object = [](const QString&) { return true; };
    const projectrows::Snapshot before = projectrows::read(*source->GetDatabase(), options);
    const projectrows::Snapshot after = projectrows::read(*target->GetDatabase(), options);
    // Every member of the group arrived...
    int members = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString own = it.key().section(u':', 0, 0) + u'|';
        const bool member = std::any_of(it.value().cbegin(), it.value().cend(), [&](const QString& line) {
            return line.startsWith(own) && line.contains(QStringLiteral("|Group1=Everything"));
        });
        if (!member)
            continue;
        ++members;
        EXPECT_TRUE(after.contains(it.key())) << str(it.key());
    }
    EXPECT_GT(members, 40);
    // ...and every object of the source in the target is as it was (the target's own
    // new-project objects aside).
    projectrows::Snapshot expected, arrived;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.contains(it.key())) {
            expected.insert(it.key(), it.value());
            arrived.insert(it.key(), after[it.key()]);
        }
    EXPECT_EQ(projectrows::differences(expected, arrived), "");
}

// The recipe sheet's page names its own id as its text key row before it has one; the
// import copies it as a page without texts instead of refusing the whole group.
TEST_F(GroupRoundTrip, ARecipePageWithoutTextKeysTravelsAsAPageWithoutTexts)
{
    RecipeSystemRecords recipes(source.get());
    const qint32 system = recipes.CreateSystemPage(0);
    ASSERT_GT(system, 0);
    const qint32 page = recipes.CreateRecipePage(system, 3, QStringLiteral("Travel"));
    ASSERT_GT(page, 0);
    svFTAST row;
    ASSERT_EQ(source->GetRecordsetForType('P')->Read(page, &row), 0);
    ASSERT_EQ(row.StapagID, page);
    row.Group1 = QStringLiteral("Recipe pages");
    ASSERT_EQ(source->GetRecordsetForType('P')->Write(page, &row), 0);
    const qint32 group = newGroup(row.Group1);

    target = emptyProject(QStringLiteral("Target.mdb"), true);
    ASSERT_EQ(carry(group), 0) << str(output.lines.join(u'\n'));
    svFTAST copied;
    ASSERT_EQ(target->GetRecordsetForType('P')->Find(QStringLiteral("[Name]"), row.Name, &copied, true), 0);
    EXPECT_EQ(copied.StapagID, copied.CommonID);
    EXPECT_GT(copied.BPageID, 0);
}

}  // namespace
