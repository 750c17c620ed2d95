// The font editor's conversions and its two table pages: Windows bitmap fonts and font
// resource files opened on the information page, fonts created from installed ones, the
// character map and the conversion table page.
#include "../GlyphsTestFiles.h"
#include "CFntFile.h"
#include "CGlyfixDlg.h"
#include "CSheetCharacterMap.h"
#include "CSheetConvertTab.h"
#include "CSheetGlyfix.h"
#include "CSheetInfoPage.h"
#include "CTableCellEdit.h"
#include "CTableNameDlg.h"
#include "CWinFontDlg.h"
#include "CharacterMapLayout.h"
#include "ControlIds.h"
#include "ConvertTables.h"
#include "EditorFixture.h"
#include "EventWait.h"
#include "FontResources.h"
#include "FontRegistry.h"
#include "GlyphEditorModel.h"
#include "GlyphenExports.h"
#include "ModalDialogs.h"
#include "TestFntFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The conversion tables and the modal runner are shared by the whole process, so this fixture
// resets them around each test. Each test also finds a panel font, small.ZZZ, ready in its folder.
class FontConversions : public FontEditorFixture {
protected:
    void SetUp() override
    {
        FontEditorFixture::SetUp();
        ResetConvertTables();
        ASSERT_TRUE(smallFont()->WritePanelFont(path("small.ZZZ")));
    }
    void TearDown() override
    {
        // A runner may hold references to a test's local variables, which are gone by now, so it
        // must not stay installed.
        SetModalRunner(nullptr);
        ResetConvertTables();
        FontEditorFixture::TearDown();
    }
    // Shows the sheet at a fixed size and lets pending events run, so that pages are laid out
    // before a test reads positions from them. The caller owns the sheet.
    std::unique_ptr<CGlyfixDlg> shownSheet()
    {
        auto sheet = std::make_unique<CGlyfixDlg>();
        sheet->resize(680, 560);
        sheet->show();
        QCoreApplication::processEvents();
        return sheet;
    }
    // Looks a control up by its id on the information page. The cast gives null when the control
    // is of another kind, so the id must belong to an edit field.
    static QLineEdit* field(CGlyfixDlg& sheet, int id)
    {
        return qobject_cast<QLineEdit*>(GetDlgItem(sheet.infoPage(), id));
    }
    static QComboBox* fontList(CGlyfixDlg& sheet)
    {
        return qobject_cast<QComboBox*>(GetDlgItem(sheet.infoPage(), CSheetInfoPage::FontList));
    }
    // Describes a font with two equal characters, "A" and "B", whose top row is all ink. The size
    // of the glyph text is the size of the font, so spec("Tiny", 10, 12) must appear as "10x12" in
    // the list.
    static TestFntSpec spec(const QByteArray& face, int width, int height)
    {
        TestFntSpec s;
        s.face = face;
        s.first = 'A';
        TestFntGlyph glyph(std::size_t(height), std::string(std::size_t(width), '.'));
        glyph[0] = std::string(std::size_t(width), '#');
        s.glyphs = {glyph, glyph};
        return s;
    }
};

TEST_F(FontConversions, AVersion3FntGivesOneEntryAndNoFile)
{
    writeBytes(path("tiny.fnt"), makeTestFnt(spec("Tiny", 10, 12)));
    auto sheet = shownSheet();
    sheet->infoPage()->OpenFile(path("tiny.fnt"));
    QCoreApplication::processEvents();
    ASSERT_NE(sheet->infoPage()->font(), nullptr);
    EXPECT_TRUE(prompts().prompts().isEmpty());
    QComboBox* list = fontList(*sheet);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("10x12"));
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(field(*sheet, CSheetInfoPage::FileVersion)->text(), QStringLiteral("3.0"));
    EXPECT_EQ(field(*sheet, CSheetInfoPage::FontCount)->text(), QStringLiteral("1"));
    // The converted font has no panel font file behind it yet, so it counts as modified from the
    // start.
    EXPECT_FALSE(sheet->infoPage()->hasFile());
    EXPECT_TRUE(sheet->editorPage()->model()->isModified());
    // Ten pixels do not fit into one byte, so the character takes two.
    EXPECT_EQ(sheet->infoPage()->font()->GetPanelFontChar('A').horBytes, 2);
    EXPECT_FALSE(sheet->infoPage()->displayFont().isNull()) << "the sample and the map show it";
    EXPECT_FALSE(folderEntries(CPanelFont::GetTempFontFolder()).contains(QStringLiteral("tiny.ZZZ")));

    // Save asks for a name first.
    prompts().answerText(QString());
    // The empty answer stands for a cancelled file dialog, after which nothing more is asked.
    sheet->infoPage()->OnSave();
    ASSERT_EQ(prompts().prompts().size(), 1);
    EXPECT_EQ(prompts().prompts()[0].kind, QStringLiteral("save"));

    TestFntSpec older = spec("Older", 7, 9);
    // The high byte is the main version, so 0x0200 is shown as "2.0".
    older.version = 0x0200;
    writeBytes(path("older.FNT"), makeTestFnt(older));
    sheet->infoPage()->OpenFile(path("older.FNT"));
    // Opening another file replaces the list, so entry 0 is now the new font.
    EXPECT_EQ(list->itemText(0), QStringLiteral("7x9"));
    EXPECT_EQ(field(*sheet, CSheetInfoPage::FileVersion)->text(), QStringLiteral("2.0"));
    EXPECT_EQ(sheet->infoPage()->font()->lineDistance(), 9);
}

TEST_F(FontConversions, AFonListsItsFontsAndConvertsTheSelectedOne)
{
    const QByteArray first = makeTestFnt(spec("First", 6, 8));
    const QByteArray second = makeTestFnt(spec("Second", 14, 10));
    // The file is just "MZ", filler and two fonts, the first at offset 62 and the second 9 bytes
    // behind the first. There is no table that leads to them, so they have to be found by their
    // own contents, at odd offsets too.
    writeBytes(path("pack.FON"), QByteArray("MZ", 2) + QByteArray(60, 'x') + first + QByteArray(9, 'y') + second);
    auto sheet = shownSheet();
    sheet->infoPage()->OpenFile(path("pack.FON"));
    QCoreApplication::processEvents();
    QComboBox* list = fontList(*sheet);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("6x8"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("14x10"));
    EXPECT_EQ(field(*sheet, CSheetInfoPage::FontCount)->text(), QStringLiteral("2"));
    EXPECT_EQ(field(*sheet, CSheetInfoPage::FileVersion)->text(), QStringLiteral("3.0"));
    ASSERT_NE(sheet->infoPage()->font(), nullptr);
    // The first font is converted on opening, without a selection by the user.
    EXPECT_EQ(sheet->infoPage()->font()->lineDistance(), 8);

    list->setCurrentIndex(1);
    // The pointer is fetched after the selection, because choosing another entry converts again
    // and may put a new font object in place.
    CPanelFont* font = sheet->infoPage()->font();
    EXPECT_EQ(font->lineDistance(), 10);
    EXPECT_EQ(font->GetPanelFontChar('A').horPixel * font->GetPanelFontChar('A').horBytes, 14);
    // The editor has to follow the information page; a model left on the former font would edit
    // the wrong one.
    EXPECT_EQ(sheet->editorPage()->model()->font(), font);
    EXPECT_EQ(folderEntries(CPanelFont::GetTempFontFolder()).filter(QStringLiteral("temp."), Qt::CaseInsensitive),
              QStringList()) << "the scratch panel font is gone";

    // Saved as a panel font file, the list goes.
    prompts().answerText(path("second"));
    // No is for the question about the project font, which saving brings up.
    prompts().answer(Answer::No);
    sheet->infoPage()->OnSaveAs();
    // The name was typed without an extension, and ".ZZZ" has been added.
    EXPECT_TRUE(QFile::exists(path("second.ZZZ")));
    // The font now has a file of its own, so the choice among the fonts of the opened file no
    // longer applies.
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(list->isEnabled());
}

TEST_F(FontConversions, FilesWithoutFontsKeepTheOpenFont)
{
    auto sheet = shownSheet();
    sheet->infoPage()->OpenFile(path("small.ZZZ"));
    CPanelFont* open = sheet->infoPage()->font();
    // The file begins like a font resource file but holds no font in its 200 bytes of filler.
    writeBytes(path("empty.fon"), QByteArray("MZ", 2) + QByteArray(200, 'x'));
    sheet->infoPage()->OpenFile(path("empty.fon"));
    EXPECT_EQ(shownMessages(), QList<unsigned>{61552});
    TestFntSpec old = spec("Old", 8, 8);
    QByteArray v1 = makeTestFnt(old);
    // The version is stored low byte first, so 00 01 reads as 0x0100, version 1.0, which is not
    // accepted.
    v1[0] = 0x00;
    v1[1] = 0x01;
    writeBytes(path("old.fnt"), v1);
    sheet->infoPage()->OpenFile(path("old.fnt"));
    // The second refusal has no number in its caption, so the count stays at one and the message
    // is recognised by its text.
    EXPECT_EQ(shownMessages().size(), 1);
    EXPECT_EQ(prompts().prompts().last().text, loadText(61508));
    // Same pointer as before: the open font was not even replaced by an equal one.
    EXPECT_EQ(sheet->infoPage()->font(), open);
    EXPECT_EQ(sheet->editorPage()->model()->font(), open);
}

TEST_F(FontConversions, ATooSmallLineDistanceIsSetBackWhenThePageIsShownAgain)
{
    auto sheet = shownSheet();
    sheet->infoPage()->OpenFile(path("small.ZZZ"));
    QCoreApplication::processEvents();
    sheet->setActivePage(sheet->infoPage());
    // Four is less than the 16 rows of the characters. The field takes the text as typed, and the
    // correction waits until the page is shown again.
    field(*sheet, CSheetInfoPage::LineDistance)->setText(QStringLiteral("4"));
    EXPECT_EQ(field(*sheet, CSheetInfoPage::LineDistance)->text(), QStringLiteral("4"));
    sheet->setActivePage(sheet->editorPage());
    sheet->setActivePage(sheet->infoPage());
    EXPECT_EQ(field(*sheet, CSheetInfoPage::LineDistance)->text(), QStringLiteral("16"));
    EXPECT_EQ(sheet->infoPage()->font()->lineDistance(), 16);
}

TEST_F(FontConversions, YesToTheProjectFontWritesAndRegistersIt)
{
    auto sheet = shownSheet();
    sheet->infoPage()->OpenFile(path("small.ZZZ"));
    prompts().answer(Answer::Yes);
    sheet->infoPage()->OnSave();
    ASSERT_EQ(shownMessages(), QList<unsigned>{61526});
    const QString partner = path("small.fnt");
    // And the "i_" partner a project's font catalogue lists the font by.
    for (const QString& built : {partner, path("i_small.fnt")}) {
        ASSERT_TRUE(QFile::exists(built));
        CFntFile written(nullptr, built);
        // The face name is read from the written file, so this checks that the file can be read as
        // well as that its font is registered.
        EXPECT_TRUE(g_IsFontRegistered(written.GetFaceName()));
        // The font is taken out of the registry before its file goes. Removing the files also lets
        // the second half show that No writes neither of them.
        g_RemoveFontResource(built);
        ASSERT_TRUE(QFile::remove(built));
    }

    prompts().answer(Answer::No);
    sheet->infoPage()->OnSave();
    EXPECT_FALSE(QFile::exists(partner));
    EXPECT_FALSE(QFile::exists(path("i_small.fnt")));
    // Saving the panel font itself does not depend on the answer about the project font.
    EXPECT_FALSE(sheet->editorPage()->model()->isModified());
}

TEST_F(FontConversions, TheFontChoiceChecksHeightAndWidth)
{
    // The width is raised to the nearest multiple of 6, 7 or 8, the pixel counts a byte can hold:
    // 9 becomes 2 * 6 = 12, 7 stays, 13 becomes 2 * 7 = 14 and 17 becomes 3 * 6 = 18.
    EXPECT_EQ(CWinFontDlg::CellWidthOf(9), 12);
    EXPECT_EQ(CWinFontDlg::CellWidthOf(7), 7);
    EXPECT_EQ(CWinFontDlg::CellWidthOf(13), 14);
    EXPECT_EQ(CWinFontDlg::CellWidthOf(17), 18);

    CWinFontDlg dialog;
    auto* faces = qobject_cast<QListWidget*>(GetDlgItem(&dialog, CWinFontDlg::FaceNames));
    auto* height = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CWinFontDlg::Height));
    ASSERT_NE(faces->currentItem(), nullptr);
    EXPECT_EQ(faces->currentItem()->text(), QFontInfo(QFont(QStringLiteral("Arial"))).family()) << "Arial as configured";
    EXPECT_EQ(height->text(), QStringLiteral("16"));
    EXPECT_TRUE(qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CWinFontDlg::Width))->isReadOnly());
    // DejaVu Sans must be installed. Without it value(0) is null and the check of the face name
    // ends the test.
    faces->setCurrentItem(faces->findItems(QStringLiteral("DejaVu Sans"), Qt::MatchExactly).value(0));
    ASSERT_EQ(dialog.faceName(), QStringLiteral("DejaVu Sans"));

    // 41 is one above the greatest height; 40 passes this check further down.
    for (const char* bad : {"5", "41"}) {
        height->setText(QString::fromLatin1(bad));
        dialog.accept();
        EXPECT_EQ(shownMessages().last(), 9088u) << bad;
        // Zero is the result of a dialog that has not been accepted, so the refusal keeps it open.
        EXPECT_EQ(dialog.result(), 0);
    }
    height->setText(QStringLiteral("40"));
    ASSERT_GT(dialog.width(), 40) << "DejaVu Sans has characters wider than 40 pixels at this height";
    dialog.accept();
    // The height of 40 is allowed here, so the message is now the one about the width.
    EXPECT_EQ(shownMessages().last(), 9089u);
    height->setText(QStringLiteral("12"));
    EXPECT_LE(dialog.width(), 40);
    // The cell width always has to split into whole bytes of 6, 7 or 8 pixels.
    EXPECT_EQ(dialog.width() % 6 == 0 || dialog.width() % 7 == 0 || dialog.width() % 8 == 0, true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(FontConversions, ASystemFontBecomesTheOpenFont)
{
    auto sheet = shownSheet();
    sheet->infoPage()->OpenFile(path("small.ZZZ"));
    // The runner plays the user in place of the modal loop: it finds the controls, fills them in
    // and accepts, and its return value is what the caller gets as the dialog's result.
    SetModalRunner([](QDialog& dialog) {
        auto* faces = dialog.findChild<QListWidget*>();
        faces->setCurrentItem(faces->findItems(QStringLiteral("DejaVu Sans"), Qt::MatchExactly).value(0));
        qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CWinFontDlg::Height))->setText(QStringLiteral("14"));
        qobject_cast<QAbstractButton*>(GetDlgItem(&dialog, CWinFontDlg::FixedWidth))->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
    sheet->infoPage()->OnCreateFromWindowsFont();
    QCoreApplication::processEvents();
    CPanelFont* font = sheet->infoPage()->font();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(prompts().prompts().isEmpty());
    EXPECT_EQ(font->lineDistance(), 14);
    const sPanelFontChar a = font->GetPanelFontChar('A');
    EXPECT_EQ(a.verPixel, 14);
    // "A" and "i" differ widely in a proportional font, so equal cell widths show that the fixed
    // width option was applied.
    EXPECT_EQ(a.horPixel * a.horBytes, font->GetPanelFontChar('i').horPixel * font->GetPanelFontChar('i').horBytes)
        << "fixed width";
    EXPECT_FALSE(sheet->infoPage()->hasFile());
    EXPECT_TRUE(sheet->editorPage()->model()->isModified());
    EXPECT_EQ(field(*sheet, CSheetInfoPage::SourceName)->text(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(sheet->storedCaption().contains(QStringLiteral("DejaVu Sans")));
    // The sheet turns to the editor page by itself once the font is made.
    EXPECT_EQ(sheet->tabs()->currentWidget(), sheet->editorPage());
    EXPECT_EQ(folderEntries(CPanelFont::GetTempFontFolder()).filter(QStringLiteral("temp."), Qt::CaseInsensitive),
              QStringList()) << "the scratch panel font is gone";
    EXPECT_GT(sheet->characterMap()->gridLayout().columns, 1);
}

TEST_F(FontConversions, RenderingFailuresKeepTheOpenFont)
{
    auto sheet = shownSheet();
    sheet->infoPage()->OpenFile(path("small.ZZZ"));
    CPanelFont* open = sheet->infoPage()->font();
    // The same path is checked in the message and blocked below. The folder's name must end with a
    // separator, since the file name is simply added to it.
    const QString scratch = CPanelFont::GetTempFontFolder() + QStringLiteral("temp.zzz");
    WindowsFontChoice choice;
    choice.faceName = QStringLiteral("DejaVu Sans");
    choice.height = 40;  // cells of three bytes and more
    sheet->infoPage()->CreateFromFontChoice(choice);
    ASSERT_EQ(shownMessages(), QList<unsigned>{5663});
    EXPECT_TRUE(prompts().prompts().last().text.contains(scratch));

    // A folder that is not empty takes the place of the scratch file, so the file can be neither
    // written nor deleted there.
    ASSERT_TRUE(QDir().mkpath(scratch + QStringLiteral("/inside")));
    // A small height gets past the width check, so that the write is what fails this time.
    choice.height = 12;
    sheet->infoPage()->CreateFromFontChoice(choice);
    // Removed before the checks, so that the blocked path does not disturb later conversions in
    // the same process.
    QDir(scratch).removeRecursively();
    EXPECT_EQ(shownMessages(), (QList<unsigned>{5663, 5664}));
    EXPECT_EQ(sheet->infoPage()->font(), open);
    EXPECT_EQ(sheet->editorPage()->model()->font(), open);
}

TEST_F(FontConversions, TheMapGridFollowsThePitchRules)
{
    struct Case {
        QSize grid;
        QSize cell;
        int pitchX, pitchY, columns, rows;
        bool scrolls;
    };
    const QRect grid(0, 0, 400, 300);
    const Case cases[] = {
        {{400, 300}, {8, 16}, 23, 33, 17, 9, true},   // more than 224 fit: fewer, larger cells, at most 160
        {{400, 300}, {10, 10}, 28, 27, 14, 11, true},  // equal pitches grow by 8 each first
        {{200, 200}, {10, 10}, 22, 22, 9, 9, true},
        {{400, 300}, {30, 40}, 40, 50, 10, 6, true},
        {{304, 266}, {8, 8}, 19, 19, 16, 14, false},   // exactly 224
    };
    // Columns and rows are whole pitches in the grid: 400 / 23 gives 17 and 300 / 33 gives 9, so
    // 153 cells show. The map has 224 codes, 32 to 255, and scrolls when fewer cells fit, while
    // 304 / 19 = 16 by 266 / 19 = 14 holds them all.
    for (const Case& c : cases) {
        const CharacterMapLayout layout = CharacterMapLayout::Compute(QRect(QPoint(0, 0), c.grid), c.cell);
        EXPECT_EQ(layout.pitchX, c.pitchX) << c.cell.width();
        EXPECT_EQ(layout.pitchY, c.pitchY) << c.cell.width();
        EXPECT_EQ(layout.columns, c.columns) << c.cell.width();
        EXPECT_EQ(layout.rows, c.rows) << c.cell.width();
        EXPECT_EQ(layout.needsScrolling(), c.scrolls) << c.cell.width();
    }
    CharacterMapLayout scrolled = CharacterMapLayout::Compute(grid, {30, 40});
    // 224 codes in 10 columns need 23 rows, of which 6 are visible.
    EXPECT_EQ(scrolled.maxScroll(), 23 - 6 + 1);
    scrolled.bringIntoView(255);
    // Code 255 is the 224th, in row 22 counted from 0. With 6 rows visible, row 17 has to be the
    // first for row 22 to be the last.
    EXPECT_EQ(scrolled.firstRow, 17);
    EXPECT_EQ(scrolled.codeAtPoint(scrolled.cellOf(255).center()), 255);
    // The first visible cell is 17 rows of 10 codes after code 32, so 202.
    EXPECT_EQ(scrolled.codeAt(0, 0), 32 + 17 * 10);
    // A cell larger than the grid still gives one column and one row.
    const CharacterMapLayout huge = CharacterMapLayout::Compute(QRect(0, 0, 20, 20), {40, 40});
    EXPECT_EQ(huge.columns * huge.rows, 1);
}

TEST_F(FontConversions, PicksInTheMapReportTheirTrueCode)
{
    auto sheet = shownSheet();
    sheet->infoPage()->OpenFile(path("small.ZZZ"));
    QCoreApplication::processEvents();
    sheet->setActivePage(sheet->characterMap());
    QCoreApplication::processEvents();
    CSheetCharacterMap* map = sheet->characterMap();
    // Small enough that the grid scrolls.
    sheet->resize(420, 300);
    QCoreApplication::processEvents();
    ASSERT_TRUE(map->gridLayout().needsScrolling());
    ASSERT_TRUE(map->scrollBar()->isVisible());
    map->scrollBar()->setValue(3);
    // The scroll bar counts from 1, so its value 3 puts row 2 at the top.
    ASSERT_EQ(map->gridLayout().firstRow, 2);

    const int code = map->gridLayout().codeAt(1, 2);
    QTest::mouseClick(map, Qt::LeftButton, {}, map->gridLayout().cellOf(code).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(map->selectedCode(), code);
    // The map selects by Windows code while the editor works in panel codes, so the pick passes
    // through table B on its way.
    EXPECT_EQ(sheet->editorPage()->model()->currentCode(), int(g_ConvertTableB[std::size_t(code)]));
    EXPECT_EQ(map->codeText()->text(),
              QStringLiteral("ANSI: %1; ASCII: %2").arg(code).arg(g_ConvertTableB[std::size_t(code)]));

    // 255 shows a blank cell (254 beside it shows its outline) and is picked all the same.
    map->scrollBar()->setValue(map->scrollBar()->maximum());
    const QRect last = map->gridLayout().cellOf(255);
    ASSERT_FALSE(last.isEmpty());
    // The zoom box covers part of the map; ink inside it would be counted for the cell below.
    ASSERT_FALSE(last.intersects(map->zoomBox()));
    const QImage image = map->grab().toImage();
    // Counts the dark pixels of a cell, leaving out two pixels at every edge so that the grid
    // lines are not taken for ink.
    const auto inkIn = [&image](const QRect& cell) {
        int ink = 0;
        for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
            for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
                ink += qGray(image.pixel(x, y)) < 100;
        return ink;
    };
    EXPECT_GT(inkIn(map->gridLayout().cellOf(254)), 0);
    // With nothing drawn in the cell, the pick below cannot depend on a visible character.
    EXPECT_EQ(inkIn(last), 0);
    map->pick(last.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(map->selectedCode(), 255);
    EXPECT_EQ(sheet->editorPage()->model()->currentCode(), int(g_ConvertTableB[255]));
}

TEST_F(FontConversions, ConversionCellsKeepTableAInverse)
{
    auto sheet = shownSheet();
    CSheetConvertTab* page = sheet->convertTablePage();
    // A negative index means that the page is not among the tabs yet.
    ASSERT_LT(sheet->tabs()->indexOf(page), 0);
    // The hidden gesture on the editor page while no font is open.
    sheet->setActivePage(sheet->editorPage());
    QTest::mouseClick(sheet->editorPage(), Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseClick(sheet->editorPage(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_GE(sheet->tabs()->indexOf(page), 0);
    sheet->setActivePage(page);
    QCoreApplication::processEvents();

    // The starting pair is checked first, since the rest of the test is built on 0x81 and 155
    // pointing at each other.
    ASSERT_EQ(g_ConvertTableB[0x81], 155);
    ASSERT_EQ(g_ConvertTableA[155], 0x81);
    // The position is shown in decimal, 0x81 as 129, and the value in hexadecimal, 155 as 9Bh.
    EXPECT_EQ(CSheetConvertTab::toolTipText(0x81), QStringLiteral("Position: 129, Value: 9Bh"));
    QTest::mouseClick(page, Qt::LeftButton, {}, page->cellRect(0x81).center());
    ASSERT_NE(page->cellEditor(), nullptr);
    EXPECT_EQ(page->editedIndex(), 0x81);
    QTest::keyClicks(page->cellEditor(), QStringLiteral("200"));
    QTest::keyClick(page->cellEditor(), Qt::Key_Return);
    // Closing the editor takes its value into the tables: table B gets the number at the edited
    // position, and table A gets the position at that number.
    page->closeEditor();
    EXPECT_EQ(g_ConvertTableB[0x81], 200);
    EXPECT_EQ(g_ConvertTableA[200], 0x81);
    // After this both 155 and 200 lead to 0x81 in table A, so an edit can leave table A with the
    // same value twice.
    EXPECT_EQ(g_ConvertTableA[155], 0x81) << "the old number's entry stays";
    // The exported function reads the live table, so the edit takes effect at once.
    EXPECT_EQ(Convert_B(0x81), 200u);

    page->openEditor(0x41);
    QTest::keyClicks(page->cellEditor(), QStringLiteral("300"));
    // The limit is applied while typing: 300 turns into 255, the highest code.
    EXPECT_EQ(page->cellEditor()->text(), QStringLiteral("255"));
    EXPECT_EQ(page->cellEditor()->value(), 255);
    QTest::keyClick(page->cellEditor(), Qt::Key_Escape);
    // Escape brings back the value the editor was opened with, 0x41 or 65, so closing it
    // afterwards changes nothing.
    EXPECT_EQ(page->cellEditor()->text(), QStringLiteral("65"));
    page->closeEditor();
    EXPECT_EQ(g_ConvertTableB[0x41], 0x41);

    // OK with a focused editor only closes the editor.
    sheet->activateWindow();
    // A widget gets the keyboard focus only in an active window, and the next checks depend on the
    // editor having it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    page->openEditor(0x42);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page->cellEditor()->hasFocusFlag());
    // The first OK is used up by closing the editor, and the sheet stays open. Cancel below
    // behaves the same way.
    sheet->accept();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(page->cellEditor(), nullptr);
    page->openEditor(0x42);
    QCoreApplication::processEvents();
    sheet->reject();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(page->cellEditor(), nullptr);

    // An editor that lost the focus is closed by the 100 ms timer.
    page->openEditor(0x43);
    QTest::keyClicks(page->cellEditor(), QStringLiteral("7"));
    sheet->tabs()->setFocus();
    // The timer needs a running event loop, which qWaitFor() provides while it waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->cellEditor() == nullptr; }, EventWaitMs));
    // Closing by the timer stores the value just as closeEditor() does.
    EXPECT_EQ(g_ConvertTableB[0x43], 7);
    EXPECT_EQ(g_ConvertTableA[7], 0x43);

    // Reset on the page gives the identity, where every code maps to itself. ResetConvertTables()
    // in the fixture is different: it brings back the built-in tables.
    page->OnReset();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(g_ConvertTableB[std::size_t(i)], i);
    EXPECT_EQ(Convert_A(0x81), 0x81u);
}

TEST_F(FontConversions, NamedTablesAreSavedLoadedAndTheFirstKept)
{
    auto sheet = shownSheet();
    sheet->addConversionTablePage();
    CSheetConvertTab* page = sheet->convertTablePage();
    // A copy is needed, because the live table is changed before the comparison.
    const ConvertTable initialB = g_ConvertTableB;

    // The first record: the built-in tables.
    QString typed;
    // The name is captured by reference, so setting "typed" before each call decides what the next
    // dialog receives. The cast requires that no other kind of dialog comes up while this runner
    // is installed.
    SetModalRunner([&typed](QDialog& dialog) {
        auto& names = static_cast<CTableNameDlg&>(dialog);
        names.nameEdit()->setText(typed);
        dialog.accept();
        return dialog.result();
    });
    typed = QStringLiteral("Standard");
    page->OnSave();
    // The tables are made different from the saved ones, so that loading "Standard" later has
    // something to bring back.
    page->OnReset();
    EXPECT_EQ(Convert_B(0x81), 0x81u);
    typed = QStringLiteral("Identity");
    page->OnSave();
    ASSERT_EQ(page->tableSet().ListNames(), (QStringList{QStringLiteral("Standard"), QStringLiteral("Identity")}));

    typed = QStringLiteral("Standard");
    page->OnLoad();
    EXPECT_EQ(g_ConvertTableB, initialB);
    // Both directions are checked through the exported functions, since a record holds table A as
    // well as table B.
    EXPECT_EQ(Convert_B(0x81), 155u);
    EXPECT_EQ(Convert_A(155), 0x81u);

    // Saving over the first record is refused in the dialog.
    CTableNameDlg dialog(page->tableSet(), CTableNameDlg::Save, page);
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("Standard"));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    // accept() is called past the disabled button, so the dialog has to refuse the first record
    // itself.
    dialog.accept();
    EXPECT_EQ(shownMessages().last(), 9086u);
    EXPECT_EQ(dialog.result(), 0);
    dialog.names()->setCurrentRow(1);
    // The second record may be replaced, so selecting it enables OK.
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    CTableNameDlg load(page->tableSet(), CTableNameDlg::Load, page);
    // For loading, the name comes from the list and cannot be typed by the user.
    EXPECT_FALSE(load.nameEdit()->isEnabled());
    load.names()->setCurrentRow(1);
    EXPECT_EQ(load.name(), QStringLiteral("Identity"));

    typed = QStringLiteral("Missing");
    // No record has this name, so the load ends with a message.
    page->OnLoad();
    EXPECT_EQ(prompts().prompts().last().text, loadText(65632));
}

}  // namespace
