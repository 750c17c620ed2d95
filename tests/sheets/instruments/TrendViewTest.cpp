// The trend sheet's windows off-screen: its tabs by scale support, a multiplex curve's
// extra tab, and a switch to another trend and back.
#include "CDrawTrend.h"
#include "CSheetTrendProp.h"
#include "InstrumentFixture.h"
#include "QStringPrint.h"

#include "CCBObjektName.h"
#include "ControlIds.h"

#include <QAbstractButton>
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

// The controls that carry a curve's direction and limit flags, the properties buttons beside the
// variable pickers, and copy-as from the general page's name combo.
TEST_F(TrendViewTest, CurveFlagsPropertyButtonsAndCopyAsFromTheNameCombo)
{
    useFixtureDevice(0);
    auto trend = openTrend(ids.trend);
    CSheetTrendProp sheet("Trend", *trend);
    auto button = [](QWidget* page, int id) { return qobject_cast<QAbstractButton*>(GetDlgItem(page, id)); };

    auto& curves = *sheet.curves();
    curves.OnSetActive();
    curves.list()->setCurrentRow(1);
    ASSERT_FALSE(curves.model().scratchCurrent());
    const svHCURVE& row = curves.model().current();
    ASSERT_TRUE(button(&curves, 1324)->isChecked() != button(&curves, 1325)->isChecked());
    button(&curves, 1325)->click();
    EXPECT_TRUE(row.Attribute & 8);
    button(&curves, 1324)->click();
    EXPECT_FALSE(row.Attribute & 8);
    const quint8 limits = row.LimitState;
    button(&curves, 1328)->click();
    EXPECT_EQ(row.LimitState, quint8(limits ^ 2));
    EXPECT_EQ(button(&curves, 1328)->isChecked(), bool(row.LimitState & 2));

    // The data page's button follows the time-slice source and its variable.
    CPageTrendData& data = *sheet.data();
    data.Reload();
    EXPECT_EQ(button(&data, 1613)->isEnabled(), (trend->m_rec.TimeSliceType == 'A'));

    // Copy-as from the name combo: the next apply stores a new trend under a unique name.
    auto& general = *sheet.general();
    const QString source = trend->m_rec.Name;
    general.OnObjCopyAsObj(ids.trend, 1334);
    EXPECT_EQ(trend->trendId(), 0);
    ASSERT_TRUE(general.OnApply());
    EXPECT_NE(trend->trendId(), ids.trend);
    EXPECT_NE(trend->m_rec.Name, source);
    EXPECT_EQ(general.nameCombo()->GetID(), trend->trendId());
    svHMIB stored;
    ASSERT_EQ(doc->recordset(TabHmib)->Read(ids.trend, &stored), 0);
    EXPECT_EQ(stored.Name, source);
}

}  // namespace
