// What a delete takes with an object stored by the program's own writers (the recipe sheet,
// the page editor): the parts it owns go, and every use count ends as the consistency
// update counts it.
#include "DeleteFixture.h"

#include "CDark.h"
#include "CDrawDynField.h"
#include "CUpdateDatabase.h"
#include "DemoPageObjects.h"
#include "DocumentClipboard.h"
#include "DocumentEditor.h"
#include "DrawPage.h"

#include <functional>

namespace objdelete_test {
namespace {

class OwnedPartsTest : public DeleteFixture {
protected:
    void SetUp() override
    {
        DeleteFixture::SetUp();
        // The builder's own counts settled, so that what follows is the delete's.
        corrections();
        ASSERT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
    }
    // The consistency update's corrections.
    int corrections()
    {
        CUpdateDatabase update;
        update.SetReportSwitch(1);
        EXPECT_GE(update.Run(doc.get()), 0);
        return update.ErrorCount();
    }
    svRECTEMP recipePages(qint32 recipe)
    {
        svRECTEMP row;
        EXPECT_EQ(doc->recordset(TabRecTemp)->Read(recipe, &row), 0) << recipe;
        return row;
    }
    int deletePage(qint32 id)
    {
        CDelete deleter;
        deleter.Begin(project.get(), true, false, false);
        return deleter.DeleteByTable('P', id, false);
    }
    // A new page as the page editor stores it, with one reading of the temperature;
    // edit changes the reading before the store.
    qint32 pageWithReading(const QString& name, const std::function<void(CDrawDynField&)>& edit)
    {
        svFTAST row;
        row.Name = name;
        const qint32 id = add('P', row);
        DocumentEditor editor(doc.get());
        DrawPage page(&editor);
        EXPECT_TRUE(page.Open(5, id));
        addPageField(editor, page, {ShapeActualValue, corners(40, 40, 88, 55), 'A', ids.temperature, 0, 6});
        auto* field = page.objects().isEmpty() ? nullptr : dynamic_cast<CDrawDynField*>(page.objects().last());
        EXPECT_NE(field, nullptr);
        if (field)
            edit(*field);
        EXPECT_EQ(page.StorePage(), 0);
        return id;
    }
    // A hide condition group saved for one more object naming it, as a field's or a page's
    // hide conditions are (the save counts that naming's uses, new group or shared).
    qint32 hideWhilePumpOff()
    {
        DocumentClipboard clipboard(*doc);
        CDark dark(clipboard);
        svCondition hide;
        hide.MibType = 'D';
        hide.MibID = ids.pumpOn;
        hide.Mib1 = QStringLiteral("A%1").arg(ids.pressure);
        hide.MibType1 = 'A';
        hide.Mib2 = QStringLiteral("K");
        hide.MibType2 = 'K';
        hide.Condition = 1;
        dark.records().push_back(hide);
        dark.setChanged();
        EXPECT_EQ(dark.Save(), 0);
        return dark.groupId();
    }
};

TEST_F(OwnedPartsTest, ARecipeTakesItsOwnPagesAndLeavesTheSystemPages)
{
    const svRECTEMP own = recipePages(ids.recipe), system = recipePages(1);
    const qint32 pages[] = {own.Page_0, own.Page_1, own.Page_2, own.Page_3};
    const qint32 bases[] = {system.Page_0, system.Page_1, system.Page_2, system.Page_3};
    std::vector<int> baseUses;
    for (const qint32 base : bases)
        baseUses.push_back(useCount('P', base));
    // A recipe page open in an editor is not taken: it stays as an ordinary page.
    openPages.push_back(std::make_unique<OpenPageView>(doc.get(), own.Page_2));
    {
        CDelete deleter;
        deleter.Begin(project.get(), true, false, false);
        ASSERT_EQ(deleter.DeleteByTable('R', ids.recipe, false), 1) << str(output.lines.join(u'\n'));
    }
    EXPECT_EQ(rows("VRECTEMP", "CommonID", ids.recipe), 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool open = pages[i] == own.Page_2;
        EXPECT_EQ(rows("VFTAST", "CommonID", pages[i]), open ? 1 : 0);
        // The system pages stay, less the use of each recipe page that went.
        EXPECT_EQ(rows("VFTAST", "CommonID", bases[i]), 1);
        EXPECT_EQ(useCount('P', bases[i]), baseUses[i] - (open ? 0 : 1));
    }
    EXPECT_EQ(useCount('P', own.Page_2), 0) << "the recipe pages record's use went with it";
    EXPECT_EQ(recipePages(1).Page_0, system.Page_0);
    EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
}

// The operands of a display item's colour conditions and of its hide conditions are uses
// once for each page or item naming their group; the rows stay for Tidy up.
TEST_F(OwnedPartsTest, APagesConditionGroupsGiveBackTheirOperandsOncePerNaming)
{
    const qint32 hide = hideWhilePumpOff();
    ASSERT_GT(hide, 0);
    const auto colouredAndHidden = [&](CDrawDynField& field) {
        svCondition above;
        above.MibType = 'A';
        above.MibID = ids.temperature;
        above.Mib1 = QStringLiteral("A%1").arg(ids.pressure);
        above.MibType1 = 'A';
        above.Mib2 = QStringLiteral("D%1").arg(ids.mixerOn);
        above.MibType2 = 'D';
        above.Condition = 5;
        field.m_aCondition.push_back(above);
        field.m_aConditionColor.push_back(svColor{});
        field.m_recDdib.DarkID = hide;
    };
    const qint32 first = pageWithReading(QStringLiteral("Conditions"), colouredAndHidden);
    EXPECT_EQ(corrections(), 0) << "as stored\n" << str(output.lines.join(u'\n'));
    // A second page naming the same hide group: the save finds it and counts the naming.
    const qint32 second = pageWithReading(QStringLiteral("Shares the hide group"),
                                          [&](CDrawDynField& field) { field.m_recDdib.DarkID = hideWhilePumpOff(); });
    ASSERT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
    const int temperature = useCount('A', ids.temperature), pressure = useCount('A', ids.pressure),
              mixer = useCount('D', ids.mixerOn), pump = useCount('D', ids.pumpOn);

    ASSERT_EQ(deletePage(first), 1);
    EXPECT_EQ(useCount('A', ids.temperature), temperature - 2) << "the reading and the tested variable";
    EXPECT_EQ(useCount('A', ids.pressure), pressure - 2) << "an operand of both groups";
    EXPECT_EQ(useCount('D', ids.mixerOn), mixer - 1);
    EXPECT_EQ(useCount('D', ids.pumpOn), pump - 1) << "the hide group is still named once";
    EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));

    ASSERT_EQ(deletePage(second), 1);
    EXPECT_EQ(useCount('A', ids.pressure), pressure - 3);
    EXPECT_EQ(useCount('D', ids.pumpOn), pump - 2);
    EXPECT_GT(rows("VCONDITION", "ParentID", hide), 0) << "kept for Tidy up";
    EXPECT_EQ(corrections(), 0) << str(output.lines.join(u'\n'));
}

}  // namespace
}  // namespace objdelete_test
