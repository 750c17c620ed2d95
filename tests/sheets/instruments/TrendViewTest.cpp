// The trend sheet's windows off-screen: its tabs by scale support, a multiplex curve's
// extra tab, and a switch to another trend and back.
#include "CDrawTrend.h"
#include "CSheetTrendProp.h"
#include "InstrumentFixture.h"
#include "QStringPrint.h"

#include "CCBObjektName.h"
#include "CDrawDynField.h"
#include "ColorTable.h"
#include "ControlIds.h"
#include "DocumentEditor.h"
#include "FieldSheets.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "TrendEntry.h"
#include "TrendRandom.h"

#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QStatusBar>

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

// A trend field reads its trend once, when it is made or its properties change; painting
// reads nothing, builds no page of the sheet and leaves the status bar alone.
TEST_F(TrendViewTest, ATrendFieldReadsItsTrendOnceAndPaintsFromIt)
{
    useFixtureDevice(0);
    InitPalette256();
    const FieldSheets savedSheets = fieldSheets();
    installTrendEntry();
    int next = 1;
    SetTrendRandomSource([&] { return next = (next * 1103 + 12345) & 0x7FFF; });
    QStatusBar bar;
    g_pwndStatusBar = &bar;
    const QString status = QStringLiteral("16, 8;  40 x 24;");
    bar.showMessage(status);
    const qsizetype widgets = QApplication::allWidgets().size();

    DocumentEditor editor(doc.get());
    QRect at;
    at.setCoords(10, 10, 190, 110);
    CDrawDynField field(&editor, at, ShapeTrend);
    field.m_recField.Display = 10;
    field.m_recField.SymLstID = ids.trend;
    field.m_rcPos = at;
    field.CreateSubObject();
    auto* trend = dynamic_cast<CDrawTrend*>(field.m_pTrend.get());
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->trendId(), ids.trend);
    EXPECT_EQ(trend->GetCurveArray().size(), 2u);
    const qint16 axes = trend->m_rec.Axis;
    ASSERT_NE(axes, 0);

    const auto paint = [&] {
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        field.Paint(painter);
        return image;
    };
    const QImage first = paint();
    // What is stored now shows only once the field's properties change.
    svHMIB stored;
    ASSERT_EQ(doc->recordset(TabHmib)->Read(ids.trend, &stored), 0);
    stored.Axis = 0;
    ASSERT_EQ(doc->recordset(TabHmib)->Write(ids.trend, &stored), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(paint(), first) << i;
    EXPECT_EQ(field.m_pTrend.get(), trend);
    EXPECT_EQ(QApplication::allWidgets().size(), widgets) << "painting builds no page";
    EXPECT_EQ(bar.currentMessage(), status);

    field.CreateSubObject();
    ASSERT_NE(dynamic_cast<CDrawTrend*>(field.m_pTrend.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CDrawTrend*>(field.m_pTrend.get())->m_rec.Axis, 0);
    // A field without a trend has nothing to read and paints its frame.
    field.m_recField.SymLstID = 0;
    field.CreateSubObject();
    EXPECT_EQ(field.m_pTrend.get(), nullptr);
    EXPECT_NE(paint(), first);

    g_pwndStatusBar = nullptr;
    SetTrendRandomSource(nullptr);
    fieldSheets() = savedSheets;
}

}  // namespace
