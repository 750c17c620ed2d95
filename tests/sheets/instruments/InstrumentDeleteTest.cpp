// Deleting bar graphs and pointer instruments, as the object list and the group delete run
// it: the limit variables their scales read are given back as the consistency update
// counts them, and a scale that a bar graph and the pointer instrument it became on
// opening share stays with whichever of the two is left.
#include "BmibSheetModel.h"
#include "CDelete.h"
#include "CDrawDynField.h"
#include "CUpdateDatabase.h"
#include "DocumentEditor.h"
#include "DocumentObjectDelete.h"
#include "DrawPage.h"
#include "InstrumentFixture.h"
#include "QStringPrint.h"
#include "RecountUses.h"

namespace {

constexpr qint16 PointerFunction = 8457;
constexpr int BarNode = 17, PointerNode = 18;

class InstrumentDeleteTest : public InstrumentFixture {
protected:
    void SetUp() override
    {
        InstrumentFixture::SetUp();
        top = addAnalog(QStringLiteral("Top"));
    }

    // The instrument's scale reads its upper limit from Top, stored through its sheet.
    void readUpperLimitFromTop(bool pointer, qint32 id)
    {
        doc->setPointerVariant(pointer ? 1 : 0);
        doc->setCurrentCommand(SheetCommand::Properties);
        doc->setCurrentObjectId(id);
        BmibSheetModel sheet(doc.get(), nullptr);
        BmibScaleModel& scale = sheet.scale();
        scale.ApplyDisplayRules();
        scale.SetUpperSource(1);
        scale.upper.variable = top;
        InstrumentFailure failure;
        ASSERT_TRUE(scale.Exchange(&failure));
        ASSERT_EQ(sheet.OnSheetApply(0), 1);
    }

    // The upper limit variable the instrument's sheet reads from its scale; 0 none.
    qint32 upperLimitVariable(bool pointer, qint32 id)
    {
        doc->setPointerVariant(pointer ? 1 : 0);
        doc->setCurrentCommand(SheetCommand::Properties);
        doc->setCurrentObjectId(id);
        BmibSheetModel sheet(doc.get(), nullptr);
        return sheet.scale().upper.source == 1 ? sheet.scale().upper.variable : 0;
    }

    // The consistency update's corrections, with its report on; its lines on a failure.
    int corrections()
    {
        CUpdateDatabase update;
        update.SetReportSwitch(1);
        output.lines.clear();
        EXPECT_GE(update.Run(doc.get()), 0);
        if (update.ErrorCount() != 0)
            ADD_FAILURE() << str(output.lines.join(u'\n'));
        return update.ErrorCount();
    }

    // As the object list deletes: the delete moves no count, the recount around it does.
    int removeFromList(int node, qint32 id)
    {
        DeleteRecount recount(doc.get(), node, {id});
        DocumentObjectDelete objects(doc.get(), false);
        int rc;
        {
            CDelete deleter;
            deleter.Begin(&objects, true, false, false);
            deleter.WatchReads(&recount);
            rc = deleter.DeleteByType(node, id, false);
        }
        EXPECT_EQ(recount.Finish(rc == 1 ? std::vector<qint32>{id} : std::vector<qint32>{}), 0);
        return rc;
    }
    // As a group's delete takes its members: the delete gives back what they used.
    int removeAsGroupMember(int node, qint32 id)
    {
        DocumentObjectDelete objects(doc.get());
        CDelete deleter;
        deleter.Begin(&objects, true, false, false);
        return deleter.DeleteByType(node, id, false);
    }
    int remove(bool fromList, int node, qint32 id)
    {
        return fromList ? removeFromList(node, id) : removeAsGroupMember(node, id);
    }

    qint32 top = 0;
};

TEST_F(InstrumentDeleteTest, AnInstrumentOfItsOwnScaleGivesItsLimitVariableBack)
{
    for (const bool fromList : {true, false}) {
        SCOPED_TRACE(fromList ? "from the list" : "as a group member");
        // A copy of the demo's unused pointer instrument, with a scale of its own.
        doc->setPointerVariant(1);
        doc->setCurrentCommand(SheetCommand::Properties);
        doc->setCurrentObjectId(ids.gauge);
        BmibSheetModel sheet(doc.get(), nullptr);
        sheet.TurnIntoCopy();
        ASSERT_EQ(sheet.StoreAll(), 0);
        const qint32 copy = sheet.ResultId();
        readUpperLimitFromTop(true, copy);
        ASSERT_EQ(useCount(top), 1);
        ASSERT_EQ(corrections(), 0);

        ASSERT_EQ(remove(fromList, PointerNode, copy), 1);
        EXPECT_EQ(useCount(top), 0);
        EXPECT_EQ(rowsOf("VSCAL", "ParentID", copy), 0);
        EXPECT_EQ(corrections(), 0);
    }
}

// The demo's bar graph Level, shown on the start page, as an older program stored it when
// drawn with the pointer function; the project then opened, which turns it into a pointer.
class SharedScaleTest : public InstrumentDeleteTest {
protected:
    void SetUp() override
    {
        InstrumentDeleteTest::SetUp();
        readUpperLimitFromTop(false, ids.level);
        ASSERT_EQ(useCount(top), 1);
        drawLevelWithThePointerFunction();
        ASSERT_EQ(corrections(), 0) << "the older project as it was stored";
        doc->RepairBarGraphFields();
    }

    // The older program's rows: the start page's bar field of Level under a display item
    // whose first function is the pointer's.
    void drawLevelWithThePointerFunction()
    {
        dao::Error error;
        auto item = doc->GetDatabase()->privateStatement(
            "SELECT d.ID FROM VDDIB d JOIN VFIELD f ON f.ParentID = d.ID "
            "WHERE f.SymLstID = ? AND f.ParentID > 0 AND d.ParentID > 0",
            &error);
        ASSERT_TRUE(item);
        item->bindInt(1, ids.level);
        ASSERT_EQ(item->step(), SQLITE_ROW);
        const qint32 itemId = qint32(item->columnInt(0));
        svFUNCT function;
        function.ParentID = doc->GetNewMasterID();
        function.FktID = PointerFunction;
        function.FktParameter = QStringLiteral("K1;K65;");
        ASSERT_EQ(doc->recordset(TabFunct)->Write(0, &function), 0);
        auto set = doc->GetDatabase()->privateStatement("UPDATE VDDIB SET FktID = ? WHERE ID = ?", &error);
        ASSERT_TRUE(set);
        set->bindInt(1, function.ParentID);
        set->bindInt(2, itemId);
        ASSERT_EQ(set->step(), SQLITE_DONE);
        doc->GetDatabase()->noteAllChanged();
    }

    // The pointer's user goes first: its field taken off the start page in the page editor.
    void removePointerField()
    {
        DocumentEditor editor(doc.get());
        DrawPage page(&editor);
        ASSERT_TRUE(page.Open(5, ids.startPage));
        CDrawObj* shown = nullptr;
        for (CDrawObj* object : page.objects())
            if (auto* field = dynamic_cast<CDrawDynField*>(object); field && field->GetSymbolListId() == ids.level)
                shown = object;
        ASSERT_TRUE(shown);
        page.RemoveObject(shown);
        ASSERT_EQ(page.StorePage(), 0);
    }

    long scaleRows() { return rowsOf("VSCAL", "ParentID", ids.level); }
};

TEST_F(SharedScaleTest, TheRepairMovesTheFieldsUseFromTheBarGraphToThePointer)
{
    svPMIB pointer;
    ASSERT_EQ(doc->recordset(TabPmib)->Read(ids.level, &pointer), 0);
    EXPECT_EQ(pointer.ScalID, ids.level);
    EXPECT_EQ(pointer.UseCount, 1);
    svBMIB bar;
    ASSERT_EQ(doc->recordset(TabBmib)->Read(ids.level, &bar), 0);
    EXPECT_EQ(bar.UseCount, 0) << "no page shows the bar graph any more";
    EXPECT_EQ(corrections(), 0);
    EXPECT_EQ(useCount(top), 1) << "one scale, one use of its limit";
}

struct Order {
    int first, second;
    bool fromList;
};

class SharedScaleDeleteTest : public SharedScaleTest, public testing::WithParamInterface<Order> {};

// Whichever of the two goes first, from the list or as a group member, the other keeps the
// scale and its limit's use; the second takes both.
TEST_P(SharedScaleDeleteTest, EachSharerDeletedLeavesTheScaleToTheOther)
{
    const Order& c = GetParam();
    removePointerField();
    ASSERT_EQ(scaleRows(), 1);
    ASSERT_EQ(remove(c.fromList, c.first, ids.level), 1);
    EXPECT_EQ(scaleRows(), 1);
    EXPECT_EQ(useCount(top), 1);
    EXPECT_EQ(corrections(), 0);
    EXPECT_EQ(upperLimitVariable(c.second == PointerNode, ids.level), top);

    ASSERT_EQ(remove(c.fromList, c.second, ids.level), 1);
    EXPECT_EQ(scaleRows(), 0);
    EXPECT_EQ(useCount(top), 0);
    EXPECT_EQ(corrections(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, SharedScaleDeleteTest,
                         testing::Values(Order{BarNode, PointerNode, true}, Order{BarNode, PointerNode, false},
                                         Order{PointerNode, BarNode, true}, Order{PointerNode, BarNode, false}),
                         [](const testing::TestParamInfo<Order>& info) {
                             return std::string(info.param.first == BarNode ? "BarFirst" : "PointerFirst")
                                    + (info.param.fromList ? "FromTheList" : "AsAGroupMember");
                         });

}  // namespace
