// Deleting a group: its members without boxes, the group name taken from those that stay.
#include "DeleteFixture.h"

#include "TypedStructArrays.h"

namespace objdelete_test {
namespace {

class DeleteGroupTest : public DeleteFixture {
protected:
    qint32 group(const QString& name, int useCount = 0)
    {
        svGROUP g;
        g.Name = name;
        g.UseCount = qint16(useCount);
        return add('X', g);
    }
    // Membership is stored as the group's name in Group1, not as an id, so a member is tied to its
    // group by text alone.
    qint32 member(const QString& groupName, int useCount, const QString& name)
    {
        svAMIB a;
        a.Name = name;
        a.Group1 = groupName;
        a.UseCount = qint16(useCount);
        return add('A', a);
    }
    // Returns "<gone>" for a deleted row, to tell it from one that stayed with an empty group.
    // Codes other than O and V are read as a variable row, so pass only A besides these two.
    QString groupOf(int code, qint32 id)
    {
        svPORT port;
        svDRIVER driver;
        svAMIB variable;
        if (code == 'O')
            return set(code)->Read(id, &port) == 0 ? port.Group1 : QStringLiteral("<gone>");
        if (code == 'V')
            return set(code)->Read(id, &driver) == 0 ? driver.Group1 : QStringLiteral("<gone>");
        return set(code)->Read(id, &variable) == 0 ? variable.Group1 : QStringLiteral("<gone>");
    }
};

TEST_F(DeleteGroupTest, MembersGoWithoutBoxesAndTheRestLoseTheGroup)
{
    // The apostrophe ends a text in SQL and the percent sign is a wildcard in LIKE. Used as a
    // pattern, this name would also match "O'Neil 500", the group of the stranger below.
    const QString name = QStringLiteral("O'Neil 50%");
    const qint32 g = group(name);
    const qint32 unused = member(name, 0, QStringLiteral("Unused"));
    // Differs from the group name in case only and still counts as a member.
    const qint32 otherCase = member(QStringLiteral("o'neil 50%"), 0, QStringLiteral("OtherCase"));
    const qint32 used = member(name, 1, QStringLiteral("StillUsed"));
    const qint32 stranger = member(QStringLiteral("O'Neil 500"), 0, QStringLiteral("Stranger"));
    svPORT port;
    port.Group1 = name;
    const qint32 portId = add('O', port);
    svDRIVER driver;
    driver.Group1 = name;
    const qint32 driverId = add('V', driver);
    svFTAST page;
    page.Group1 = name;
    const qint32 pageId = add('P', page);

    CMibListArray members;
    ASSERT_EQ(CollectGroupMembers(project.get(), g, 0, nullptr, &members), 0);
    // The group itself, the page, three variables, the port and the driver make seven. The
    // stranger is left out.
    ASSERT_EQ(members.GetSize(), 7);
    EXPECT_EQ(members.GetAt(0)->MibType, 'X');
    const qint32 groupId = members.GetAt(0)->MibID;
    EXPECT_EQ(groupId, g);
    EXPECT_EQ(members.GetAt(1)->MibType, 'P');
    EXPECT_EQ(members.GetAt(1)->Index, 2);

    CDelete deleter(project.get());  // bound interactive
    prompts.answer(1);
    // The result is 1 although some members stay: a refused member does not stop the group from
    // being deleted.
    EXPECT_EQ(deleter.DeleteByTable('X', g, true), 1);
    ASSERT_EQ(prompts.prompts().size(), 1);  // the one confirmation, no box per member
    // Read with no row to fill only tests for existence: 1 means the row is gone, 0 that it is
    // there.
    EXPECT_EQ(set('A')->Read(unused, nullptr), 1);
    EXPECT_EQ(set('A')->Read(otherCase, nullptr), 1);
    EXPECT_EQ(set('P')->Read(pageId, nullptr), 1);
    EXPECT_EQ(groupOf('A', used), QString());
    EXPECT_EQ(groupOf('O', portId), QString());
    EXPECT_EQ(groupOf('V', driverId), QString());
    EXPECT_EQ(groupOf('A', stranger), QStringLiteral("O'Neil 500"));
    EXPECT_EQ(rows("VGROUP", "CommonID", g), 0);
    // The refused member is named in the output window though the deleter is interactive.
    EXPECT_EQ(output.count(QStringLiteral("\"StillUsed\" still has a use count of 1")), 1);

    // The next single delete is interactive again.
    EXPECT_FALSE(deleter.IsInteractive());
    // This single delete is refused with 0 because of the use count, and it does show a box, which
    // makes the second prompt.
    EXPECT_EQ(deleter.DeleteByType(23, used, false), 0);
    EXPECT_TRUE(deleter.IsInteractive());
    EXPECT_EQ(prompts.prompts().size(), 2);
}

TEST_F(DeleteGroupTest, AGroupInUseAsksItsOwnQuestionFromThenOn)
{
    const qint32 g = group(QStringLiteral("Busy"), 1);
    const qint32 loose = member(QString(), 0, QStringLiteral("Loose"));
    CDelete deleter(project.get());
    prompts.answer(2);
    // Answer 2 declines, so the call returns 0 and the group row stays.
    EXPECT_EQ(deleter.DeleteByTable('X', g, true), 0);
    EXPECT_EQ(lastPromptText(), pack->text(57860));
    EXPECT_EQ(rows("VGROUP", "CommonID", g), 1);
    // The question stays set in the deleter. The next delete, of a variable that has nothing to do
    // with the group, therefore shows the same text.
    EXPECT_EQ(deleter.ConfirmText(), 57860u);
    prompts.answer(2);
    EXPECT_EQ(deleter.DeleteByTable('A', loose, true), 0);
    EXPECT_EQ(lastPromptText(), pack->text(57860));
}

TEST_F(DeleteGroupTest, APageOpenInAnEditorStaysWithALineInsteadOfABox)
{
    const qint32 g = group(QStringLiteral("Line 3"));
    svFTAST page;
    page.Name = QStringLiteral("Filler");
    page.Group1 = QStringLiteral("Line 3");
    const qint32 open = add('P', page);
    // The page counts as open for as long as this object lives; TearDown closes it.
    openPages.push_back(std::make_unique<OpenPageView>(doc.get(), open));
    CDelete deleter(project.get());
    prompts.answer(1);
    // The group is deleted even though one of its pages has to stay.
    EXPECT_EQ(deleter.DeleteByTable('X', g, true), 1);
    // The group's one confirmation, no box for the open page.
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(output.count(QStringLiteral("\"Filler\" is open in an editor and was not deleted.")), 1);
    EXPECT_EQ(set('P')->Read(open, nullptr), 0);
}

TEST_F(DeleteGroupTest, QuietDeleterListsEveryRefusedMember)
{
    const qint32 g = group(QStringLiteral("Plant B"));
    member(QStringLiteral("Plant B"), 2, QStringLiteral("UsedOne"));
    member(QStringLiteral("Plant B"), 3, QStringLiteral("UsedTwo"));
    // A group without a name has no members: ungrouped objects are not touched.
    const qint32 nameless = group(QString());
    const qint32 loose = member(QString(), 0, QStringLiteral("Loose"));
    CDelete deleter;
    // Begun as a quiet deleter, so refusals go to the output window and no prompt appears in the
    // whole test.
    deleter.Begin(project.get(), true, true, false);
    EXPECT_EQ(deleter.DeleteByType(57, g, false), 1);
    EXPECT_EQ(output.count(QStringLiteral("\"UsedOne\" still has a use count of 2")), 1);
    EXPECT_EQ(output.count(QStringLiteral("\"UsedTwo\" still has a use count of 3")), 1);
    EXPECT_EQ(deleter.DeleteByType(57, nameless, false), 1);
    // Matching on the empty name would have caught this variable, which is unused and belongs to
    // no group.
    EXPECT_EQ(set('A')->Read(loose, nullptr), 0);
    // An id without a group row gives -1, distinct from the 0 of a refused or declined delete.
    EXPECT_EQ(deleter.DeleteByType(57, 999999, false), -1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

}  // namespace
}  // namespace objdelete_test
