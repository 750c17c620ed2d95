// The trend object on the demo project: what a store writes, stray scale rows, the time
// slice's and the curves' uses, failed writes rolled back, delete and the entry's answers.
#include "CDrawTrend.h"
#include "InstrumentFixture.h"
#include "QStringPrint.h"
#include "TrendBits.h"
#include "TrendEntry.h"
#include "ObjectServices.h"
#include "TrendTexts.h"

#include <map>

namespace {

// The tests drive CDrawTrend against the fixture's demo project: openTrend puts an id into the
// document and builds the object from it, 0 giving a new trend. A test then changes m_rec or the
// curve array, calls StoreToDatabase or DeleteTrend, and reads rows and use counters back from the
// project to see what happened. The current object id is shared through the document, so it has to
// be set before the constructor runs. The bit helpers are checked by a plain TEST that needs no
// project.
class TrendObjectTest : public InstrumentFixture {
protected:
    std::unique_ptr<CDrawTrend> openTrend(qint32 id)
    {
        doc->setCurrentObjectId(id);
        return std::make_unique<CDrawTrend>(doc.get());
    }
    // A plain line curve of the demo's curve object.
    void addCurve(CDrawTrend& trend, qint32 curveId)
    {
        svHCURVE row;
        row.CurveID = curveId;
        // The trend owns the item through its curve array. The last argument is the kind, and 1 is
        // what GetTrendCurveKind gives for an attribute of 0, a plain line.
        trend.GetCurveArray().push_back(std::make_unique<CTrendCurveItem>(&trend, doc.get(), row, "c", 1));
    }
    svHMIB trendRow(qint32 id)
    {
        svHMIB row;
        EXPECT_EQ(doc->recordset(TabHmib)->Read(id, &row), 0);
        return row;
    }
    // The static_cast checks nothing, so the recordset behind TabCurve must really be a
    // CDAOStructSet.
    int curveUses(qint32 id) { return static_cast<CDAOStructSet*>(doc->recordset(TabCurve))->GetCounter(id); }
    long scaleRows(qint32 trend, int scalId)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement("SELECT COUNT(*) FROM VSCAL WHERE ParentID = ? AND ScalID = ?",
                                                       &error);
        st->bindInt(1, trend);
        st->bindInt(2, scalId);
        // A step that yields no row gives -1, so a failed query can't pass for an expected count
        // of 0.
        return st->step() == SQLITE_ROW ? long(st->columnInt(0)) : -1;
    }
};

TEST_F(TrendObjectTest, StoreWritesCurveFieldsAndScaleRowsByTheAxes)
{
    for (int curves : {0, 3}) {
        auto trend = openTrend(0);
        for (int i = 0; i < curves; ++i)
            addCurve(*trend, ids.curve);
        // Bit 0 is Y1, bit 1 is Y2 and bit 2 is X, so 0x3 must give scale rows with ScalID 2 and 3
        // but none with ScalID 1.
        trend->m_rec.Axis = 0x3;  // Y1 and Y2 shown, X hidden
        ASSERT_TRUE(trend->StoreToDatabase()) << curves;
        const qint32 id = trend->trendId();
        const svHMIB row = trendRow(id);
        // In the trend's row CurveID is not a curve object's id: it holds the trend's own id when
        // curve rows exist and 0 when there are none. The rounds with 0 and 3 curves cover the two
        // cases.
        EXPECT_EQ(row.CurveID, curves ? id : 0) << curves;
        EXPECT_EQ(row.NrHcurve, curves);
        EXPECT_EQ(rowsOf("VHCURVE", "ParentID", id), curves);
        EXPECT_EQ(row.X_ScalID, 0);
        EXPECT_EQ(scaleRows(id, 1), 0);
        EXPECT_EQ(scaleRows(id, 2), 1);
        EXPECT_EQ(scaleRows(id, 3), 1);
        // The reference to a shown axis is likewise the trend's id; a hidden axis leaves 0, as
        // X_ScalID does above.
        EXPECT_EQ(row.Y1_ScalID, id);
    }
}

TEST_F(TrendObjectTest, AStrayScaleRowGoesAtTheNextRead)
{
    auto trend = openTrend(ids.trend);
    svSCAL stray;
    stray.ParentID = ids.trend;
    // The three axes use ScalID 1 to 3, so a row with 4 belongs to none of them.
    stray.ScalID = 4;
    stray.ScalOpl = "K1";
    stray.ScalUpl = "K0";
    ASSERT_EQ(doc->recordset(TabScal)->Write(0, &stray), 0);
    ASSERT_EQ(scaleRows(ids.trend, 4), 1);
    // The cleaning happens while the new object is constructed. make_unique runs before the
    // assignment destroys the old object, so for a moment two objects exist for the same trend.
    trend = openTrend(ids.trend);
    EXPECT_EQ(scaleRows(ids.trend, 4), 0);
    // The cleaning must take just the stray row: the X axis keeps its own limit instead of the
    // stray's K1, and the two curves stay.
    EXPECT_EQ(trend->GetAxis1()->m_rec.ScalOpl, "60");
    EXPECT_EQ(trend->GetCurveArray().size(), 2u);
}

TEST_F(TrendObjectTest, TimeSliceVariableAndPlainCurvesAreCountedOnce)
{
    const qint32 slice = addAnalog("Slice");
    auto trend = openTrend(0);
    addCurve(*trend, ids.curve);
    const int curveBefore = curveUses(ids.curve);
    // A new trend starts with a constant time slice, so the first store has no variable to count.
    EXPECT_EQ(trend->m_rec.TimeSlice, "K10");
    ASSERT_TRUE(trend->StoreToDatabase());
    trend->m_rec.TimeSlice = QStringLiteral("A%1").arg(slice);
    trend->m_rec.TimeSliceType = 'A';
    ASSERT_TRUE(trend->StoreToDatabase());
    EXPECT_EQ(useCount(slice), 1);
    // A store without a change must not count again: the variable stays at 1 instead of going to
    // 2.
    ASSERT_TRUE(trend->StoreToDatabase());
    EXPECT_EQ(useCount(slice), 1);
    // Three stores have run by now, yet the one curve row adds a single use.
    EXPECT_EQ(curveUses(ids.curve), curveBefore + 1);

    // Read back and stored again: still one use each.
    trend = openTrend(trend->trendId());
    ASSERT_TRUE(trend->StoreToDatabase());
    EXPECT_EQ(useCount(slice), 1);
    EXPECT_EQ(curveUses(ids.curve), curveBefore + 1);
}

TEST_F(TrendObjectTest, AWriteFailureAtAnyStepChangesNothing)
{
    // Each round refuses writes to one table and ends with a store that succeeds. The next round
    // starts from that stored state, so the expected values are taken inside the loop.
    for (const char* table : {"VHCURVE", "VSCAL", "VHMIB", "VAMIB"}) {
        auto trend = openTrend(ids.trend);
        // A fresh variable per round starts with no uses, which lets the checks below expect 0
        // after the failure and 1 after the retry.
        const qint32 slice = addAnalog(QStringLiteral("S_%1").arg(table));
        addCurve(*trend, ids.curve);
        // One curve is added and one removed, so the store has both an insert and a delete to roll
        // back.
        trend->RemoveCurve(0);
        trend->m_rec.TimeSlice = QStringLiteral("A%1").arg(slice);
        trend->m_rec.TimeSliceType = 'A';
        trend->m_rec.Axis = 0x3;  // the X row would go
        const svHMIB before = trendRow(ids.trend);
        const long curves = rowsOf("VHCURVE", "ParentID", ids.trend), scales = rowsOf("VSCAL", "ParentID", ids.trend);
        const int curveCount = curveUses(ids.curve), pressure = useCount(ids.pressure);
        // The object's own lists must survive the failure as well. If the pending uses or the
        // removed curve were dropped, the retry would store without them and leave counts and rows
        // wrong.
        const UseCountChangeList pending = trend->pendingUses();
        refuseWrites(table);
        EXPECT_FALSE(trend->StoreToDatabase()) << table;
        allowWrites(table);
        EXPECT_EQ(trendRow(ids.trend).Axis, before.Axis) << table;
        EXPECT_EQ(rowsOf("VHCURVE", "ParentID", ids.trend), curves) << table;
        EXPECT_EQ(rowsOf("VSCAL", "ParentID", ids.trend), scales) << table;
        EXPECT_EQ(curveUses(ids.curve), curveCount) << table;
        EXPECT_EQ(useCount(ids.pressure), pressure) << table;
        EXPECT_EQ(useCount(slice), 0) << table;
        EXPECT_EQ(trend->pendingUses().size(), pending.size()) << table;
        EXPECT_EQ(trend->removedCurves().size(), 1u) << table;
        // Allowed again, the same object stores.
        EXPECT_TRUE(trend->StoreToDatabase()) << table;
        EXPECT_EQ(useCount(slice), 1) << table;
    }
}

TEST_F(TrendObjectTest, DeleteOfATrendInUseIsRefusedAndKeepsEveryRow)
{
    svHMIB row = trendRow(ids.trend);
    row.UseCount = 2;
    ASSERT_EQ(doc->recordset(TabHmib)->Write(ids.trend, &row), 0);
    auto trend = openTrend(ids.trend);
    // Clearing here makes the single prompt expected below the one that DeleteTrend raises.
    prompts.clear();
    EXPECT_EQ(trend->DeleteTrend(), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains("BoilerHistory"));
    EXPECT_TRUE(prompts.prompts()[0].text.contains("use count of 2"));
    EXPECT_EQ(rowsOf("VHCURVE", "ParentID", ids.trend), 2);
    EXPECT_EQ(rowsOf("VSCAL", "ParentID", ids.trend), 3);
}

TEST_F(TrendObjectTest, DeleteReleasesCurvesScalesAndTimeSlice)
{
    // The demo shows the trend on a page; here nothing uses it any more.
    svHMIB row = trendRow(ids.trend);
    row.UseCount = 0;
    ASSERT_EQ(doc->recordset(TabHmib)->Write(ids.trend, &row), 0);
    // Each curve row of the trend holds one use of its curve object.
    std::map<qint32, int> curveRows;
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement("SELECT CurveID FROM VHCURVE WHERE ParentID = ?", &error);
        st->bindInt(1, ids.trend);
        // Rows are counted per curve object because a curve drawn twice by the trend must lose two
        // uses, not one.
        while (st->step() == SQLITE_ROW)
            ++curveRows[qint32(st->columnInt(0))];
    }
    // With an empty map the loop over the curves further down would check nothing and still pass.
    ASSERT_FALSE(curveRows.empty());
    std::map<qint32, int> usesBefore;
    for (const auto& [curve, rows] : curveRows)
        usesBefore[curve] = curveUses(curve);
    const int pressure = useCount(ids.pressure);
    auto trend = openTrend(ids.trend);
    EXPECT_EQ(trend->DeleteTrend(), 1);
    EXPECT_EQ(rowsOf("VHMIB", "CommonID", ids.trend), 0);
    EXPECT_EQ(rowsOf("VHCURVE", "ParentID", ids.trend), 0);
    EXPECT_EQ(rowsOf("VSCAL", "ParentID", ids.trend), 0);
    for (const auto& [curve, rows] : curveRows)
        EXPECT_EQ(curveUses(curve), usesBefore[curve] - rows) << curve;
    EXPECT_EQ(useCount(ids.pressure), pressure - 1);
}

TEST_F(TrendObjectTest, ACurveRemovedWithoutStoreKeepsItsRow)
{
    {
        auto trend = openTrend(ids.trend);
        // The removal exists just in the object. The scope ends without a store, so destroying the
        // object must not touch the database.
        trend->RemoveCurve(0);
    }
    EXPECT_EQ(rowsOf("VHCURVE", "ParentID", ids.trend), 2);
}

TEST_F(TrendObjectTest, CopyStoresNewRowsAndLeavesTheSourceAlone)
{
    // The demo's trend draws one curve with each of two curve objects.
    const int curveCount = curveUses(ids.curve);
    auto trend = openTrend(ids.trend);
    // Without its ids the object no longer stands for the source trend, so the store inserts new
    // rows instead of updating the old ones.
    trend->ResetIds();
    trend->m_rec.Name = "Copy";
    ASSERT_TRUE(trend->StoreToDatabase());
    const qint32 copy = trend->trendId();
    EXPECT_NE(copy, ids.trend);
    EXPECT_EQ(rowsOf("VHCURVE", "ParentID", copy), 2);
    EXPECT_EQ(rowsOf("VSCAL", "ParentID", copy), 3);
    EXPECT_EQ(rowsOf("VHCURVE", "ParentID", ids.trend), 2);
    EXPECT_EQ(rowsOf("VSCAL", "ParentID", ids.trend), 3);
    EXPECT_EQ(trendRow(ids.trend).Name, "BoilerHistory");
    // One of the two copied curve rows draws ids.curve, hence one more use and not two.
    EXPECT_EQ(curveUses(ids.curve), curveCount + 1);
}

TEST_F(TrendObjectTest, EntryAnswersZeroForWhereUsedAndForEditWithoutId)
{
    int shown = 0;
    objectServices().ShowCrossReference = [&](CVisuDoc*, int code) { shown = code; };
    doc->setCurrentCommand(SheetCommand::WhereUsed);
    doc->setCurrentObjectId(ids.trend);
    EXPECT_EQ(OnPropertyHMIB(doc.get(), nullptr), 0);
    EXPECT_EQ(shown, CrossRefCode::Trend);
    // The hook outlives this test's locals and captures shown by reference, so it has to be taken
    // out before the function returns.
    objectServices().ShowCrossReference = nullptr;
    doc->setCurrentCommand(SheetCommand::Edit);
    doc->setCurrentObjectId(0);
    EXPECT_EQ(OnPropertyHMIB(doc.get(), nullptr), 0);
}

TEST(TrendBitsTest, BitsAndCurveKinds)
{
    EXPECT_EQ(TestBit(3, 8), 1);
    // Bit 15 is the sign bit of a qint16. A plain right shift of 0x8000 would give -1, so the
    // result must be masked to 1.
    EXPECT_EQ(TestBit(15, qint16(0x8000)), 1);
    EXPECT_EQ(SetOrClearBit(7, 0, 1), 0x80);
    // The arguments are bit, value and on or off: clearing bit 0 of 0x81 leaves 0x80.
    EXPECT_EQ(SetOrClearBit(0, 0x81, 0), 0x80);
    EXPECT_EQ(GetTrendCurveKind(0), 1);
    EXPECT_EQ(GetTrendCurveKind(1), 2);
    // Bit 0 decides before bit 1: 3 has both set and gives kind 2, while 2 has just bit 1 and
    // gives kind 3.
    EXPECT_EQ(GetTrendCurveKind(3), 2);
    EXPECT_EQ(GetTrendCurveKind(2), 3);
}

// A new trend's name is made from text 41868, not from the table's default row.
TEST_F(TrendObjectTest, ANewTrendIsNamedFromItsDefaultNameText)
{
    // The pack is copied, so the other texts stay as they are and the pack in use is not altered.
    auto pack = std::make_shared<LanguagePack>(*currentLanguagePack());
    pack->setText(41868, QStringLiteral("Verlauf_0"));
    setCurrentLanguagePack(pack);
    EXPECT_EQ(openTrend(0)->m_rec.Name, QStringLiteral("Verlauf_0"));
    // A stored trend keeps the name from its row; the default text is for new ones.
    EXPECT_EQ(openTrend(ids.trend)->m_rec.Name, QStringLiteral("BoilerHistory"));
}

}  // namespace
