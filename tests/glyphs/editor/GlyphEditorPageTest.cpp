// The character editor page driven like a user: strokes, undo, block moves, the code
// scroll bar and the wheel, the caption and the character properties.
#include "CCharPropertiesDlg.h"
#include "CGlyfixDlg.h"
#include "CSheetGlyfix.h"
#include "CSheetInfoPage.h"
#include "ControlIds.h"
#include "ConvertTables.h"
#include "EditorFixture.h"
#include "GlyphEditorModel.h"
#include "GlyphGridView.h"
#include "ModalDialogs.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// Sends mouse and wheel events to the widgets of a shown sheet and reads the outcome from the
// model, the font and the window title. A stroke or a selection band is a press, some moves and a
// release, with columns and rows counted from 0. The font changes at the release of a stroke, and
// one OnUndo takes a whole action back. SetUp opens small.ZZZ at code 65, so the tests start on
// "A". The page, view and model pointers are borrowed from the sheet and must not be used after
// TearDown resets it.
class GlyphEditorPage : public FontEditorFixture {
protected:
    void SetUp() override
    {
        FontEditorFixture::SetUp();
        auto font = smallFont();
        ASSERT_TRUE(font->WritePanelFont(path("small.ZZZ")));
        sheet = std::make_unique<CGlyfixDlg>();
        sheet->resize(700, 600);
        sheet->show();
        sheet->infoPage()->OpenFile(path("small.ZZZ"));
        QCoreApplication::processEvents();
        page = sheet->editorPage();
        view = page->gridView();
        model = page->model();
        ASSERT_TRUE(model->font());
        ASSERT_EQ(model->currentCode(), 65);
    }
    void TearDown() override
    {
        sheet.reset();
        // The runner outlives the test that set it, so it is cleared here to keep it from
        // answering dialogs in later tests.
        SetModalRunner(nullptr);
        FontEditorFixture::TearDown();
    }

    // Aims at the centre of the cell so that rounding cannot hit a neighbour. sendEvent returns
    // after the event is handled, so the result can be checked at once. button is the one that
    // caused the event, held are those down after it: a move has no button, a release here has
    // none held.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int column, int row)
    {
        const QPointF pos = view->cellCenter(column, row);
        QMouseEvent event(type, pos, view->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    void press(Qt::MouseButton button, int column, int row) { mouse(QEvent::MouseButtonPress, button, button, column, row); }
    void move(Qt::MouseButton held, int column, int row) { mouse(QEvent::MouseMove, Qt::NoButton, held, column, row); }
    void release(Qt::MouseButton button, int column, int row) { mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, column, row); }
    // A delta of 120 is one notch of a usual wheel; a positive value turns away from the user.
    void wheel(QWidget* target, int delta)
    {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    std::unique_ptr<CGlyfixDlg> sheet;
    CSheetGlyfix* page = nullptr;
    GlyphGridView* view = nullptr;
    GlyphEditorModel* model = nullptr;
};

TEST_F(GlyphEditorPage, DragTogglesEachEnteredCellOnceAndStoresAtRelease)
{
    const QStringList before = rowsOf(*model->font(), 'A');
    const QByteArray bitmapBefore = model->font()->GetPanelFontChar('A').bitmap;
    press(Qt::LeftButton, 1, 3);
    move(Qt::LeftButton, 2, 3);  // a set cell of "A" is cleared
    move(Qt::LeftButton, 2, 3);  // staying in a cell does not toggle it again
    // Jumps from row 3 to row 6. Just the cell a move lands in toggles, so rows 4 and 5 stay as
    // they were.
    move(Qt::LeftButton, 2, 6);
    move(Qt::LeftButton, 3, 6);
    EXPECT_EQ(model->font()->GetPanelFontChar('A').bitmap, bitmapBefore) << "nothing stored during the stroke";
    release(Qt::LeftButton, 3, 6);

    QStringList after = before;
    // Row 3 was "..#..#..": column 1 gets set and column 2 cleared.
    after[3] = QStringLiteral(".#...#..");
    after[6] = QStringLiteral("..##....");
    EXPECT_EQ(rowsOf(*model->font(), 'A'), after);
    EXPECT_TRUE(model->isModified());
    EXPECT_TRUE(sheet->isTempFontStale());

    page->OnUndo();
    EXPECT_EQ(rowsOf(*model->font(), 'A'), before);
    // Nothing is left to undo, which shows that the four toggled cells were stored as one step.
    EXPECT_FALSE(model->canUndo());
    EXPECT_FALSE(GetDlgItem(page, CSheetGlyfix::Undo)->isEnabled());
}

TEST_F(GlyphEditorPage, BlockMovedPastTheRightEdgeDropsTheCellsOutside)
{
    // The block of rows 2..4 and columns 2..5 ("##", "#..#", "####") moves to column 6.
    press(Qt::RightButton, 2, 2);
    move(Qt::RightButton, 5, 4);
    release(Qt::RightButton, 5, 4);
    ASSERT_TRUE(model->hasSelection());
    // With a selection present, a left press puts the top left corner of the block on the pressed
    // cell instead of starting a stroke.
    press(Qt::LeftButton, 6, 2);
    release(Qt::LeftButton, 6, 2);

    QStringList rows = rowsOf(*model->font(), 'A');
    // Columns 2 to 5 move by 4 to columns 6 to 9, and only 6 and 7 lie in the 8 wide character. Of
    // "####" two cells remain, and the old place is cleared.
    EXPECT_EQ(rows.mid(2, 3), (QStringList{".......#", "......#.", "......##"}));
    EXPECT_FALSE(model->hasSelection());
    page->OnUndo();
    // The undo brings back the cells lost past the edge too, as row 4 shows.
    EXPECT_EQ(rowsOf(*model->font(), 'A')[4], QStringLiteral("..####.."));
}

TEST_F(GlyphEditorPage, OneCellBandSelectsNothingAndARightPressEndsASelection)
{
    press(Qt::RightButton, 2, 2);
    release(Qt::RightButton, 2, 2);
    EXPECT_FALSE(model->hasSelection());
    press(Qt::RightButton, 2, 2);
    move(Qt::RightButton, 3, 3);
    release(Qt::RightButton, 3, 3);
    ASSERT_TRUE(model->hasSelection());
    // The right press drops the old selection, and its release in the same cell makes no new one.
    press(Qt::RightButton, 0, 0);
    release(Qt::RightButton, 0, 0);
    EXPECT_FALSE(model->hasSelection());
}

TEST_F(GlyphEditorPage, ScrollBarAndWheelStayWithinTheCodesAndSetTheMapCode)
{
    QScrollBar* bar = page->scrollBar();
    bar->setValue(0x80);
    EXPECT_EQ(model->currentCode(), 0x80);
    EXPECT_EQ(sheet->mapSelectedCode(), int(g_ConvertTableA[0x80]));
    // The map shows the converted code, so 0x80 becomes 0xC7, while 33 below stays 33. The literal
    // guards against a wrong table entry, which the line above would accept.
    EXPECT_EQ(sheet->mapSelectedCode(), 0xC7);

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(model->currentCode(), 255);
    wheel(page, -120);  // toward the user: the next code, but there is none
    EXPECT_EQ(model->currentCode(), 255);
    wheel(page, 120);
    EXPECT_EQ(model->currentCode(), 254);
    EXPECT_EQ(bar->value(), 254);

    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    // At the lowest code, 32, a notch away from the user changes nothing. A plain QScrollBar would
    // commonly move several steps per notch, here it must be one.
    wheel(bar, 120);  // the bar's own wheel steps one code as well
    EXPECT_EQ(model->currentCode(), 32);
    wheel(bar, -120);
    EXPECT_EQ(model->currentCode(), 33);
    EXPECT_EQ(sheet->mapSelectedCode(), 33);
}

TEST_F(GlyphEditorPage, CaptionNamesCodeSizeAndComment)
{
    EXPECT_TRUE(sheet->windowTitle().endsWith(QStringLiteral(" - 65, 8x16, A"))) << qPrintable(sheet->windowTitle());
    EXPECT_TRUE(sheet->windowTitle().startsWith(sheet->storedCaption()));
    // The code, size and comment belong to the editor page; with the info page in front the title
    // is the bare caption again.
    sheet->setActivePage(sheet->infoPage());
    EXPECT_EQ(sheet->windowTitle(), sheet->storedCaption());
}

TEST_F(GlyphEditorPage, PropertiesChangeRowBytesAndUndoTakesThemBack)
{
    const QByteArray before = model->font()->GetPanelFontChar('A').bitmap;
    // Must be set before OnProperties, which would otherwise wait for a user. The runner fills in
    // the dialog, accepts it and returns its result.
    SetModalRunner([](QDialog& dialog) {
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            if (GetDlgCtrlID(edit) == CCharPropertiesDlg::HorBytes)
                edit->setText(QStringLiteral("3"));
            else if (GetDlgCtrlID(edit) == CCharPropertiesDlg::Comment)
                edit->setText(QStringLiteral("wide A"));
        dialog.accept();
        return dialog.result();
    });
    page->OnProperties();
    const sPanelFontChar wide = model->font()->GetPanelFontChar('A');
    EXPECT_EQ(wide.horBytes, 3);
    EXPECT_EQ(wide.commentText(), QStringLiteral("wide A"));
    // At three bytes per row, the two blank top rows give six 00, then the old 18 of row 2 gets
    // two zero bytes behind it.
    EXPECT_TRUE(wide.bitmap.startsWith("00,00,00,00,00,00,18,00,00,"));
    // The width follows from the bytes per row: 3 * 8 = 24.
    EXPECT_TRUE(sheet->windowTitle().endsWith(QStringLiteral(" - 65, 24x16, wide A")));

    // One undo has to restore the bitmap, the row bytes and the comment together; a bitmap of one
    // byte per row read with three would show a garbled character.
    page->OnUndo();
    EXPECT_EQ(model->font()->GetPanelFontChar('A').bitmap, before);
    EXPECT_EQ(model->font()->GetPanelFontChar('A').horBytes, 1);
    EXPECT_EQ(model->font()->GetPanelFontChar('A').commentText(), QStringLiteral("A"));
}

}  // namespace
