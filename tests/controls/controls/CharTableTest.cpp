// The character table: its layout and scroll arithmetic, picking, the set choice by
// panel family, the clipboard.
#include "CCharSet.h"
#include "CDaoUserRecordset.h"
#include "CPageCharTable.h"
#include "ControlsFixture.h"
#include "TestBitmapFace.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// The area stays the same throughout, so the margin can only follow the cell. A cell of 8 x 16 and
// its turned form 16 x 8 both get 4, a 6 x 8 cell gets 1, and the empty size 0 x 0 is treated like
// a square one.
TEST(CharTableLayoutRules, MarginFollowsTheCellShape)
{
    const struct {
        int width, height, margin;
    } cases[] = {{16, 16, 8}, {8, 16, 4}, {16, 8, 4}, {8, 8, 8}, {6, 8, 1}, {0, 0, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(layoutCharTable(QSize(448, 288), c.width, c.height).margin, c.margin) << c.width << "x" << c.height;
}

TEST(CharTableLayoutRules, GridFillsTheAreaAndCountsItsScrollRange)
{
    // 16 x 16 cells with margin: 24 x 24, 18 columns x 12 rows = 216 < 224.
    CharTableLayout l = layoutCharTable(QSize(448, 288), 16, 16);
    EXPECT_EQ(l.columns, 18);
    EXPECT_EQ(l.rows, 12);
    EXPECT_EQ(l.cellWidth, 24);  // 448 - 18 x 24 = 16, less than one pixel per column
    EXPECT_FALSE(l.allFit);
    EXPECT_EQ(l.scrollMaximum, 2);  // one more row holds the rest, plus 1
    // The table shows the 224 codes 32 to 255; at 216 cells a page they need a second page for the
    // last 8.
    EXPECT_EQ(l.pageCount, 2);
    // Small cells would show far more than 224: they grow until at most 160 show.
    l = layoutCharTable(QSize(448, 288), 8, 8);
    EXPECT_LE(l.columns * l.rows, 224);
    // Allows rounding to leave at most one pixel per column unused.
    EXPECT_GE(l.columns * l.cellWidth, 448 - l.columns);
    // A zero-sized area still gives one cell.
    l = layoutCharTable(QSize(0, 0), 8, 16);
    EXPECT_EQ(l.columns * l.rows, 1);
}

TEST(CharTableLayoutRules, ScrollRequests)
{
    using R = CharTableScrollRequest;
    // 224 codes in 16 columns make 14 rows. Four are visible, so the grid can go 10 rows further,
    // and counting positions from 1 gives the maximum of 11. The 14 rows at 4 a page round up to 4
    // pages.
    CharTableLayout layout;
    layout.columns = 16;
    layout.rows = 4;
    layout.scrollMaximum = 11;  // 1..11: ten rows further
    layout.pageCount = 4;
    const struct {
        const char* what;
        // Position, page and first row are checked apart because they need not move together. A
        // thumb dragged from 3 to 7 takes the position to 7 but the grid only one row on, to 4;
        // Top and Bottom change position and page and leave the first row as it was. A page
        // request at either end moves nothing and asks for a repaint only.
        int position, currentPage;  // before
        R request;
        int thumb;
        int wantPosition, wantPage, wantFirstRow;
        bool moved, repaintOnly;
    } cases[] = {
        {"line down", 1, 1, R::LineDown, 0, 2, 2, 2, true, false},
        {"line down to the maximum moves no row", 10, 3, R::LineDown, 0, 11, 4, 10, false, false},
        {"line down at the maximum", 11, 4, R::LineDown, 0, 11, 4, 11, false, false},
        {"line up", 5, 2, R::LineUp, 0, 4, 1, 4, true, false},
        {"line up to the minimum", 2, 1, R::LineUp, 0, 1, 1, 1, true, false},
        {"line up at the minimum", 1, 1, R::LineUp, 0, 1, 1, 1, false, false},
        {"page down", 1, 1, R::PageDown, 0, 6, 2, 6, true, false},
        {"page down stops below the maximum", 8, 3, R::PageDown, 0, 10, 4, 10, true, false},
        {"page down on the last page at the maximum", 11, 4, R::PageDown, 0, 11, 4, 11, false, true},
        {"page up", 6, 2, R::PageUp, 0, 1, 1, 1, true, false},
        {"page up from page 3", 9, 3, R::PageUp, 0, 3, 2, 3, true, false},
        {"page up on page 1 at the minimum", 1, 1, R::PageUp, 0, 1, 1, 1, false, true},
        {"thumb beyond the first row", 3, 1, R::ThumbTrack, 7, 7, 1, 4, true, false},
        {"thumb before the first row", 3, 1, R::ThumbPosition, 1, 1, 1, 2, true, false},
        {"thumb at maximum - 1", 3, 1, R::ThumbTrack, 10, 10, 4, 4, true, false},
        {"top", 7, 3, R::Top, 0, 1, 1, 7, false, false},
        {"bottom", 3, 1, R::Bottom, 0, 11, 4, 3, false, false},
    };
    for (const auto& c : cases) {
        // A new state for each case, so that no case depends on the one before it.
        CharTableScroll s;
        s.reset(layout);
        // The grid stands where the position puts it.
        for (int i = 1; i < c.position; ++i) {
            ++s.position;
            s.rowDown();
        }
        // The loop above changes position and row but leaves the page to the case, so it is set by
        // hand.
        s.currentPage = c.currentPage;
        applyCharTableScroll(s, c.request, c.thumb);
        EXPECT_EQ(s.position, c.wantPosition) << c.what;
        EXPECT_EQ(s.currentPage, c.wantPage) << c.what;
        EXPECT_EQ(s.firstRow, c.wantFirstRow) << c.what;
        // The two bounds must shift by the same amount: their distance stays the 16 columns of the
        // layout after each request.
        EXPECT_EQ(s.endColumn - s.firstRow + 1, 16) << c.what;
        EXPECT_EQ(s.moved, c.moved) << c.what;
        EXPECT_EQ(s.repaintOnly, c.repaintOnly) << c.what;
    }
}

// Runs each test on an open project whose current language has the same face in all four sets, so
// that a test needing other faces states them itself. The faces are written to the project's
// language table through setFaces(), which needs the document; that is why TearDown() writes them
// back before the base class cleans up.
class CharTableTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        openProject();
        setFaces({QStringLiteral("IBM437"), QStringLiteral("IBM437"), QStringLiteral("IBM437"), QStringLiteral("IBM437")});
        doc->LoadLanguageCharSets(-1);
    }
    void TearDown() override
    {
        setFaces({QStringLiteral("IBM437"), QStringLiteral("IBM437"), QStringLiteral("IBM437"), QStringLiteral("IBM437")});
        ControlsFixture::TearDown();
    }
    // Set 1 is 8 x 8: cells of 16 x 16 with the margin, 16 x 14 of them hold all codes.
    static constexpr QSize ExactFit{256, 224};
    // Faces of the current language's four sets.
    void setFaces(const QStringList& faces)
    {
        // The record is read first so that its other fields are written back as they were. A list
        // of fewer than four faces leaves the remaining ones empty, since value() gives an empty
        // string beyond the end.
        CDaoUserRecordset* set = doc->recordset(TabLnguDef);
        svLNGUDEFTAB def;
        ASSERT_EQ(set->Read(doc->currentLanguage(), &def), 0);
        def.Font1 = faces.value(0);
        def.Font2 = faces.value(1);
        def.Font3 = faces.value(2);
        def.Font4 = faces.value(3);
        ASSERT_EQ(set->Write(doc->currentLanguage(), &def), 0);
    }
    void useModel(const char* library, const char* model)
    {
        // The devices are bound before the search. If the model is not found, the ASSERT ends only
        // this helper and the previous device stays current.
        doc->deviceList().BindAll();
        CDeviceDll* device = doc->deviceList().FindDevice(QString::fromLatin1(library), QString::fromLatin1(model));
        ASSERT_NE(device, nullptr);
        doc->setCurrentDevice(device);
    }
    static QStringList comboTexts(const QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }
    TestBitmapFaceScope face;
};

TEST_F(CharTableTest, SetComboFollowsThePanelFamily)
{
    const QString none = g_strNoneElement;
    // Set 3 is given the "none" text, so the widest panel family can show that such a set is left
    // out of the combo box and not listed as an empty entry.
    setFaces({QStringLiteral("IBM437"), QStringLiteral("Two"), none, QStringLiteral("Four")});
    const struct {
        const char* library;
        const char* model;
        QStringList faces;
    } cases[] = {
        {"dev___text.so", "QP-21", {QStringLiteral("IBM437")}},
        {"dev___graphic.so", "QP-51", {QStringLiteral("IBM437"), QStringLiteral("Two")}},
        {"dev___visu.so", "QP-60", {QStringLiteral("IBM437"), QStringLiteral("Two"), QStringLiteral("Four")}},
    };
    for (const auto& c : cases) {
        useModel(c.library, c.model);
        CPageCharTable table(doc.get());
        EXPECT_EQ(table.OnInitDialog(), 0);
        EXPECT_EQ(comboTexts(table.setCombo()), c.faces) << c.model;
        EXPECT_EQ(table.setCombo()->currentIndex(), 0);
    }
    // The set chosen in the combo box is shown.
    CPageCharTable table(doc.get());
    table.OnInitDialog();
    // The device is still the last one of the loop, which lists sets 1, 2 and 4. Entry 2 is
    // therefore "Four", the fourth set, and m_nCharSet, counted from 0, becomes 3: the entry
    // number is not the set number.
    table.setCombo()->setCurrentIndex(2);
    table.OnSelChangeCharSet();
    EXPECT_EQ(table.m_nCharSet, 3);
    EXPECT_EQ(table.charSet(), doc->charSet(3));
}

TEST_F(CharTableTest, WithoutDeviceTheInitialisationStops)
{
    doc->setCurrentDevice(nullptr);
    CPageCharTable table(doc.get());
    table.m_bLockCharSet = 1;
    EXPECT_EQ(table.OnInitDialog(), -1);
    EXPECT_EQ(table.setCombo()->count(), 0);
    EXPECT_TRUE(table.setCombo()->isEnabled());  // the lock is not reached
}

TEST_F(CharTableTest, ScrollBarOnlyWhenNotAllCodesFit)
{
    // The dialogs are never shown, so isVisible() would be false in both cases; isHidden() tells
    // whether the scroll bar itself was hidden.
    CPageCharTable small(doc.get());
    small.OnInitDialog();
    EXPECT_FALSE(small.layout().allFit);
    EXPECT_FALSE(small.scrollBar()->isHidden());
    CPageCharTable large(doc.get());
    large.setGridAreaSize(ExactFit);
    large.OnInitDialog();
    EXPECT_TRUE(large.layout().allFit);
    EXPECT_TRUE(large.scrollBar()->isHidden());
}

TEST_F(CharTableTest, PresetCodeIsLocatedAndClicksPick)
{
    doc->setCurrentFont(2);  // 16 x 16: 216 cells shown
    CPageCharTable table(doc.get());
    // Set before OnInitDialog(), which scrolls to it. Unscrolled, 216 cells show codes 32 to 247;
    // one row of 18 down they show 50 to 265, which brings 250 into view at index 200.
    table.m_nCharCode = 250;
    table.OnInitDialog();
    EXPECT_EQ(table.charSet(), doc->charSet(2));
    ASSERT_EQ(table.charSet()->cellWidth(), 16) << table.charSet()->description().toStdString();
    ASSERT_EQ(table.layout().columns, 18);
    EXPECT_EQ(table.scrollState().firstRow, 2);  // one row down to show 250
    const int columns = table.layout().columns;
    int at = -1;
    for (int i = 0; i < columns * table.layout().rows; ++i)
        if (table.codeAt(i) == 250)
            at = i;
    ASSERT_GE(at, 0);
    EXPECT_EQ(table.selectionBox(), charTableCell(table.gridArea(), table.layout(), at).adjusted(-5, -5, 5, 5));

    // Code 255 is blank but can be picked; a cell beyond 255 gives 32.
    const int last = columns * table.layout().rows - 1;
    // Codes follow each other without gaps, so the distance from the first code shown is the cell
    // index: 255 - 50 = 205. The last cell, 215, would hold 265.
    const int at255 = 255 - table.codeAt(0);
    table.clickAt(charTableCell(table.gridArea(), table.layout(), at255).center());
    EXPECT_EQ(table.m_nCharCode, 255);
    ASSERT_GT(table.codeAt(last), 255);
    table.clickAt(charTableCell(table.gridArea(), table.layout(), last).center());
    EXPECT_EQ(table.m_nCharCode, 32);
    table.clickAt(QPoint(-4, -4));  // outside: kept
    EXPECT_EQ(table.m_nCharCode, 32);

    // Scrolling keeps the selection box and takes the code under it.
    table.clickAt(charTableCell(table.gridArea(), table.layout(), 0).topLeft() + QPoint(2, 2));
    EXPECT_EQ(table.m_nCharCode, table.codeAt(0));
    const int before = table.m_nCharCode;
    table.scrollRequest(CharTableScrollRequest::LineUp);
    // One row up puts 32 into the first cell, so the code picked drops from 50 by the 18 columns.
    EXPECT_EQ(table.m_nCharCode, before - columns);
}

TEST_F(CharTableTest, Code255IsDrawnBlank)
{
    CPageCharTable table(doc.get());
    // With all codes on one page, the cell index is the code less 32: 33 for 'A' and 223, the last
    // cell, for 255.
    table.setGridAreaSize(ExactFit);
    table.OnInitDialog();
    ASSERT_TRUE(table.layout().allFit);
    QImage image(table.gridArea().size(), QImage::Format_RGB32);
    table.findChild<QWidget*>(QStringLiteral("ctl1805"))->render(&image);
    auto inked = [&](int code) {
        // Looks two pixels inside the cell's edges, so that lines drawn along them do not count as
        // ink.
        const QRect cell = charTableCell(table.gridArea(), table.layout(), code - 32).adjusted(2, 2, -2, -2);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    // Shows that the grid was drawn at all; without it an empty picture would pass the two checks
    // below.
    EXPECT_TRUE(inked('A'));
    EXPECT_FALSE(inked(255));
    EXPECT_FALSE(inked(32));
}

TEST_F(CharTableTest, OkCopiesTheTextOrTheSelectedCharacter)
{
    CPageCharTable table(doc.get());
    table.m_bCopyOnOk = 1;
    table.m_nCharCode = 'Q';
    table.OnInitDialog();
    // Emptied first, so that the "Q" can only come from accept().
    QApplication::clipboard()->clear();
    table.accept();
    EXPECT_EQ(table.result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Q"));

    // Once characters have been appended, the collected text is copied and not just the last one
    // picked. The clipboard still holds the "Q" of the first dialog, so an accept() that copied
    // nothing would fail here.
    CPageCharTable collect(doc.get());
    collect.m_bCopyOnOk = 1;
    collect.OnInitDialog();
    collect.m_nCharCode = 'A';
    collect.OnAppend();
    collect.m_nCharCode = 0xE4;  // ä in the language's code page
    collect.OnAppend();
    collect.accept();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A\u00E4"));
}

TEST_F(CharTableTest, EmbeddedShowsTheGridOnly)
{
    CPageCharTable table(doc.get());
    // Set before OnInitDialog(), which hides the controls around the grid and must keep the preset
    // code.
    table.m_bEmbedded = 1;
    table.m_nCharCode = 60;
    table.OnInitDialog();
    EXPECT_TRUE(table.setCombo()->isHidden());
    EXPECT_TRUE(table.textField()->isHidden());
    EXPECT_FALSE(table.findChild<QWidget*>(QStringLiteral("ctl1805"))->isHidden());
    EXPECT_EQ(table.m_nCharCode, 60);
}

}  // namespace
