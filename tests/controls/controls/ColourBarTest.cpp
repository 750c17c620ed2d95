// The colour bar: cell clicks and their commands, the palette on a double click, the
// palette button, the colour commands of the page editor, the cells' layout.
#include "CColor16Bar.h"
#include "CColorButton.h"
#include "CDlgColorPalette.h"
#include "CStaticColor.h"
#include "ControlsFixture.h"
#include "SettingsKeys.h"

#include <QSignalSpy>

namespace {

// Records the command ids the bar sends, in order, so that a test can tell no command from a wrong
// one. The sink captures the fixture, and TearDown() deletes the bar before the base class cleans
// up.
class ColourBarTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        bar = std::make_unique<CColor16Bar>();
        bar->setCommandSink([this](int id) { commands.append(id); });
    }
    void TearDown() override
    {
        bar.reset();
        ControlsFixture::TearDown();
    }
    std::unique_ptr<CColor16Bar> bar;
    QList<int> commands;
};

TEST_F(ColourBarTest, SingleClickSendsOneCommandWhenTheTimerFires)
{
    openProject();
    doc->setColorMap(3, 3);
    // Cell and colour differ on purpose: the command carries the cell, 32839 + 5 = 32844, while
    // lineIndex() gives the mapped colour 9.
    doc->setColorMap(5, 9);
    CColorCell* cell = bar->cell(5);
    press(cell, Qt::LeftButton);
    EXPECT_TRUE(cell->timerRunning());
    EXPECT_TRUE(commands.isEmpty());  // nothing before the confirmation
    // Called directly, so the test does not wait for the real timer.
    cell->OnTimer();
    EXPECT_EQ(commands, QList<int>({32839 + 5}));
    EXPECT_EQ(bar->lineIndex(), 9);

    commands.clear();
    press(bar->cell(3), Qt::RightButton);
    bar->cell(3)->OnTimer();
    // The right button picks the fill colour, whose ids start 16 after those of the line colour,
    // one for each cell.
    EXPECT_EQ(commands, QList<int>({32855 + 3}));
    EXPECT_EQ(bar->fillIndex(), 3);

    // A double click stops the confirmation: no command at all.
    commands.clear();
    doubleClick(cell, Qt::LeftButton);
    EXPECT_FALSE(cell->timerRunning());
    EXPECT_TRUE(commands.isEmpty());
}

TEST_F(ColourBarTest, WithoutDocumentACellSendsNothingAndShowsColour8)
{
    press(bar->cell(0), Qt::LeftButton);
    bar->cell(0)->OnTimer();
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_EQ(bar->cell(0)->shownIndex(), 8);
}

TEST_F(ColourBarTest, SixteenColoursOpenNoPaletteAndKeepTheButtonDisabled)
{
    openProject();
    bar->setPaletteAllowed(true);
    doubleClick(bar->cell(2), Qt::LeftButton);
    EXPECT_EQ(dialogsRun, 0);
    EXPECT_FALSE(bar->paletteButton()->isEnabled());
    // The bar itself is not shown here; isVisibleTo() tells whether the button would appear if it
    // were.
    EXPECT_FALSE(bar->paletteButton()->isVisibleTo(bar.get()));
}

TEST_F(ColourBarTest, ManyColoursRedefineACellFromThePalette)
{
    openProject(true);
    // Has to be set before the double click, which runs the dialog and lets this function act as
    // the user. The cast to a reference throws if any other dialog comes up.
    onDialog = [](QDialog& dialog) {
        auto& palette = dynamic_cast<CDlgColorPalette&>(dialog);
        EXPECT_EQ(palette.initialIndex(), 2);
        palette.cell(36)->OnTimer();  // the cube's first blue step
        return palette.result();
    };
    doubleClick(bar->cell(2), Qt::LeftButton);
    EXPECT_EQ(dialogsRun, 1);
    // Palette cell 36 stands for colour 16; the document's map takes the colour, not the cell
    // number.
    EXPECT_EQ(doc->colorMap(2), 16);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(commands.isEmpty());

    bar->setPaletteAllowed(false);
    EXPECT_FALSE(bar->paletteButton()->isEnabled());
    bar->setPaletteAllowed(true);
    EXPECT_TRUE(bar->paletteButton()->isEnabled());
}

TEST_F(ColourBarTest, EditorCommandsShowAnyIndex)
{
    // The id alone does not tell line from fill: 32839 + 200 is also 32855 + 184. The handler it
    // is passed to decides, and here it must give line colour 200.
    bar->OnColorCommand2(32839 + 200);
    EXPECT_EQ(bar->lineIndex(), 200);
    bar->OnColorCommand(32855 + 254);
    EXPECT_EQ(bar->fillIndex(), 254);
    bar->OnColorCommand(32855 + 4);
    EXPECT_EQ(bar->fillIndex(), 4);
}

TEST_F(ColourBarTest, PaletteButtonFollowsTheSetting)
{
    openProject();
    const struct {
        int setting;
        int normal;
        int disabled;
        bool visibleWhileDisabled;
    } cases[] = {
        {0, 1911, 1912, false},   {1, 1913, 1914, false},   {1002, 1915, 1916, true},
        {1003, 1918, 1919, true}, {4, 1942, 1943, false},   {7, 1911, 1912, false},
    };
    for (const auto& c : cases) {
        ProgramSettings::writeInt(SettingsKeys::Flags, SettingsKeys::TranparentBMP, c.setting);
        // Reads the setting again, so it has to follow each write.
        bar->updatePaletteButton();
        EXPECT_EQ(bar->paletteButton()->normalBitmap(), c.normal) << c.setting;
        EXPECT_EQ(bar->paletteButton()->disabledBitmap(), c.disabled) << c.setting;
        EXPECT_FALSE(bar->paletteButton()->isEnabled());
        EXPECT_EQ(bar->paletteButton()->isVisibleTo(bar.get()), c.visibleWhileDisabled) << c.setting;
    }
}

TEST_F(ColourBarTest, PaletteButtonRightReleaseMakesTheFillTransparent)
{
    openProject(true);
    bar->setPaletteAllowed(true);
    QSignalSpy chosen(bar.get(), &CColor16Bar::transparentFillChosen);
    press(bar->paletteButton(), Qt::RightButton);
    EXPECT_EQ(bar->fillIndex(), 254);
    EXPECT_EQ(chosen.count(), 1);
    // Disabled, the bar takes the release in its place.
    bar->SetFillIndex(3);
    bar->setPaletteAllowed(false);
    // Keeps the button in view while it is disabled, so the bar has a visible place to take the
    // release for.
    ProgramSettings::writeInt(SettingsKeys::Flags, SettingsKeys::TranparentBMP, 1000);
    bar->updatePaletteButton();
    press(bar.get(), Qt::RightButton, bar->paletteButton()->geometry().center());
    EXPECT_EQ(bar->fillIndex(), 254);
    EXPECT_EQ(chosen.count(), 2);
}

TEST_F(ColourBarTest, VisibleSettingIsKept)
{
    EXPECT_EQ(bar->visibleSetting(), 1);
    bar->SaveState(false);
    EXPECT_EQ(ProgramSettings::getInt(QStringLiteral("BarColor"), QStringLiteral("visible"), 1), 0);
    // Created after SaveState(), because a bar takes over the stored value when it is built.
    CColor16Bar again;
    EXPECT_EQ(again.visibleSetting(), 0);
}

TEST(ColourBarLayout, CellsFillRowsAndThePaletteButtonFollows)
{
    // Cells of 16 stand 18 apart. Beside the two rows the button would end at 180 + 34 = 214,
    // which is too wide for 188 but fits into 300. At width 44 two cells fit a row, so cell 15 is
    // in row 7, at 72 + 126 = 198.
    QRect button;
    // Docked horizontally: two rows of eight beside the indicators.
    auto rects = CColor16Bar::cellRects(188, &button);
    EXPECT_EQ(rects[0], QRect(36, 0, 16, 16));
    EXPECT_EQ(rects[7], QRect(162, 0, 16, 16));
    EXPECT_EQ(rects[8], QRect(36, 18, 16, 16));
    EXPECT_EQ(button, QRect(0, 36, 34, 34));
    // Wide and floating: the button goes beside the two rows.
    rects = CColor16Bar::cellRects(300, &button);
    EXPECT_EQ(rects[15], QRect(162, 18, 16, 16));
    EXPECT_EQ(button, QRect(180, 0, 34, 34));
    // Docked vertically: rows below the indicators and the button, two cells each.
    rects = CColor16Bar::cellRects(44, &button);
    EXPECT_EQ(rects[0], QRect(0, 72, 16, 16));
    EXPECT_EQ(rects[1], QRect(18, 72, 16, 16));
    EXPECT_EQ(rects[15], QRect(18, 72 + 7 * 18, 16, 16));
    EXPECT_EQ(button, QRect(0, 36, 34, 34));
}

}  // namespace
