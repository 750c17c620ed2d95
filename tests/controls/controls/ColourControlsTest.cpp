// Colour cells, the pick button and the colour dialogs.
#include "CColorPickButton.h"
#include "CDlgColor16.h"
#include "CDlgColor16Modal.h"
#include "CDlgColorPalette.h"
#include "CDlgTransparentColor.h"
#include "LanguagePack.h"
#include "CStaticColor.h"
#include "ControlsFixture.h"
#include "SettingsKeys.h"

#include <QSignalSpy>

namespace {

using ColourControlsTest = ControlsFixture;

// Cell numbers run red fastest, then green, then blue, so (5,5,4) is cell 5 + 30 + 144 = 179 and
// gives index 223. The corner colours also occur among the first sixteen entries, and there the
// low index must win: (5,0,0) gives 9.
TEST_F(ColourControlsTest, PaletteCubeHoldsTheFirstIndexOfEachColour)
{
    CDlgColorPalette palette;
    const struct {
        int r, g, b;
        int index;
    } cases[] = {
        {0, 0, 0, 0},  {5, 5, 5, 15}, {5, 0, 0, 9}, {0, 0, 5, 12},
        {0, 0, 1, 16}, {0, 0, 2, 17}, {0, 1, 0, 20}, {5, 5, 4, 223},
    };
    for (const auto& c : cases) {
        CStaticColor* cell = palette.cell(c.r + 6 * c.g + 36 * c.b);
        EXPECT_EQ(cell->GetColorIndex(), c.index) << c.r << c.g << c.b;
        EXPECT_EQ(cell->value(), c.index);
    }
    // Cells from 256 on stand for palette indexes 0 to 15 directly, with no lookup by colour.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(palette.cell(256 + i)->GetColorIndex(), i);
        EXPECT_EQ(palette.cell(256 + i)->value(), i);
    }
    // Six steps of three colours make 216 cells, numbered 0 to 215, so 216 falls in the gap before
    // 256 and must give null.
    EXPECT_EQ(palette.cell(216), nullptr);
    EXPECT_EQ(palette.specialCell(4)->GetColorIndex(), 254);
    EXPECT_FALSE(palette.specialCell(4)->isShown());
}

TEST_F(ColourControlsTest, PaletteCellOfAMissingColourCannotBePicked)
{
    // Changed before the palette dialog is built, because the cells take their index from this
    // global table. The fixture runs InitPalette256 before and after a test, so the change does
    // not reach the next one.
    c_color256[16] = 0x123456;  // the cube's first blue step is gone
    CDlgColorPalette palette;
    // Cell 36 is (0,0,1), which has index 16 with the normal table. Without a match the cell shows
    // index 0 but has the value -1, and that tells it apart from real black.
    CStaticColor* cell = palette.cell(36);
    EXPECT_EQ(cell->GetColorIndex(), 0);
    EXPECT_EQ(cell->value(), -1);
    // The missing cell's timer must leave the dialog open. Cell 6 is (0,1,0) with index 20, and
    // its timer is what ends the dialog.
    onDialog = [&](QDialog& dialog) {
        cell->OnTimer();
        EXPECT_EQ(dialog.result(), 0);  // still open
        palette.cell(6)->OnTimer();
        return dialog.result();
    };
    EXPECT_EQ(palette.RunModal(5), QDialog::Accepted);
    EXPECT_EQ(palette.GetChosenIndex(), 20);
}

TEST_F(ColourControlsTest, SixteenColourChoiceGivesThePaletteEntryOfTheCell)
{
    openProject();
    doc->setColorMap(3, 77);
    CDlgColor16Modal dialog;
    EXPECT_EQ(dialog.cell(3)->GetColorIndex(), 77);
    // The cell's value is separate from its colour: 195 for cell 3, while the colour index follows
    // the document's map and is 77. The choice returns the map entry, not the value or the cell
    // number.
    EXPECT_EQ(dialog.cell(3)->value(), 195);
    // A press only starts the timer and the timer confirms the choice. Calling OnTimer by hand
    // spares the test the wait.
    dialog.pressAt(dialog.cell(3)->geometry().center());
    EXPECT_TRUE(dialog.timerRunning());
    dialog.OnTimer();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenIndex(), 77);

    CDlgColor16Modal outside;
    // With no cell hit the timer still closes the dialog, but as rejected.
    outside.pressAt(QPoint(-5, -5));
    outside.OnTimer();
    EXPECT_EQ(outside.result(), QDialog::Rejected);
}

TEST_F(ColourControlsTest, DoubleClickInTheChoiceRedefinesThePaletteEntry)
{
    openProject(true);
    CDlgColor16Modal dialog;
    // Works the palette that the double click opens inside the choice. The cast to a reference
    // throws if another kind of dialog comes up, so it checks the type as well. Cell 72 is
    // (0,0,2), hence index 17.
    onDialog = [](QDialog& d) {
        auto& palette = dynamic_cast<CDlgColorPalette&>(d);
        palette.cell(72)->OnTimer();  // index 17
        return palette.result();
    };
    dialog.pressAt(dialog.cell(6)->geometry().center());
    // A double click follows a first press that has already started the timer. It has to stop that
    // timer, or the choice would be confirmed while the entry is being redefined.
    dialog.doubleClickAt(dialog.cell(6)->geometry().center());
    EXPECT_FALSE(dialog.timerRunning());
    EXPECT_EQ(dialogsRun, 1);
    EXPECT_EQ(dialog.cell(6)->GetColorIndex(), 17);
    EXPECT_EQ(doc->colorMap(6), 17);
}

TEST_F(ColourControlsTest, PickButtonStoresTheChosenIndex)
{
    openProject();
    doc->setColorMap(5, 42);
    QWidget page;
    auto* button = new CColorPickButton(&page);
    onDialog = [](QDialog& d) {
        auto& choice = dynamic_cast<CDlgColor16Modal&>(d);
        // The button must end up with 42, the map entry of cell 5, and not with the 5 itself.
        choice.pressAt(choice.cell(5)->geometry().center());
        choice.OnTimer();
        return choice.result();
    };
    EXPECT_EQ(button->PickColor(), 1);
    EXPECT_EQ(button->colorIndex(), 42);
    // With no handler the fixture answers Rejected, so this is the cancelled case: 0 is returned
    // and the old index stays.
    onDialog = {};
    EXPECT_EQ(button->PickColor(), 0);
    EXPECT_EQ(button->colorIndex(), 42);
    button->setEnabled(false);
    // A cancelled dialog also returns 0, so only the count of dialogs shows that a disabled button
    // opens none.
    const int before = dialogsRun;
    EXPECT_EQ(button->PickColor(), 0);
    EXPECT_EQ(dialogsRun, before);
}

TEST_F(ColourControlsTest, CellSignalsByKind)
{
    CStaticColor plain(nullptr, 7, CStaticColor::Plain, 33);
    QSignalSpy left(&plain, &CStaticColor::leftClicked);
    QSignalSpy right(&plain, &CStaticColor::rightClicked);
    QSignalSpy clicked(&plain, &CStaticColor::clicked);
    QSignalSpy changed(&plain, &CStaticColor::colorChanged);
    // The press alone sends nothing. The signals come with the timer and carry the cell's index
    // and number, here 7 and 33.
    press(&plain, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    plain.OnTimer();
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(right.at(0), QVariantList({7, 33}));
    EXPECT_EQ(left.count(), 0);
    EXPECT_EQ(clicked.count(), 1);
    // The helper sends a full click before the double click, yet no left click is reported, so the
    // double click drops the pending one.
    doubleClick(&plain, Qt::LeftButton);
    EXPECT_EQ(dialogsRun, 0);  // plain cells open nothing
    EXPECT_EQ(left.count(), 0);

    // Kind 11: the confirmed click opens the line/fill dialog and takes its line index.
    CStaticColor click16(nullptr, 7, CStaticColor::Click16, 1);
    QSignalSpy changed16(&click16, &CStaticColor::colorChanged);
    onDialog = [](QDialog& d) {
        auto& lineFill = dynamic_cast<CDlgColor16&>(d);
        lineFill.pressAt(lineFill.cell(4)->geometry().center(), Qt::LeftButton);
        // Accepted is returned directly instead of the dialog's own result. The left press on cell
        // 4 has set the line index, which the cell then takes over in place of 7.
        return int(QDialog::Accepted);
    };
    press(&click16, Qt::LeftButton);
    click16.OnTimer();
    EXPECT_EQ(click16.GetColorIndex(), 4);
    EXPECT_EQ(changed16.count(), 1);

    // Kind 12: a double click opens the palette; changed is sent also when cancelled.
    CStaticColor palette(nullptr, 7, CStaticColor::DoubleClickPalette, 2);
    QSignalSpy changedPalette(&palette, &CStaticColor::colorChanged);
    onDialog = {};
    doubleClick(&palette, Qt::LeftButton);
    EXPECT_FALSE(palette.timerRunning());
    EXPECT_EQ(palette.GetColorIndex(), 7);
    ASSERT_EQ(changedPalette.count(), 1);
    EXPECT_EQ(changedPalette.at(0), QVariantList({7, 2}));
}

TEST_F(ColourControlsTest, LineAndFillDialogSendsCellCommands)
{
    CDlgColor16 dialog;
    QList<int> sent;
    dialog.setCommandSink([&](int id) { sent.append(id); });
    dialog.pressAt(dialog.cell(4)->geometry().center(), Qt::LeftButton);
    dialog.pressAt(dialog.cell(9)->geometry().center(), Qt::RightButton);
    // Outside every cell the last one hit counts.
    dialog.pressAt(QPoint(-3, -3), Qt::LeftButton);
    // A left press sends 32839 plus the cell and a right press 32855 plus the cell: 4 gives 32843
    // and 9 gives 32864. The last press hits nothing, reuses cell 9 and sends 32848 as a line
    // colour.
    EXPECT_EQ(sent, QList<int>({32843, 32864, 32848}));
    EXPECT_EQ(dialog.lineIndex(), 9);
    EXPECT_EQ(dialog.fillIndex(), 9);
    dialog.OnColorCommand(32839 + 2);
    dialog.OnColorCommand(32855 + 14);
    // This command belongs to neither range and must leave both indexes as they are.
    dialog.OnColorCommand(32900);
    EXPECT_EQ(dialog.lineIndex(), 2);
    EXPECT_EQ(dialog.fillIndex(), 14);
}

TEST_F(ColourControlsTest, TransparentColourDialogReadsAndWritesTheSetting)
{
    const struct {
        int stored;
        int style;
        bool box;
    } opened[] = {{0, 0, false}, {3, 3, false}, {1004, 4, true}, {5, 0, false}, {1000, 0, false}};
    // The box adds 1000 to the style, so 1004 opens as style 4 with the box set. The unknown style
    // 5 opens as 0, and 1000 without a style opens with the box clear.
    for (const auto& c : opened) {
        ProgramSettings::writeInt(SettingsKeys::Flags, SettingsKeys::TranparentBMP, c.stored);
        CDlgTransparentColor dialog;
        EXPECT_EQ(dialog.style(), c.style) << c.stored;
        EXPECT_EQ(dialog.keepVisible(), c.box) << c.stored;
    }
    CDlgTransparentColor dialog;
    dialog.setStyle(2);
    dialog.setKeepVisible(true);
    // The dialog is not shown here, so isVisible would be false for its children. isVisibleTo
    // tells whether they would appear with it.
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("ctl2840"))->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("ctl2839"))->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("ctl2848"))->isVisibleTo(&dialog));
    dialog.accept();
    EXPECT_EQ(ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::TranparentBMP, -1), 1002);
    // Opens from the 1002 just stored. Clearing the box takes off the 1000 and keeps style 2.
    CDlgTransparentColor plain;
    plain.setKeepVisible(false);
    EXPECT_FALSE(plain.findChild<QWidget*>(QStringLiteral("ctl2848"))->isVisibleTo(&plain));
    plain.accept();
    EXPECT_EQ(ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::TranparentBMP, -1), 2);

    // Titled as the menu command that opens it.
    auto pack = std::make_shared<LanguagePack>();
    ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
    setCurrentLanguagePack(pack);
    // The menu text carries a mnemonic mark and trailing dots, which a title does not have, so
    // both are removed before comparing.
    EXPECT_EQ(CDlgTransparentColor().windowTitle(), loadText(52937).remove(u'&').remove(QStringLiteral("...")));
    setCurrentLanguagePack(nullptr);
}

}  // namespace
