// The trend sheet's windows off-screen: its tabs by scale support, a multiplex curve's
// extra tab, and a switch to another trend and back.
#include "CDrawTrend.h"
#include "CSheetTrendProp.h"
#include "InstrumentFixture.h"
#include "QStringPrint.h"

#include <QListWidget>

namespace {

class TrendViewTest : public InstrumentFixture {
protected:
    static constexpr int MonoModel = 7;
    void SetUp() override
    {
        InstrumentFixture::SetUp();
        SetTrendMultiplexMaker([](CVisuDoc* d) { return MakeTrendPageMultiplex(d); });
    }
    void TearDown() override
    {
        SetTrendMultiplexMaker(nullptr);
        InstrumentFixture::TearDown();
    }
    std::unique_ptr<CDrawTrend> openTrend(qint32 id)
    {
        doc->setCurrentCommand(SheetCommand::Properties);
        doc->setCurrentObjectId(id);
        return std::make_unique<CDrawTrend>(doc.get());
    }
};

TEST_F(TrendViewTest, TabsMultiplexTabAndSwitch)
{
    useFixtureDevice(0);
    auto trend = openTrend(ids.trend);
    {
        CSheetTrendProp sheet("Trend", *trend);
        EXPECT_EQ(sheet.GetPageCount(), 6);
        sheet.show();
        sheet.grab().save(QDir::tempPath() + "/trend_sheet.png");

        // A multiplex curve added on the curve page brings the extra tab; a plain line removes it.
        auto& curves = *sheet.curves();
        curves.model().SetMultiplex(true);
        ASSERT_TRUE(curves.model().Add(0, QString()));
        curves.OnSetActive();  // the list shows the new curve
        curves.list()->setCurrentRow(3);
        EXPECT_EQ(sheet.GetPageCount(), 7);
        curves.list()->setCurrentRow(1);
        EXPECT_EQ(sheet.GetPageCount(), 6);

        // Switch to a stored copy and back, discarding.
        ASSERT_EQ(sheet.OnSheetApply(), 1);
        const qint32 first = trend->trendId();
        sheet.model().CopyAs();
        ASSERT_EQ(sheet.OnSheetApply(), 1);
        const qint32 copy = trend->trendId();
        EXPECT_NE(copy, first);
        sheet.SwitchTrend(first);
        EXPECT_EQ(trend->trendId(), first);
        EXPECT_EQ(trend->GetCurveArray().size(), 3u);
        sheet.SwitchTrend(copy);
        EXPECT_EQ(trend->trendId(), copy);
    }
    useFixtureDevice(MonoModel);
    trend = openTrend(ids.trend);
    CSheetTrendProp mono("Trend", *trend);
    EXPECT_EQ(mono.GetPageCount(), 5);
}

}  // namespace
