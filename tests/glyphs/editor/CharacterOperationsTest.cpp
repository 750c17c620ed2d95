// The operations of the character editor's list on fonts made in code.
#include "../GlyphsTestFiles.h"
#include "CGlyfixDlg.h"
#include "CSheetGlyfix.h"
#include "CharacterOperations.h"
#include "EditorFixture.h"
#include "GlyphEditorModel.h"

#include <QComboBox>

namespace {

namespace Op = CharacterOperation;

// The dialogs' answers, set by each test.
struct ScriptedOperationInputs : CharacterOperationInputs {
    // An end of 0 stands for the start code alone: with these values one source character, 65,
    // goes to the one target 32.
    int targetStart = 32, targetEnd = 0, sourceStart = 65, sourceEnd = 0;
    int rangeStart = 128, rangeEnd = 255;
    int code = 65;
    QString importFile;

    // Each question returns true, as if the user had pressed OK, so the tests do not go through a
    // cancelled dialog.
    bool askCopyCodes(int, int* ts, int* te, int* ss, int* se) override
    {
        *ts = targetStart, *te = targetEnd, *ss = sourceStart, *se = sourceEnd;
        return true;
    }
    bool askCodeRange(int* start, int* end) override
    {
        *start = rangeStart, *end = rangeEnd;
        return true;
    }
    bool askCode(int* c) override
    {
        *c = code;
        return true;
    }
    QString askImportFile() override { return importFile; }
};

class CharacterOperations : public FontEditorFixture {
protected:
    // The base class goes first, since it prepares the settings folder, the texts and the prompts.
    // The line distance of 20 is the starting point that later checks compare with, such as 40
    // after doubling.
    void SetUp() override
    {
        FontEditorFixture::SetUp();
        font.setLineDistance(20);
        model.setFont(&font);
    }
    // Runs an operation on a code, answering its question with yes.
    bool run(int operation, int code = 65)
    {
        model.selectCode(code);
        // The answer is queued before the operation runs, because the question comes up inside the
        // call. Operations that ask nothing leave it unused.
        prompts().answer(Answer::Yes);
        return RunCharacterOperation(model, operation, inputs, nullptr);
    }
    static QStringList block(int rows, const QString& row) { return QStringList(rows, row); }

    // The model keeps working on this font by address, so the font is declared first and outlives
    // the model when the fixture is destroyed.
    CPanelFont font;
    GlyphEditorModel model;
    ScriptedOperationInputs inputs;
};

TEST_F(CharacterOperations, DoublingTheHeightStopsAtTwentyRows)
{
    // Code 65 gets 20 rows, the tallest that can be doubled, and code 66 gets 21, one too many.
    QStringList rows = block(20, QStringLiteral("......"));
    rows[0] = QStringLiteral("#....#");
    setChar(font, 65, rows);
    rows[0] = QStringLiteral("##....");
    setChar(font, 66, rows + QStringList{QStringLiteral("......")});

    EXPECT_TRUE(run(Op::DoubleHeight, 65));
    EXPECT_EQ(font.GetPanelFontChar(65).verPixel, 40);
    // Each row is written twice: old row 0 fills rows 0 and 1, and row 2 is the first copy of old
    // row 1.
    EXPECT_EQ(rowsOf(font, 65).mid(0, 3), (QStringList{"#....#", "#....#", "......"}));
    EXPECT_EQ(font.lineDistance(), 40);
    EXPECT_TRUE(shownMessages().isEmpty());

    const QByteArray before = font.GetPanelFontChar(66).bitmap;
    // A character that is too tall is refused with a message, and its bitmap and height stay as
    // they were.
    run(Op::DoubleHeight, 66);
    EXPECT_EQ(shownMessages(), QList<unsigned>{61534});
    EXPECT_EQ(font.GetPanelFontChar(66).bitmap, before);
    EXPECT_EQ(font.GetPanelFontChar(66).verPixel, 21);
}

TEST_F(CharacterOperations, HalvingTheWidthKeepsEveryOtherColumn)
{
    // Three bytes of 6 pixels make 18 columns. Halving keeps columns 0, 2, 4 and so on, and 3 / 2
    // leaves one byte, so the 6 columns taken from 0 to 10 give "###.##" and the rest is dropped.
    setChar(font, 65, block(8, QStringLiteral("#.#.#...#.#.#.#.#.")), 6, 3);
    setChar(font, 66, block(8, QStringLiteral("##....")), 6, 1);

    // A character one byte wide has no half, so it is refused with a message.
    run(Op::HalveWidth, 66);
    EXPECT_EQ(shownMessages(), QList<unsigned>{61538});
    EXPECT_EQ(font.GetPanelFontChar(66).horBytes, 1);

    // shownMessages() collects everything since the last clear, so the refusal above has to go
    // before the next check for no messages.
    prompts().clear();
    EXPECT_TRUE(run(Op::HalveWidth, 65));
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(font.GetPanelFontChar(65).horBytes, 1);
    EXPECT_EQ(rowsOf(font, 65), block(8, QStringLiteral("###.##")));
}

TEST_F(CharacterOperations, DoublingAllDoublesWhatItCanAndReportsTheRest)
{
    // Heights 8 and 10 can be doubled to 16 and 20, while 21 is over the limit and must stay
    // without stopping the run before code 35.
    setChar(font, 33, block(8, QStringLiteral("#.....")));
    setChar(font, 34, block(21, QStringLiteral(".#....")));
    setChar(font, 35, block(10, QStringLiteral("..#...")));
    run(Op::DoubleHeightAll, 35);
    EXPECT_EQ(prompts().prompts().first().kind, QStringLiteral("message")) << "asked first";
    // The question comes first and the report on characters left alone comes last, as a single
    // message.
    EXPECT_EQ(shownMessages(), (QList<unsigned>{61536, 61535}));
    EXPECT_EQ(font.GetPanelFontChar(33).verPixel, 16);
    EXPECT_EQ(font.GetPanelFontChar(34).verPixel, 21);
    EXPECT_EQ(font.GetPanelFontChar(35).verPixel, 20);
    EXPECT_EQ(model.currentCode(), 35) << "back on the current character";
    // The grid shows code 35 at its new height, so the model has been loaded again after the font
    // changed.
    EXPECT_EQ(model.grid().height(), 20);
}

TEST_F(CharacterOperations, NoToTheQuestionChangesNothing)
{
    setChar(font, 33, block(8, QStringLiteral("#.....")));
    model.selectCode(33);
    prompts().answer(Answer::No);
    // The false result tells the caller that the operation did not run.
    EXPECT_FALSE(RunCharacterOperation(model, Op::DoubleWidthAll, inputs));
    EXPECT_EQ(font.GetPanelFontChar(33).horBytes, 1);
    EXPECT_FALSE(model.isModified());
}

TEST_F(CharacterOperations, CopyFromOneCodeOrARange)
{
    // The bar in each character grows from one '#' at code 65 to six at code 70 and stays six
    // after that. From there on the pictures are equal, so the comment, the letter itself, tells
    // the characters apart.
    for (int code = 65; code <= 90; ++code)
        setChar(font, code, block(8, QString(code - 64 < 6 ? code - 64 : 6, u'#').leftJustified(6, u'.')), 6, 1,
                QString(QChar(code)));

    // One source and a range of targets: every code from 97 to 122 receives character 65.
    inputs.targetStart = 97, inputs.targetEnd = 122, inputs.sourceStart = 65, inputs.sourceEnd = 0;
    EXPECT_TRUE(run(Op::Copy, 70));
    for (int code = 97; code <= 122; ++code) {
        EXPECT_EQ(font.GetPanelFontChar(code).bitmap, font.GetPanelFontChar(65).bitmap) << code;
        EXPECT_EQ(font.GetPanelFontChar(code).commentText(), QStringLiteral("A"));
    }
    EXPECT_EQ(font.GetPanelFontChar(123).bitmap, QByteArray());
    EXPECT_EQ(model.currentCode(), 97) << "the first target becomes current";

    // With no target end, the target range takes its length from the source: 65 to 90 lands on 97
    // to 122, each code 32 higher.
    inputs.targetStart = 97, inputs.targetEnd = 0, inputs.sourceStart = 65, inputs.sourceEnd = 90;
    EXPECT_TRUE(run(Op::Copy));
    for (int code = 65; code <= 90; ++code)
        EXPECT_EQ(font.GetPanelFontChar(code + 32).commentText(), QString(QChar(code)));

    // Overlapping ranges copy the characters as they were; nothing lands above 255.
    inputs.targetStart = 67, inputs.sourceStart = 65, inputs.sourceEnd = 70;
    run(Op::Copy);
    // Sources 65 to 70 go to 67 to 72. Copied one by one in place, 70 would already hold the
    // character of 68 by the time 72 is filled, and "F" would be lost.
    EXPECT_EQ(font.GetPanelFontChar(72).commentText(), QStringLiteral("F"));
    inputs.targetStart = 250, inputs.sourceStart = 65, inputs.sourceEnd = 90;
    run(Op::Copy);
    // Target 255 is five after 250 and so takes source 70, which holds "D" since the overlapping
    // copy above moved 68 there. Sources after 70 have no target left.
    EXPECT_EQ(font.GetPanelFontChar(255).commentText(), QStringLiteral("D"));
}

TEST_F(CharacterOperations, ImportOneCodeOrRefuseAFileThatIsNoPanelFont)
{
    CPanelFont other;
    other.setLineDistance(24);
    setChar(other, 200, block(24, QStringLiteral("#.#.#.")), 6, 1, QStringLiteral("imported"));
    setChar(other, 201, block(8, QStringLiteral("#.....")));
    ASSERT_TRUE(other.WritePanelFont(path("other.ZZZ")));

    inputs.importFile = path("other.ZZZ");
    // Code 201 exists in the file too, so importing it by mistake would show.
    inputs.rangeStart = 200, inputs.rangeEnd = 0;
    EXPECT_TRUE(run(Op::Import));
    EXPECT_EQ(font.GetPanelFontChar(200).commentText(), QStringLiteral("imported"));
    EXPECT_EQ(font.GetPanelFontChar(200).verPixel, 24);
    EXPECT_TRUE(font.GetPanelFontChar(201).bitmap.isEmpty()) << "a single code imports that code alone";
    // The line distance grows from 20 to 24 to hold the taller character.
    EXPECT_EQ(font.lineDistance(), 24);

    writeBytes(path("notes.ZZZ"), "just some notes\r\n");
    inputs.importFile = path("notes.ZZZ");
    inputs.rangeStart = 128, inputs.rangeEnd = 255;
    // The import above has marked the model as modified; clearing this lets the last check speak
    // for the refused file alone.
    model.setModified(false);
    prompts().clear();
    EXPECT_FALSE(run(Op::Import));
    // The question is asked before the file is read, so the refusal follows the Yes. Characters
    // 128 to 255 stay as they are, including the one imported earlier.
    ASSERT_EQ(shownMessages(), (QList<unsigned>{61536, 9090}));
    EXPECT_TRUE(prompts().prompts().last().text.contains(QStringLiteral("notes.ZZZ")));
    EXPECT_EQ(font.GetPanelFontChar(200).commentText(), QStringLiteral("imported"));
    EXPECT_FALSE(model.isModified());
}

TEST_F(CharacterOperations, UnderlineRowComesFromTheEmptyRowsOfA)
{
    // "A" has three empty rows at its bottom: the underline goes into row 10 + 1 - 3.
    QStringList a = block(10, QStringLiteral("......"));
    // Ink in rows 0 and 6 leaves rows 7, 8 and 9 empty, which puts the line into row 8 and leaves
    // row 7 free.
    a[0] = QStringLiteral("..##..");
    a[6] = QStringLiteral("#....#");
    setChar(font, 'A', a);
    setChar(font, 'B', block(8, QStringLiteral("......")));
    setChar(font, 'C', block(6, QStringLiteral("......")));
    EXPECT_TRUE(run(Op::UnderlineAll));
    EXPECT_EQ(rowsOf(font, 'A')[8], QStringLiteral("######"));
    EXPECT_EQ(rowsOf(font, 'A')[7], QStringLiteral("......"));
    EXPECT_EQ(rowsOf(font, 'B')[7], QStringLiteral("......"));
    // Row 8 lies just below the 8 rows of "B", so the line is dropped and the character does not
    // grow.
    EXPECT_EQ(rowsOf(font, 'B').size(), 8);
    EXPECT_TRUE(font.underline());
    EXPECT_EQ(rowsOf(font, 'C'), block(6, QStringLiteral("......"))) << "a row below the character is not stored";

    // With at most one empty row the line is the last row of "A".
    a[9] = QStringLiteral("#.....");
    // Writing "A" again removes the underline of the first run, which would otherwise count as
    // ink.
    setChar(font, 'A', a);
    run(Op::StrikeThroughAll);
    EXPECT_EQ(rowsOf(font, 'A')[5], QStringLiteral("######"));
    EXPECT_TRUE(font.strikeOut());
    // With ink in row 9 no row is empty and 10 + 1 - 0 would point outside the character, so the
    // last row, 9, is taken.
    run(Op::UnderlineAll);
    EXPECT_EQ(rowsOf(font, 'A')[9], QStringLiteral("######"));
}

TEST_F(CharacterOperations, NumbersNoEditorWritesNeitherCrashNorSpill)
{
    // A file accepts any integers: every operation on such characters stays in the grid.
    const struct {
        // Products such as 2147483647 * 2 do not fit an int, and -6 * -1 looks like a normal width
        // of 6 beside a huge height. Negative and zero sizes are covered too.
        int horPixel, horBytes, verPixel;
    } odd[] = {{2147483647, 2, 8}, {8, 2147483647, 8}, {6, 1, -4}, {-6, -1, 2147483647}, {0, 0, 0}};
    // The loop relies on the operations being numbered without a gap between these two.
    for (int operation = Op::DoubleHeight; operation <= Op::StrikeThroughAll; ++operation) {
        for (const auto& n : odd) {
            // The metrics are set again for each run, since the operation before may have changed
            // them.
            font.SetPanelFontMetrics(65, QString(), n.horPixel, n.horBytes, n.verPixel, {});
            font.SetPanelFontBitmap(65, "FF,01");
            run(operation, 65);
            EXPECT_LE(model.grid().width(), GlyphGrid::Size);
            EXPECT_LE(model.grid().height(), GlyphGrid::Size);
        }
    }
}

TEST_F(CharacterOperations, GoToSelectsACodeWithoutQuestionOrChange)
{
    inputs.code = 200;
    model.selectCode(65);
    EXPECT_TRUE(RunCharacterOperation(model, Op::GoTo, inputs));
    EXPECT_EQ(model.currentCode(), 200);
    inputs.code = 20;
    RunCharacterOperation(model, Op::GoTo, inputs);
    // Code 20 is refused without a message and the selection stays at 200.
    EXPECT_EQ(model.currentCode(), 200);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(prompts().prompts().isEmpty());
}

TEST_F(CharacterOperations, SelectedOperationFollowsTheTextsPlaceInTheTable)
{
    CGlyfixDlg sheet;
    QComboBox* list = sheet.editorPage()->operationList();
    // Sorting moves the entries, so an item's index no longer gives its operation and
    // selectedOperation() has to go by the text.
    list->model()->sort(0);
    const int copyItem = list->findText(loadText(61553));
    ASSERT_NE(copyItem, 15);
    list->setCurrentIndex(copyItem);
    EXPECT_EQ(sheet.editorPage()->selectedOperation(), Op::Copy);
    list->setCurrentIndex(list->findText(loadText(9158)));
    EXPECT_EQ(sheet.editorPage()->selectedOperation(), Op::DoubleWidthAll);
}

}  // namespace
