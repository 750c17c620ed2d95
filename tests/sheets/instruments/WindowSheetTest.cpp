// The window page's model: when it is offered, how a row is shown, the range checks, the
// controls by window id, the default button and the stored alternative position.
#include "CSheetWindow.h"
#include "InstrumentFixture.h"
#include "QStringPrint.h"

namespace {

// Drives the window page's model against a scratch document along the path the page itself takes:
// Init decides whether the page is offered, Read loads a stored row, Exchange checks a user's
// input and Store writes the row back. Rows hold inclusive corner coordinates while the model
// works with a position and a size, so many expected numbers differ by one. Every test starts with
// the page allowed and a visu device selected. The first test then takes these conditions away one
// by one.
class WindowSheetTest : public InstrumentFixture {
protected:
    void SetUp() override
    {
        InstrumentFixture::SetUp();
        useFixtureDevice(VisuModel);
        allowWindowPage(true);
    }
    // The row is filled from id 0 first, so the fields not set here hold whatever that read
    // delivers. Coordinates are narrowed to qint16 and must fit its range. A failed ASSERT leaves
    // only this helper, not the calling test.
    void writeWindow(qint32 id, int left, int top, int right, int bottom)
    {
        svWINDOW row;
        doc->recordset(TabWindow)->Read(0, &row);
        row.CommonID = id;
        row.Left = qint16(left);
        row.Top = qint16(top);
        row.Right = qint16(right);
        row.Bottom = qint16(bottom);
        ASSERT_EQ(doc->recordset(TabWindow)->Write(id, &row), 0);
    }
    // Init must come before Read. The checks are EXPECTs because a fatal assertion cannot be used
    // in a function that returns a value.
    std::unique_ptr<WindowPageModel> openWindow(qint32 id)
    {
        auto model = std::make_unique<WindowPageModel>();
        EXPECT_EQ(model->Init(doc.get()), 0);
        EXPECT_EQ(model->Read(id), 0);
        return model;
    }
    static WindowInput place(long x, long y, long width, long height)
    {
        WindowInput in;
        in.x = x;
        in.y = y;
        in.width = width;
        in.height = height;
        return in;
    }
};

TEST_F(WindowSheetTest, OfferedOnlyBySettingOrBrandingOnVisuPanels)
{
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(4);
    WindowPageModel model;
    allowWindowPage(false);
    EXPECT_EQ(model.Init(doc.get()), -1);
    EXPECT_EQ(OnPropertyWindow(doc.get()), -1);
    // With a settings file that nothing here has written, the answer is still no, so a missing
    // setting counts as not allowed.
    ProgramSettings::setFile(dir.filePath(QStringLiteral("absent.ini")));
    EXPECT_EQ(model.Init(doc.get()), -1);
    ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
    // The branding that always has the page.
    WindowPageModel::SetCompanyIdentifierForTest(1);
    EXPECT_EQ(model.Init(doc.get()), 0);
    WindowPageModel::SetCompanyIdentifierForTest(-1);

    // The setting is now on, so the refusals that follow come from the device alone: first another
    // model, then no device.
    allowWindowPage(true);
    useFixtureDevice(5);
    EXPECT_EQ(model.Init(doc.get()), -1);
    EXPECT_EQ(OnPropertyWindow(doc.get()), -1);
    doc->setCurrentDevice(nullptr);
    EXPECT_EQ(model.Init(doc.get()), -1);
    // Only the property commands are served.
    useFixtureDevice(VisuModel);
    doc->setCurrentCommand(SheetCommand::New);
    EXPECT_EQ(OnPropertyWindow(doc.get()), 0);
}

TEST_F(WindowSheetTest, SwappedCornersAreShownNormalised)
{
    writeWindow(6, 100, 50, 20, 10);
    auto model = openWindow(6);
    // Left 100 and right 20 give x = 20 and width 100 - 20 + 1 = 81. Top 50 and bottom 10 give y =
    // 10 and height 41.
    EXPECT_EQ(model->x, 20);
    EXPECT_EQ(model->width, 81);
    EXPECT_EQ(model->y, 10);
    EXPECT_EQ(model->height, 41);
    EXPECT_EQ(openWindow(9)->shownId, 9);   // no row: the defaults
}

TEST_F(WindowSheetTest, PlacementIsCheckedAgainstTheDisplay)
{
    auto model = openWindow(6);
    ASSERT_EQ(model->displayWidth(), 320);
    // Each refusal names the control and the largest value it would take. At x = 300 on a 320 wide
    // display, 20 remain for the width. A position may go up to 8 short of the edge, 312 or 232,
    // and is judged before the size. A width of 7 is refused although it fits.
    struct Case {
        WindowInput in;
        int control;
        long maximum;
    } const cases[] = {
        {place(315, 0, 10, 10), WindowPageModel::IdX, 312},
        {place(300, 0, 30, 10), WindowPageModel::IdWidth, 20},
        {place(0, 235, 10, 10), WindowPageModel::IdY, 232},
        {place(0, 0, 7, 10), WindowPageModel::IdWidth, 320},
    };
    for (const Case& c : cases) {
        InstrumentFailure failure;
        EXPECT_FALSE(model->Exchange(c.in, &failure)) << c.control;
        EXPECT_EQ(failure.control, c.control);
        EXPECT_EQ(failure.maximum, c.maximum);
    }
    // This placement ends exactly at the edge, 300 + 20 = 320, so only the priority can be at
    // fault. The last check accepts the same placement without it.
    WindowInput priority = place(300, 0, 20, 10);
    priority.priority = 16;
    InstrumentFailure failure;
    EXPECT_FALSE(model->Exchange(priority, &failure));
    EXPECT_EQ(failure.control, WindowPageModel::IdPriority);
    EXPECT_TRUE(model->Exchange(place(300, 0, 20, 10), &failure));
}

TEST_F(WindowSheetTest, ControlsFollowTheWindowId)
{
    struct Case {
        int id;
        bool colours, position, width, height;
    } const cases[] = {{1, false, false, false, false}, {2, false, true, false, false}, {3, true, false, true, false},
                       {4, true, true, true, false},    {5, false, true, true, true},   {6, true, true, true, true},
                       {14, true, false, true, false},  {15, false, false, false, false}};
    for (const Case& c : cases) {
        const WindowControls w = windowControlsFor(c.id);
        EXPECT_EQ(w.colours, c.colours) << c.id;
        EXPECT_EQ(w.position, c.position) << c.id;
        EXPECT_EQ(w.width, c.width) << c.id;
        EXPECT_EQ(w.height, c.height) << c.id;
    }
}

TEST_F(WindowSheetTest, DefaultButtonTakesTheDevicePlacement)
{
    auto model = openWindow(6);
    // The button fills the position, the size and the alternative position together, and marks the
    // model modified so that a later Store writes them.
    ASSERT_TRUE(model->ApplyDefault());
    EXPECT_EQ(model->x, 10);
    EXPECT_EQ(model->y, 20);
    EXPECT_EQ(model->width, 100);
    EXPECT_EQ(model->height, 50);
    EXPECT_EQ(model->altLeft, 10);
    EXPECT_EQ(model->altTop, 52);
    EXPECT_TRUE(model->modified);
}

TEST_F(WindowSheetTest, AlternativePositionIsKeptOnTheDisplay)
{
    auto model = openWindow(6);
    // An alternative position too far out is moved, not refused: 320 - 100 = 220 and 240 - 40 =
    // 200.
    WindowInput in = place(0, 0, 100, 40);
    in.altLeft = 300;
    in.altTop = 230;
    InstrumentFailure failure;
    ASSERT_TRUE(model->Exchange(in, &failure));
    model->modified = true;
    ASSERT_EQ(model->Store(6), 0);
    svWINDOW row;
    ASSERT_EQ(doc->recordset(TabWindow)->Read(6, &row), 0);
    EXPECT_EQ(row.AltLeft, 220);
    EXPECT_EQ(row.AltTop, 200);
    EXPECT_EQ(row.Right, 99);
    EXPECT_EQ(row.Bottom, 39);
    EXPECT_EQ(row.Style, 0);
    // Unmodified and the same id: nothing written.
    refuseWrites("VWINDOW");
    EXPECT_EQ(model->Store(6), 0);
    // Another id forces a write even when nothing was modified, and the refused table turns that
    // into -1.
    EXPECT_EQ(model->Store(7), -1);
}

}  // namespace
