// Static texts edited in place: selection, typing, keys, mouse, clipboard, text grid,
// painting; without a window (cells of 8 x 16 while no character set is defined).
#include "CDrawText.h"
#include "ColorTable.h"
#include "DrawObjFixture.h"
#include "TestApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace {

class DrawTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override { InitPalette256(); }

    // A loaded text: not in editing, caret 0, nothing selected.
    std::unique_ptr<CDrawText> loaded(const QString& s, QPoint at = {16, 32})
    {
        auto t = std::make_unique<CDrawText>(corners(at.x(), at.y(), at.x(), at.y()), s);
        t->setView(&view);
        t->ClearTextSelection();
        t->Remeasure(false);
        return t;
    }
    // A text in editing with its caret at position.
    std::unique_ptr<CDrawText> editing(const QString& s, int caret)
    {
        auto t = loaded(s);
        t->m_bEditing = true;
        t->m_nCaret = caret;
        t->ClearTextSelection();
        return t;
    }
    std::pair<int, int> selection(const CDrawText& t) const { return {t.m_nSelStart, t.m_nSelEnd}; }

    FakeDrawView view;
};

TEST_F(DrawTextTest, ExtendSelectionCases)
{
    const struct {
        int caret, anchor, start, end, p;
        int wantStart, wantEnd, wantAnchor;
    } cases[] = {
        {3, 3, 3, 3, -1, 0, 8, 3},  // -1 selects all
        {4, -1, 0, 0, 6, 4, 6, 4},  // no anchor: starts at the caret
        {4, -1, 0, 0, 2, 2, 4, 4},
        {5, 5, 5, 7, 3, 3, 5, 5},   // left of the start: anchor to p
        {5, 5, 3, 5, 7, 5, 7, 5},   // right of the end
        {5, 5, 5, 7, 5, 5, 5, 5},   // on the anchor: collapses
        {7, 5, 5, 7, 7, 5, 7, 5},   // on the far end: unchanged
        {7, 2, 2, 7, 4, 2, 4, 2},   // inside, caret right of p: end moves
        {2, 7, 2, 7, 4, 4, 7, 7},   // inside, caret left of p: start moves
    };
    for (const auto& c : cases) {
        auto t = loaded(QStringLiteral("abcdefgh"));
        t->m_nCaret = c.caret;
        t->m_nAnchor = c.anchor;
        t->m_nSelStart = c.start;
        t->m_nSelEnd = c.end;
        t->ExtendSelection(c.p);
        EXPECT_EQ(selection(*t), std::make_pair(c.wantStart, c.wantEnd)) << c.caret << "," << c.p;
        EXPECT_EQ(t->m_nAnchor, c.wantAnchor) << c.caret << "," << c.p;
    }
}

TEST_F(DrawTextTest, TypingInsertsAtTheStartOrReplacesAWholeSelection)
{
    auto plain = loaded(QStringLiteral("Pump"));
    EXPECT_EQ(plain->KeyChar('X', 1), 1);
    EXPECT_EQ(plain->m_strText, QStringLiteral("XPump"));
    EXPECT_EQ(plain->m_nCaret, 1);
    EXPECT_TRUE(plain->m_bEditing);
    EXPECT_EQ(view.editing, plain.get());
    EXPECT_TRUE(view.modified);
    // Re-measured: five cells of 8.
    EXPECT_EQ(plain->m_rcPos, corners(16, 32, 56, 48));

    auto fresh = std::make_unique<CDrawText>(corners(0, 0, 0, 0), QStringLiteral("Label"));
    fresh->setView(&view);
    fresh->KeyChar('T', 1);
    EXPECT_EQ(fresh->m_strText, QStringLiteral("T"));
    EXPECT_EQ(fresh->m_nCaret, 1);

    // Enter ends editing, clears the view's pointer and the selection.
    view.selected = fresh.get();
    EXPECT_EQ(fresh->KeyChar(13, 1), 1);
    EXPECT_FALSE(fresh->m_bEditing);
    EXPECT_EQ(view.editing, nullptr);
    EXPECT_EQ(view.selected, nullptr);
}

TEST_F(DrawTextTest, BackspaceAndDelete)
{
    auto t = loaded(QStringLiteral("Valve"));
    EXPECT_EQ(t->KeyDown(8, 1, 0), 1);
    EXPECT_EQ(t->m_strText, QStringLiteral("Valv"));
    EXPECT_TRUE(t->m_bEditing);
    EXPECT_EQ(t->m_nCaret, 4);
    // At the start with nothing selected Backspace does nothing.
    t->m_nCaret = 0;
    t->ClearTextSelection();
    EXPECT_EQ(t->KeyDown(8, 1, 0), 1);
    EXPECT_EQ(t->m_strText, QStringLiteral("Valv"));
    // Delete takes the character right of the caret, or the selection.
    EXPECT_EQ(t->KeyDown(46, 1, 0), 1);
    EXPECT_EQ(t->m_strText, QStringLiteral("alv"));
    t->m_nSelStart = 1;
    t->m_nSelEnd = 3;
    EXPECT_EQ(t->KeyDown(46, 1, 0), 1);
    EXPECT_EQ(t->m_strText, QStringLiteral("a"));
    EXPECT_EQ(t->m_nCaret, 1);

    // Not in editing: the editor deletes the object itself.
    auto idle = loaded(QStringLiteral("x"));
    EXPECT_EQ(idle->KeyDown(46, 1, 0), -1);
    EXPECT_EQ(idle->DeleteSelection(false), -1);
    auto empty = editing(QString(), 0);
    EXPECT_EQ(empty->KeyDown(46, 1, 0), 1);
    EXPECT_EQ(empty->m_strText, QString());
}

TEST_F(DrawTextTest, ShiftArrowsSelectAndCollapse)
{
    auto t = editing(QStringLiteral("Motor speed"), 5);
    t->KeyDown(16, 1, 0);
    t->KeyDown(37, 1, 0);
    EXPECT_EQ(selection(*t), std::make_pair(4, 5));
    EXPECT_EQ(t->m_nCaret, 4);
    t->KeyDown(39, 1, 0);
    EXPECT_EQ(selection(*t), std::make_pair(5, 5));
    EXPECT_EQ(t->m_nCaret, 5);
    t->KeyDown(35, 1, 0);
    EXPECT_EQ(selection(*t), std::make_pair(5, 11));
    t->KeyUp(16, 1, 0);
    t->KeyDown(36, 1, 0);
    EXPECT_EQ(selection(*t), std::make_pair(0, 0));
    EXPECT_EQ(t->m_nCaret, 0);
    t->KeyDown(37, 1, 0);
    EXPECT_EQ(t->m_nCaret, 0);
}

TEST_F(DrawTextTest, MouseFindsCharactersThreeUnitsEarly)
{
    // Cells of 8 from x = 16: a click counts for the next character from 3 units before
    // its boundary.
    auto t = loaded(QStringLiteral("abc"));
    const struct {
        int x, position;
    } cases[] = {{16, 0}, {20, 0}, {21, 1}, {28, 1}, {29, 2}, {37, 3}, {39, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(t->CharPosition(c.x), c.position) << c.x;

    EXPECT_EQ(t->TextMouseDown(0, 30, 40), 1);
    EXPECT_TRUE(t->m_bEditing);
    EXPECT_EQ(t->m_nCaret, 2);
    EXPECT_EQ(selection(*t), std::make_pair(2, 2));
    EXPECT_EQ(t->TextMouseMove(CDrawObj::MouseLeftButton, QPoint(17, 40)), 1);
    EXPECT_EQ(selection(*t), std::make_pair(0, 2));
    EXPECT_EQ(t->TextMouseUp(0, 17, 40), 1);
    // A click outside ends editing and leaves the click to the tool.
    EXPECT_EQ(t->TextMouseDown(0, 100, 40), 0);
    EXPECT_FALSE(t->m_bEditing);
    EXPECT_EQ(t->TextMouseMove(CDrawObj::MouseLeftButton, QPoint(18, 40)), 0);
}

TEST_F(DrawTextTest, DoubleClickSelectsAWord)
{
    // "ab cd": a at 16, b 24, blank 32, c 40, d 48.
    const struct {
        QString text;
        int x;
        int result, start, end;
    } cases[] = {
        {QStringLiteral("ab cd"), 34, 1, 0, 2},   // on the blank: the word to its left
        {QStringLiteral("ab cd"), 42, 1, 3, 5},
        {QStringLiteral("ab cd"), 26, 1, 0, 2},
        {QStringLiteral(" ab"), 17, 0, 0, 0},     // leading blank: nothing
        {QStringLiteral("ab  cd"), 41, 0, 0, 0},  // second of two blanks
    };
    for (const auto& c : cases) {
        auto t = loaded(c.text);
        EXPECT_EQ(t->TextDblClk(0, c.x, 40), c.result) << c.text.toStdString() << " " << c.x;
        if (c.result) {
            EXPECT_EQ(selection(*t), std::make_pair(c.start, c.end)) << c.x;
            EXPECT_EQ(t->m_nCaret, c.end);
            EXPECT_TRUE(t->m_bEditing);
        }
    }
    auto t = loaded(QStringLiteral("ab"));
    EXPECT_EQ(t->TextDblClk(0, 16, 60), 0);
}

TEST_F(DrawTextTest, TextsLandOnTheTextGrid)
{
    view.snap = false;
    view.mode = 2;
    view.text = QSize(7, 15);
    auto t = loaded(QStringLiteral("abc"), QPoint(0, 0));
    t->SetPosition(corners(30, 40, 54, 56));
    EXPECT_EQ(t->m_rcPos, corners(28, 30, 52, 46));
    QPoint p(20, 44);
    t->SnapPointToGrid(p);
    EXPECT_EQ(p, QPoint(14, 30));
    // A text has no handles to grab, but is found through the rubber band, enlarged by 5
    // while selected.
    EXPECT_EQ(t->HitTestPoint(28, 30, true), 0);
    EXPECT_FALSE(t->IntersectsRect(corners(55, 47, 70, 60)));
    view.selected = t.get();
    EXPECT_TRUE(t->IntersectsRect(corners(55, 47, 70, 60)));
    EXPECT_EQ(t->HandleRect(1), corners(23, 25, 28, 30));
    EXPECT_EQ(t->HandleRect(5), corners(52, 46, 57, 51));
}

TEST_F(DrawTextTest, ClipboardCopyCutPaste)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto t = std::make_unique<CDrawText>(corners(0, 0, 0, 0), QStringLiteral("Tank level"));
    t->setView(&view);
    t->CopyText();
    EXPECT_EQ(clipboard->text(), QStringLiteral("Tank level"));
    EXPECT_EQ(clipboard->text().size(), 10);

    t->m_nSelStart = 4;
    t->m_nSelEnd = 10;
    t->m_nCaret = 10;
    t->CutText();
    EXPECT_EQ(clipboard->text(), QStringLiteral(" level"));
    EXPECT_EQ(t->m_strText, QStringLiteral("Tank"));
    EXPECT_EQ(t->m_nCaret, 4);

    t->m_nCaret = 0;
    t->ClearTextSelection();
    t->PasteText();
    EXPECT_EQ(t->m_strText, QStringLiteral(" levelTank"));
    EXPECT_EQ(t->m_nCaret, 0);  // stays before the pasted text
    EXPECT_EQ(t->m_rcPos.right(), 80);

    // Nothing selected: the clipboard keeps what it had; no text offered: nothing pasted.
    t->CopyText();
    EXPECT_EQ(clipboard->text(), QStringLiteral(" level"));
    clipboard->clear();
    t->PasteText();
    EXPECT_EQ(t->m_strText, QStringLiteral(" levelTank"));
}

TEST_F(DrawTextTest, PaintsBackgroundSelectionAndCaret)
{
    QImage image(120, 60, QImage::Format_RGB32);
    auto paint = [&](CDrawText& t) {
        image.fill(Qt::white);
        QPainter painter(&image);
        t.Paint(painter);
    };
    auto t = loaded(QStringLiteral("abcd"), QPoint(10, 10));
    t->SetFillColorIndex(12, false);
    t->SetLineColorIndex(0, false);
    paint(*t);
    EXPECT_EQ(image.pixel(12, 12), qtColor(c_color256[12]).rgb());
    EXPECT_EQ(image.pixel(41, 25), qtColor(c_color256[12]).rgb());
    EXPECT_EQ(image.pixel(41, 26), qRgb(255, 255, 255));  // four cells of 8 x 16
    EXPECT_EQ(image.pixel(42, 25), qRgb(255, 255, 255));

    // The selection shows in exchanged colours, the caret at the end is black.
    t->m_bEditing = true;
    t->m_nSelStart = 1;
    t->m_nSelEnd = 2;
    paint(*t);
    EXPECT_EQ(image.pixel(17, 12), qtColor(c_color256[12]).rgb());
    EXPECT_EQ(image.pixel(18, 12), qtColor(c_color256[0]).rgb());
    EXPECT_EQ(image.pixel(25, 12), qtColor(c_color256[0]).rgb());
    EXPECT_EQ(image.pixel(26, 12), qtColor(c_color256[12]).rgb());
    t->m_nCaret = 4;
    t->ClearTextSelection();
    paint(*t);
    EXPECT_EQ(image.pixel(43, 15), qRgb(0, 0, 0));
    // A transparent background leaves the page as it is.
    t->m_bEditing = false;
    t->SetFillColorIndex(254, false);
    paint(*t);
    EXPECT_EQ(image.pixel(12, 12), qRgb(255, 255, 255));
}

}  // namespace
