// The font editor sheet around the pages: opening and saving panel font files, the
// header fields, the close question and the last folder kept in Glyfix.ini.
#include "../GlyphsTestFiles.h"
#include "CGlyfixDlg.h"
#include "CSheetGlyfix.h"
#include "CSheetInfoPage.h"
#include "ControlIds.h"
#include "EditorFixture.h"
#include "GlyphEditorModel.h"
#include "MessageFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives a whole CGlyfixDlg against panel font files in the fixture's folder and compares the
// messages shown, the state of the pages and the bytes on disk. openSheet loads the small.ZZZ that
// SetUp writes, and the info page hands the font on to the editor page's model. Answers to
// questions are queued before the call that raises them and are used up in order. The list of
// shown messages grows through a test, so a later check also counts the earlier messages.
class FontSheet : public FontEditorFixture {
protected:
    void SetUp() override
    {
        FontEditorFixture::SetUp();
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // font file.
        ASSERT_TRUE(smallFont()->WritePanelFont(path("small.ZZZ")));
    }
    // A shown sheet with small.ZZZ open.
    std::unique_ptr<CGlyfixDlg> openSheet()
    {
        auto sheet = std::make_unique<CGlyfixDlg>();
        sheet->show();
        sheet->infoPage()->OpenFile(path("small.ZZZ"));
        QCoreApplication::processEvents();
        return sheet;
    }
    // The id must belong to a line edit of the info page: for another kind of control the cast
    // gives null, and the callers use the result unchecked.
    static QLineEdit* field(CGlyfixDlg& sheet, int id)
    {
        return qobject_cast<QLineEdit*>(GetDlgItem(sheet.infoPage(), id));
    }
    // Toggles one pixel of "A" as a stroke would.
    static void editA(CGlyfixDlg& sheet)
    {
        // Press and release without a move make a stroke of one cell. The release is needed, since
        // a stroke reaches the font only then. "A" is meant because a newly opened font starts at
        // code 65.
        GlyphEditorModel* model = sheet.editorPage()->model();
        model->leftPress(0, 0);
        model->leftRelease();
    }
};

TEST_F(FontSheet, OpeningHandsTheFontToTheEditor)
{
    auto sheet = openSheet();
    EXPECT_EQ(sheet->tabs()->currentWidget(), sheet->editorPage());
    EXPECT_EQ(field(*sheet, CSheetInfoPage::SourceName)->text(), path("small.ZZZ"));
    EXPECT_EQ(field(*sheet, CSheetInfoPage::HeaderComment)->text(), QStringLiteral("Small"));
    EXPECT_EQ(field(*sheet, CSheetInfoPage::LineDistance)->text(), QStringLiteral("16"));
    // The caption holds the bare file name, while the source field above holds the full path.
    EXPECT_EQ(sheet->storedCaption(), formatMessage(loadText(61527), {QStringLiteral("small.ZZZ")}));
    EXPECT_TRUE(GetDlgItem(sheet->editorPage(), CSheetGlyfix::Execute)->isEnabled());
    // Filling the header fields while loading must not count as an edit, or closing an untouched
    // font would ask about saving.
    EXPECT_FALSE(sheet->editorPage()->model()->isModified());
    EXPECT_TRUE(GetDlgItem(sheet->infoPage(), CSheetInfoPage::CreateFromWindowsFont)->isEnabled());
}

// The fonts the program and its demo ship read with the program's own reader, and the
// editor takes each (a copy: the program folder is read-only).
TEST_F(FontSheet, EveryShippedFontReadsAndOpens)
{
    QStringList fonts;
    for (const QString& folder : {QStringLiteral(VISTREL_BIN_DIR "/Fonts"), QStringLiteral(VISTREL_TEST_DATA "/../../demo/fonts")}) {
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.ZZZ"), QStringLiteral("*.zzz")}, QDir::Files))
            fonts.append(QDir(folder).filePath(name));
    }
    // Without this check an empty list would skip the loop and the test would pass having read
    // nothing.
    ASSERT_GE(fonts.size(), 2);
    auto sheet = std::make_unique<CGlyfixDlg>();
    sheet->show();
    for (const QString& shipped : fonts) {
        SCOPED_TRACE(shipped.toStdString());
        CPanelFont font;
        EXPECT_EQ(font.ReadPanelFont(shipped), 1);
        const QString copy = path(QFileInfo(shipped).fileName());
        // QFile::copy does not overwrite, so a copy of the same name from the other folder has to
        // go first.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(shipped, copy));
        // The copy inherits the permissions of its source. A read-only one would be refused with
        // message 9094, as the next test shows.
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner);
        // One sheet takes the fonts in turn, so the count is taken per font to tie a new message
        // to the file that caused it.
        const qsizetype shown = shownMessages().size();
        sheet->infoPage()->OpenFile(copy);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownMessages().size(), shown);
        EXPECT_EQ(field(*sheet, CSheetInfoPage::SourceName)->text(), copy);
        EXPECT_EQ(sheet->tabs()->currentWidget(), sheet->editorPage());
    }
}

TEST_F(FontSheet, FilesThatCannotBeTakenKeepTheOpenFont)
{
    auto sheet = openSheet();
    // Kept to compare identity: a refused file must leave the same font object in place, not an
    // equal one read again.
    CPanelFont* open = sheet->infoPage()->font();

    // Read-only: refused even for root, who could open it for writing.
    ASSERT_TRUE(QFile::copy(path("small.ZZZ"), path("locked.ZZZ")));
    ASSERT_TRUE(QFile::setPermissions(path("locked.ZZZ"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    sheet->infoPage()->OpenFile(path("locked.ZZZ"));
    ASSERT_EQ(shownMessages(), QList<unsigned>{9094});
    EXPECT_TRUE(prompts().prompts().last().text.contains(path("locked.ZZZ")));

    // The name fits but the content is no font, so the refusal comes from reading and has its own
    // message, 9090.
    writeBytes(path("notes.ZZZ"), "no font\r\n");
    sheet->infoPage()->OpenFile(path("notes.ZZZ"));
    EXPECT_EQ(shownMessages(), (QList<unsigned>{9094, 9090}));
    EXPECT_EQ(field(*sheet, CSheetInfoPage::SourceName)->text(), path("small.ZZZ")) << "nothing taken over";

    writeBytes(path("other.txt"), "text\r\n");
    sheet->infoPage()->OpenFile(path("other.txt"));
    // Still the two messages from before: a name without the font extension is taken into the
    // source field silently. The field then names other.txt while both pages keep the font of
    // small.ZZZ.
    EXPECT_EQ(shownMessages().size(), 2);
    EXPECT_EQ(sheet->infoPage()->font(), open);
    EXPECT_EQ(sheet->editorPage()->model()->font(), open);
    EXPECT_EQ(field(*sheet, CSheetInfoPage::SourceName)->text(), path("other.txt"));
}

TEST_F(FontSheet, SaveAsAlwaysWritesAPanelFontFile)
{
    EXPECT_EQ(CSheetInfoPage::PanelFontFileName(QStringLiteral("/x/font")), QStringLiteral("/x/font.ZZZ"));
    EXPECT_EQ(CSheetInfoPage::PanelFontFileName(QStringLiteral("/x/font.txt")), QStringLiteral("/x/font.ZZZ"));
    // The dot belongs to the folder. Cutting at the last dot of the whole path would give /x.ZZZ.
    EXPECT_EQ(CSheetInfoPage::PanelFontFileName(QStringLiteral("/x.d/font")), QStringLiteral("/x.d/font.ZZZ"));

    auto sheet = openSheet();
    editA(*sheet);
    for (const QString& chosen : {path("copy"), path("second.txt")}) {
        // Each round uses two answers in this order: the file name, then the question about the
        // project font.
        prompts().answerText(chosen);
        prompts().answer(Answer::No);  // no project font
        sheet->infoPage()->OnSaveAs();
    }
    EXPECT_TRUE(QFile::exists(path("copy.ZZZ")));
    EXPECT_TRUE(QFile::exists(path("second.ZZZ")));
    EXPECT_FALSE(QFile::exists(path("second.txt")));
    EXPECT_FALSE(sheet->editorPage()->model()->isModified());
    CPanelFont reread;
    ASSERT_TRUE(reread.ReadPanelFont(path("second.ZZZ")));
    // Reading the file back shows that the stroke reached the disk and not just the font in
    // memory.
    EXPECT_EQ(reread.GetPanelFontChar('A').bitmap, sheet->infoPage()->font()->GetPanelFontChar('A').bitmap);
    EXPECT_TRUE(sheet->windowTitle().contains(QStringLiteral("second.ZZZ")));
}

TEST_F(FontSheet, HeaderFieldsRefuseValuesOutsideTheLine)
{
    auto sheet = openSheet();
    CPanelFont* font = sheet->infoPage()->font();
    // setText raises the change signal at once, so the check runs as it does for typed text. The
    // refused 45 is replaced by the old 16.
    field(*sheet, CSheetInfoPage::LineDistance)->setText(QStringLiteral("45"));
    EXPECT_EQ(shownMessages(), QList<unsigned>{9097});
    EXPECT_EQ(field(*sheet, CSheetInfoPage::LineDistance)->text(), QStringLiteral("16"));
    EXPECT_EQ(font->lineDistance(), 16);

    field(*sheet, CSheetInfoPage::SubLength)->setText(QStringLiteral("16"));
    ASSERT_EQ(shownMessages(), (QList<unsigned>{9097, 9096}));
    // The message for the refused 16 has to contain 15, and the field returns to the 3 it had
    // before.
    EXPECT_TRUE(prompts().prompts().last().text.contains(QStringLiteral("15")));
    EXPECT_EQ(field(*sheet, CSheetInfoPage::SubLength)->text(), QStringLiteral("3"));
    // Two refused values and their restored texts leave the font unmodified.
    EXPECT_FALSE(sheet->editorPage()->model()->isModified());

    field(*sheet, CSheetInfoPage::SubLength)->setText(QStringLiteral("2"));
    // Typing 18 passes through 1, so a value that is too small may stand in the field for a while
    // but must not reach the font.
    field(*sheet, CSheetInfoPage::LineDistance)->setText(QStringLiteral("4"));
    EXPECT_EQ(font->lineDistance(), 16) << "too small while typing: no effect";
    field(*sheet, CSheetInfoPage::LineDistance)->setText(QStringLiteral("18"));
    EXPECT_EQ(font->subLength(), 2);
    EXPECT_EQ(font->lineDistance(), 18);
    // The sum is 2 + 16 - 18 = 0. With the first values, 3 and 16, it would be 3 + 16 - 16 = 3, so
    // an offset that was not refreshed fails here.
    EXPECT_EQ(sheet->editorPage()->model()->baseLineOffset(), 2 + 16 - 18);
    EXPECT_TRUE(sheet->editorPage()->model()->isModified());
}

TEST_F(FontSheet, ClosingAModifiedFontAsksFirst)
{
    // The blocks below share this file. The one that saves has to come last, because those before
    // it expect these bytes unchanged.
    const QByteArray saved = readBytes(path("small.ZZZ"));
    {
        auto sheet = openSheet();
        sheet->close();
        EXPECT_FALSE(sheet->isVisible()) << "nothing modified: no question";
        EXPECT_TRUE(prompts().prompts().isEmpty());
    }
    {
        auto sheet = openSheet();
        editA(*sheet);
        prompts().answer(Answer::Cancel);
        sheet->close();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(shownMessages(), QList<unsigned>{61551});
        prompts().answer(Answer::No);
        // accept is a second way out and must ask as close does. No discards the stroke and lets
        // the sheet go.
        sheet->accept();
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(readBytes(path("small.ZZZ")), saved);
    }
    {
        auto sheet = openSheet();
        editA(*sheet);
        // A stray Escape asks as closing does; Cancel on the question keeps the edits.
        prompts().answer(Answer::Cancel);
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
        EXPECT_TRUE(sheet->isVisible());
        // Two questions came from the block before, by close and accept, and Escape adds the
        // third.
        EXPECT_EQ(shownMessages().size(), 3);
        prompts().answer(Answer::No);
        sheet->reject();
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(shownMessages().size(), 4);
        EXPECT_EQ(readBytes(path("small.ZZZ")), saved);
    }
    {
        auto sheet = openSheet();
        editA(*sheet);
        // Both answers are queued up front: Yes to saving, then No to the question that follows
        // the save.
        prompts().answer(Answer::Yes);
        prompts().answer(Answer::No);  // no project font
        sheet->close();
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_NE(readBytes(path("small.ZZZ")), saved);
    }
}

TEST_F(FontSheet, YesWithAFailedSaveKeepsTheSheet)
{
    // Closing after a save that failed would lose the edits.
    auto sheet = openSheet();
    editA(*sheet);
    ASSERT_TRUE(QFile::remove(path("small.ZZZ")));
    ASSERT_TRUE(QDir().mkdir(path("small.ZZZ")));  // the save cannot replace a folder
    // Only one answer is queued, since a failed save must not go on to the project font question.
    prompts().answer(Answer::Yes);
    sheet->close();
    EXPECT_TRUE(sheet->isVisible());
    // The failure text appears as the last prompt, yet the list holds just the id of the close
    // question.
    ASSERT_EQ(shownMessages(), QList<unsigned>{61551});
    EXPECT_EQ(prompts().prompts().last().text, loadText(61528));
}

TEST_F(FontSheet, LastFolderSurvivesARestart)
{
    QDir().mkdir(path("fonts"));
    ASSERT_TRUE(QFile::copy(path("small.ZZZ"), path("fonts/small.ZZZ")));
    {
        // The block destroys this sheet before the next one is built, as a restart would.
        CGlyfixDlg sheet;
        // With no folder stored yet the value is empty.
        EXPECT_EQ(sheet.lastDir(), QString());
        prompts().answerText(path("fonts/small.ZZZ"));
        sheet.infoPage()->OnOpen();
        EXPECT_EQ(sheet.lastDir(), path("fonts") + u'/');
    }
    EXPECT_TRUE(QFile::exists(path("config/vistrel/Glyfix.ini")));
    CGlyfixDlg again;
    EXPECT_EQ(again.lastDir(), path("fonts") + u'/');
    // No answer is queued here. The prompt is recorded all the same, with the start folder as its
    // text.
    again.infoPage()->OnOpen();
    EXPECT_EQ(prompts().prompts().last().text, path("fonts") + u'/') << "the open dialog starts there";
}

}  // namespace
