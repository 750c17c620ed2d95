/*
 * Checks how the texts of one language are removed from a project. DeleteLanguageTexts returns 0
 * when they are gone and -1 when it refuses, is told no or fails. Its last argument decides
 * whether it speaks through prompts or only writes to the output, and an answer has to be queued
 * before the call that asks. Where nothing may change, a dump of the project from before is
 * compared with one from after; where texts are removed, single rows are read back.
 */
#include "LanguageTextFixture.h"

#include "DeleteLanguageTexts.h"

namespace languagetexts_test {
namespace {

using DeleteLanguageTextsTest = LanguageTextFixture;

TEST_F(DeleteLanguageTextsTest, TheCurrentLanguageIsRefusedByBoxOrRedLine)
{
    project->currentLanguage = 3;
    const QString before = project->dump();
    EXPECT_EQ(DeleteLanguageTexts(project.get(), 3, true), -1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.endsWith(QStringLiteral("51891")));
    EXPECT_TRUE(output.lines.isEmpty());

    // Without prompts the refusal goes to the output instead, so the number of prompts stays at
    // the 1 from the first call.
    EXPECT_EQ(DeleteLanguageTexts(project.get(), 3, false), -1);
    EXPECT_EQ(prompts.prompts().size(), 1);
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_EQ(output.lines[0], pack->text(51891));
    EXPECT_EQ(project->dump(), before);
}

TEST_F(DeleteLanguageTextsTest, OutOfRangeUnknownAndNoChangeNothing)
{
    const QString before = project->dump();
    // These numbers are turned down before the question is put, which the empty prompt list shows.
    for (int language : {0, 33, 7})
        EXPECT_EQ(DeleteLanguageTexts(project.get(), language, true), -1) << language;
    EXPECT_TRUE(prompts.prompts().isEmpty());
    prompts.answer(Answer::No);
    EXPECT_EQ(DeleteLanguageTexts(project.get(), 3, true), -1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Francais")));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(pack->text(57861)));
    EXPECT_EQ(project->dump(), before);
}

TEST_F(DeleteLanguageTextsTest, YesEmptiesTheTextsAndDetachesThePageTexts)
{
    prompts.answer(Answer::Yes);
    ASSERT_EQ(DeleteLanguageTexts(project.get(), 3, true), 0);
    for (const auto& [code, id] : {std::pair{'h', 2001}, {'e', 2002}, {'s', 2003}, {'o', 2004}, {'d', 2005}, {'t', 2007}}) {
        const svHEADLINE_TEXT row = project->readText(code, id);
        // The text columns count from 0, so language 3 is Text_02. The other columns of the row
        // must keep their texts.
        EXPECT_EQ(row.Text_02, QString()) << code;
        EXPECT_FALSE(row.Text_00.isEmpty()) << code;
    }
    EXPECT_EQ(project->readText('d', 2005).Text_01, QStringLiteral("Ein"));
    svIDTAB idtab;
    ASSERT_EQ(project->GetRecordsetForType('i')->Read(startPage, &idtab), 0);
    // The page index follows the same numbering, and 0 in ID_02 means no page text for language 3.
    EXPECT_EQ(idtab.ID_02, 0);
    svSTAPAG text;
    EXPECT_EQ(project->GetRecordsetForType(138)->Find(QStringLiteral("[ParentID]"), long(startGroup), &text, false), 1);
    EXPECT_EQ(project->GetRecordsetForType(138)->Find(QStringLiteral("[ParentID]"), long(-startGroup), &text, false), 0);
}

TEST_F(DeleteLanguageTextsTest, WithoutAskingItSaysSoInTheOutputAndRemoves)
{
    ASSERT_EQ(DeleteLanguageTexts(project.get(), 3, false), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines[0].contains(QStringLiteral("Francais")));
    EXPECT_EQ(project->readText('h', 2001).Text_02, QString());
}

TEST_F(DeleteLanguageTextsTest, AnErrorPartWayLeavesEveryTextInPlace)
{
    const QString before = project->dump();
    // The text tables are emptied first; the page index then fails.
    ASSERT_TRUE(project->execute("CREATE TRIGGER injected BEFORE UPDATE ON VIDTAB "
                                 "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    prompts.answer(Answer::Yes);
    EXPECT_EQ(DeleteLanguageTexts(project.get(), 3, true), -1);
    ASSERT_TRUE(project->execute("DROP TRIGGER injected"));
    // Texts emptied before the failure must be back, so the whole removal is undone together and
    // not just the step that failed.
    EXPECT_EQ(project->dump(), before);
    // The project is loaded again once even though the removal failed.
    EXPECT_EQ(project->reloads, 1);
    ASSERT_FALSE(output.lines.isEmpty());
    EXPECT_TRUE(output.lines.back().contains(QStringLiteral("Francais")));
}

}  // namespace
}  // namespace languagetexts_test
