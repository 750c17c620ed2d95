/*
 * Drives drags, drops and list commands through live list widgets on an open project and compares
 * the rows, offsets, questions and reference counters they leave behind. A drag between element
 * lists runs in a fixed order: select rows, take the data from BeginDrag, deliver it with drop(),
 * then report the outcome to the source through EndDrag. The result of a move is compared after
 * that last step. Counters live in the document that the lists share, so a test notes the value at
 * its start and expects a difference from it, not an absolute number.
 */
#include "CMibListCtrl.h"
#include "CMibRefListCtrl.h"
#include "ElementListFixture.h"

#include <memory>

namespace {

class ElementDrops : public ElementListFixture {
protected:
    // The list starts without rows. Flags and mode are set before the drop target is registered,
    // and the widget gets a size and is shown because drop() aims at real row rectangles in the
    // viewport. In mode 0 a row's Index is a running offset made of element sizes, in mode 1 a
    // plain position.
    std::unique_ptr<CMibListCtrl> recipeList(quint32 flags, int mode = 0)
    {
        auto list = std::make_unique<CMibListCtrl>();
        list->resize(400, 300);
        list->Init(doc.get(), 0);
        list->SetFlags(flags);
        list->SetMode(mode);
        list->RegisterDropTarget();
        list->show();
        return list;
    }
    // The collection's two analog rows.
    std::unique_ptr<CMibListCtrl> collection(quint32 flags, int mode = 0)
    {
        auto list = recipeList(flags, mode);
        EXPECT_EQ(list->Reload(collectionList(), false), 0);
        return list;
    }
    // Reads the MibID of each row from top to bottom, so a comparison checks order as well as
    // content.
    static QList<qint32> objects(CMibListCtrl& list)
    {
        QList<qint32> out;
        for (int i = 0; i < list.rows().GetCount(); ++i)
            out.append(list.GetRow(i)->MibID);
        return out;
    }
};

// The Ok is remembered by the list object, not globally: the second drop on the same list adds no
// question, while a newly built list asks again. The totals 1, 1, 2, 2 are running sums, because
// questionsWith counts from the start of the test.
TEST_F(ElementDrops, AListDroppedOnItselfAsksOnceUnlessFlagTwo)
{
    auto list = collection(1, 1);
    // Row 1 (Pressure) is dropped on row 0, so it must end up in front of Temperature.
    list->SelectItem(1);
    std::unique_ptr<QMimeData> data(list->BeginDrag());
    ASSERT_TRUE(data);
    prompts.answer(Answer::Ok);
    EXPECT_TRUE(drop(*list, data.get(), 0));
    list->EndDrag(Qt::MoveAction);
    EXPECT_EQ(objects(*list), (QList<qint32>{ids.pressure, ids.temperature}));
    EXPECT_EQ(questionsWith(51854), 1);

    // The same gesture again brings Temperature back to the front. No answer is queued this time,
    // since no question may come.
    list->SelectItem(1);
    data.reset(list->BeginDrag());
    drop(*list, data.get(), 0);
    list->EndDrag(Qt::MoveAction);
    EXPECT_EQ(objects(*list), (QList<qint32>{ids.temperature, ids.pressure}));
    EXPECT_EQ(questionsWith(51854), 1);

    // Cancel keeps the rows; flag 0x002 never asks.
    auto asking = collection(1, 1);
    asking->SelectItem(1);
    data.reset(asking->BeginDrag());
    prompts.answer(Answer::Cancel);
    drop(*asking, data.get(), 0);
    // With the question cancelled, the order stays as loaded. The earlier swaps were not stored,
    // so this list began with Temperature first again.
    asking->EndDrag(Qt::CopyAction);
    EXPECT_EQ(objects(*asking), (QList<qint32>{ids.temperature, ids.pressure}));
    EXPECT_EQ(questionsWith(51854), 2);

    auto silent = collection(2 | 1, 1);
    silent->SelectItem(1);
    data.reset(silent->BeginDrag());
    drop(*silent, data.get(), 0);
    silent->EndDrag(Qt::MoveAction);
    EXPECT_EQ(objects(*silent), (QList<qint32>{ids.pressure, ids.temperature}));
    EXPECT_EQ(questionsWith(51854), 2);
}

// A refused drop must leave both ends alone: the target gains no row, and the source, told
// IgnoreAction, loses none. The target refuses first for want of flags, then because its question
// is cancelled.
TEST_F(ElementDrops, ListsWithoutFlagsIgnoreDrops)
{
    auto source = collection(1);
    source->SelectAll();
    std::unique_ptr<QMimeData> data(source->BeginDrag());
    auto target = recipeList(0);
    EXPECT_FALSE(drop(*target, data.get(), -1));
    EXPECT_EQ(target->rows().GetCount(), 0);
    // A drop the target left is no move: the source keeps its rows.
    source->EndDrag(Qt::IgnoreAction);
    EXPECT_EQ(source->rows().GetCount(), 2);

    // Nor does a move whose question was cancelled.
    auto asking = recipeList(1 | 4);
    source->SelectAll();
    data.reset(source->BeginDrag());
    prompts.answer(Answer::Cancel);
    EXPECT_FALSE(drop(*asking, data.get(), -1));
    EXPECT_EQ(asking->rows().GetCount(), 0);
}

// Rows from a reference list carry a type and an id; the recipe list supplies offset and size
// itself. An analog value takes 4, a digital one 1 and this string 16, so the offsets become 0, 0
// + 4 = 4 and 4 + 1 = 5, with the size kept in State.
TEST_F(ElementDrops, ReferencesDroppedOnARecipeListAppendWithTheirSizes)
{
    const int pump = counter('D', ids.pumpOn);
    CMibRefListCtrl variables;
    variables.resize(300, 300);
    variables.Init(doc.get(), 'A', 0);
    auto recipe = recipeList(1);
    // Fills the reference list with one type, selects the row whose item data is the wanted id and
    // starts a drag. The caller owns the returned data.
    auto dragOf = [&](int type, qint32 id) {
        variables.FillByType(type, false);
        for (int row = 0; row < variables.GetItemCount(); ++row)
            if (variables.itemData(row) == id)
                variables.SelectItem(row);
        return std::unique_ptr<QMimeData>(variables.BeginDrag());
    };
    for (auto [type, id] : {std::pair{int('A'), ids.temperature}, {int('D'), ids.pumpOn}, {int('S'), ids.batchName}}) {
        auto data = dragOf(type, id);
        ASSERT_TRUE(data);
        // Row 0 is the drop point each time, yet the rows are expected in drop order: with flag 1
        // alone, foreign rows go to the end.
        EXPECT_TRUE(drop(*recipe, data.get(), 0));
    }
    ASSERT_EQ(recipe->rows().GetCount(), 3);
    EXPECT_EQ(recipe->GetRow(0)->Index, 0);
    EXPECT_EQ(recipe->GetRow(0)->State, 4);
    EXPECT_EQ(recipe->GetRow(1)->Index, 4);
    EXPECT_EQ(recipe->GetRow(1)->State, 1);
    EXPECT_EQ(recipe->GetRow(2)->Index, 5);
    EXPECT_EQ(recipe->GetRow(2)->State, 16);
    EXPECT_EQ(questionsWith(51854), 0);
    // The reference counts as soon as the row is appended, before anything is stored.
    EXPECT_EQ(counter('D', ids.pumpOn), pump + 1);
    EXPECT_EQ(recipe->cellText(1, 0), QStringLiteral("PumpOn"));
    // Column 2 shows the row's offset, the 5 checked above as its Index.
    EXPECT_EQ(recipe->cellText(2, 2), QStringLiteral("5"));
}

// One variable is copied and the other moved, so the counters tell the two apart: Temperature ends
// in both lists and gains one reference, Pressure changes lists and keeps its number.
TEST_F(ElementDrops, AMoveBetweenListsTakesTheRowsAndCtrlKeepsThemWithCountsFollowing)
{
    const int temperature = counter('A', ids.temperature);
    const int pressure = counter('A', ids.pressure);
    auto source = collection(1, 1);
    auto target = recipeList(1 | 4, 1);  // inserted where dropped

    source->SelectItem(0);
    std::unique_ptr<QMimeData> data(source->BeginDrag());
    prompts.answer(Answer::Ok);
    ASSERT_TRUE(drop(*target, data.get(), -1, true));
    // CopyAction tells the source to keep its rows, matching the Ctrl key held during the drop.
    source->EndDrag(Qt::CopyAction);
    EXPECT_EQ(objects(*source), (QList<qint32>{ids.temperature, ids.pressure}));
    EXPECT_EQ(objects(*target), (QList<qint32>{ids.temperature}));
    EXPECT_EQ(counter('A', ids.temperature), temperature + 1);

    source->SelectItem(1);
    data.reset(source->BeginDrag());
    // Dropping on row 0 puts Pressure before the Temperature row that is already there.
    ASSERT_TRUE(drop(*target, data.get(), 0));
    source->EndDrag(Qt::MoveAction);
    EXPECT_EQ(objects(*source), (QList<qint32>{ids.temperature}));
    EXPECT_EQ(objects(*target), (QList<qint32>{ids.pressure, ids.temperature}));

    // Stored, each list's rows are what the counters say.
    ASSERT_EQ(source->Store(collectionList()), 1);
    // A new parent id keeps the target's two records apart from the collection's. Both lists must
    // be stored before the counters are compared, because the move touches one list on each side.
    ASSERT_EQ(target->Store(doc->GetNewMasterID()), 2);
    EXPECT_EQ(counter('A', ids.pressure), pressure);
    EXPECT_EQ(counter('A', ids.temperature), temperature + 1);
}

// A row dragged to an earlier place: every row's offset is the sum of the sizes before
// it, in the list, in the stored rows and after a reload.
TEST_F(ElementDrops, AMoveWithinARecipeListGivesEachRowTheSizesBeforeIt)
{
    CMibRefListCtrl variables;
    variables.resize(300, 300);
    variables.Init(doc.get(), 'A', 0);
    auto recipe = recipeList(1);
    for (auto [type, id] : {std::pair{int('A'), ids.temperature}, {int('S'), ids.batchName}, {int('A'), ids.pressure},
                            {int('D'), ids.pumpOn}}) {
        // Two passes use type 'A', so the selection is cleared first to keep each drag down to a
        // single row.
        variables.ClearSelection();
        variables.FillByType(type, false);
        for (int row = 0; row < variables.GetItemCount(); ++row)
            if (variables.itemData(row) == id)
                variables.SelectItem(row);
        std::unique_ptr<QMimeData> data(variables.BeginDrag());
        ASSERT_TRUE(data);
        ASSERT_TRUE(drop(*recipe, data.get(), 0));
    }
    auto offsets = [](CMibListCtrl& list) {
        QList<int> out;
        for (int i = 0; i < list.rows().GetCount(); ++i)
            out.append(list.GetRow(i)->Index);
        return out;
    };
    // The sizes are 4, 16, 4 and 1, which gives 0, 4, 4 + 16 = 20 and 20 + 4 = 24.
    ASSERT_EQ(offsets(*recipe), (QList<int>{0, 4, 20, 24}));

    // The one-byte row to the front: the reload alone would leave 0, 1, 5, 9.
    recipe->ClearSelection();
    recipe->SelectItem(3);
    std::unique_ptr<QMimeData> data(recipe->BeginDrag());
    ASSERT_TRUE(data);
    prompts.answer(Answer::Ok);
    ASSERT_TRUE(drop(*recipe, data.get(), 0));
    recipe->EndDrag(Qt::MoveAction);
    const QList<qint32> moved{ids.pumpOn, ids.temperature, ids.batchName, ids.pressure};
    EXPECT_EQ(objects(*recipe), moved);
    // PumpOn with size 1 now leads, so the others start at 1, 1 + 4 = 5 and 5 + 16 = 21.
    EXPECT_EQ(offsets(*recipe), (QList<int>{0, 1, 5, 21}));

    const qint32 parent = doc->GetNewMasterID();
    ASSERT_EQ(recipe->Store(parent), 4);
    // A second list reads the records back, so the offsets compared here come from the database
    // and not from the first list's memory.
    auto back = recipeList(1);
    ASSERT_EQ(back->Reload(parent, false), 0);
    EXPECT_EQ(objects(*back), moved);
    EXPECT_EQ(offsets(*back), (QList<int>{0, 1, 5, 21}));
}

TEST_F(ElementDrops, CtrlShowsCopyAndOtherwiseMoveWhateverTheData)
{
    auto list = recipeList(1);
    EXPECT_EQ(list->dropTarget().OnDragOver(Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(list->dropTarget().OnDragOver(Qt::NoModifier), Qt::MoveAction);
    // An effect set explicitly wins over the keyboard: Ctrl gave a copy two lines earlier and now
    // gives a link.
    list->dropTarget().setDropEffect(4);
    EXPECT_EQ(list->dropTarget().OnDragOver(Qt::ControlModifier), Qt::LinkAction);
}

}  // namespace

namespace {

class ElementListKeys : public ElementListFixture {};

// In mode 0 Delete blanks a row instead of removing it, so the rows behind it keep their offsets.
// Compaction then closes the gap: the string moves from 5 to 4.
TEST_F(ElementListKeys, DeleteInModeZeroLeavesEmptySlotsUntilCompacted)
{
    CMibListCtrl list;
    list.resize(400, 300);
    list.Init(doc.get(), 0);
    const int pump = counter('D', ids.pumpOn);
    list.AppendObject('A', ids.temperature, 4);
    list.AppendObject('D', ids.pumpOn, 1);
    list.AppendObject('S', ids.batchName, 16);
    int emptied = 0, compacted = 0;
    QObject::connect(&list, &CElementListCtrl::rowsEmptied, [&] { ++emptied; });
    QObject::connect(&list, &CElementListCtrl::rowsCompacted, [&] { ++compacted; });

    list.SelectItem(1);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The event goes straight to the widget and is handled before the call returns, so the test
    // needs no keyboard focus.
    QCoreApplication::sendEvent(&list, &del);
    ASSERT_EQ(list.rows().GetCount(), 3);
    EXPECT_EQ(list.GetRow(1)->MibType, ' ');
    EXPECT_EQ(list.GetRow(1)->Index, 4);
    EXPECT_EQ(list.GetRow(2)->Index, 5);
    EXPECT_EQ(emptied, 1);

    prompts.answer(Answer::Ok);
    list.OnCommand(41852);
    // The second run finds nothing to drop and asks nothing, but still emits rowsCompacted, hence
    // one question and two signals.
    list.OnCommand(41852);
    EXPECT_EQ(questionsWith(51854), 1);
    EXPECT_EQ(compacted, 2);
    ASSERT_EQ(list.rows().GetCount(), 2);
    EXPECT_EQ(list.GetRow(1)->Index, 4);
    ASSERT_EQ(list.Store(doc->GetNewMasterID()), 2);
    EXPECT_EQ(counter('D', ids.pumpOn), pump);  // the emptied row is not counted once stored
}

TEST_F(ElementListKeys, AReferenceListShowsWhatMayStillBeAdded)
{
    CMibRefListCtrl refs;
    refs.resize(300, 300);
    refs.Init(doc.get(), 'A', 0);
    refs.FillByType(0, false);
    // Temperature, Pressure and the recipes' counter "!NZ".
    ASSERT_EQ(refs.GetItemCount(), 3);
    EXPECT_EQ(refs.currentType(), 'A');
    // Exclude returns how many rows it took away. Asking for Pressure as type 'D' returns 0
    // because the list is showing type 'A'.
    EXPECT_EQ(refs.Exclude(ids.temperature), 1);
    ASSERT_EQ(refs.GetItemCount(), 2);
    EXPECT_EQ(refs.Exclude(ids.pressure, 'D'), 0);
    refs.ShowAgain(ids.temperature);
    EXPECT_EQ(refs.GetItemCount(), 3);

    svMibList used;
    used.MibType = 'A';
    used.MibID = ids.pressure;
    // Collects the ids already in use; passing true to FillByType then leaves them out, so three
    // analog entries become two.
    refs.CollectByType({used}, 'A');
    refs.FillByType(255, true);
    ASSERT_EQ(refs.GetItemCount(), 2);
    QStringList shown;
    for (int row = 0; row < refs.GetItemCount(); ++row)
        shown << refs.cellText(row, 0);
    EXPECT_TRUE(shown.contains(QStringLiteral("Temperature")) && !shown.contains(QStringLiteral("Pressure")));

    // Here the used ids come from a stored list, which holds both Temperature and Pressure.
    refs.FillFromMibList(collectionList(), 'A');
    refs.FillByType(255, true);
    ASSERT_EQ(refs.GetItemCount(), 1);  // only the counter is not in the collection
    EXPECT_EQ(refs.cellText(0, 0), QStringLiteral("!NZ"));
}

}  // namespace
