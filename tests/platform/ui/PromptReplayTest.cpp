/*
 * Checks that a PromptReplay, while it lives, notes the boxes asked through userPrompts() with
 * their answers, and after replay() answers the same sequence from its notes. ScriptedPrompts lies
 * underneath with queued answers, so the length of its prompts() list tells how many boxes were
 * really shown.
 */
#include "PromptReplay.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

TEST(PromptReplay, TheSameBoxesAskedAgainGetTheirAnswersWithoutBeingShown)
{
    ScriptedPrompts shown;
    shown.answer(Answer::Yes);
    shown.answer(Answer::No);
    // Differs from both noted answers, so the third question below can only have got it from the
    // script.
    shown.answer(Answer::Cancel);
    {
        PromptReplay replay;
        EXPECT_EQ(userPrompts().messageBox(QStringLiteral("Paste"), QStringLiteral("Replace A?"), MessageBox::YesNo),
                  Answer::Yes);
        EXPECT_EQ(userPrompts().question(QStringLiteral("Paste"), QStringLiteral("Replace B?"), false), Answer::No);
        replay.replay();
        EXPECT_EQ(userPrompts().messageBox(QStringLiteral("Paste"), QStringLiteral("Replace A?"), MessageBox::YesNo),
                  Answer::Yes);
        EXPECT_EQ(userPrompts().question(QStringLiteral("Paste"), QStringLiteral("Replace B?"), false), Answer::No);
        EXPECT_EQ(shown.prompts().size(), 2);
        // Beyond what was noted, boxes are shown again.
        EXPECT_EQ(userPrompts().question(QStringLiteral("Paste"), QStringLiteral("Replace C?"), true), Answer::Cancel);
        EXPECT_EQ(shown.prompts().size(), 3);
    }
    // The end of the replay's scope puts the earlier prompts back in place.
    EXPECT_EQ(&userPrompts(), &shown);
}

TEST(PromptReplay, ABoxThatDiffersFromTheNotedOneIsShownAndSoIsEveryLaterOne)
{
    ScriptedPrompts shown;
    // The notes will hold Yes twice. The No answers are left for the second round, so an answer
    // wrongly taken from the notes would show.
    for (const int a : {Answer::Yes, Answer::Yes, Answer::No, Answer::No})
        shown.answer(a);
    PromptReplay replay;
    userPrompts().messageBox(QStringLiteral("Paste"), QStringLiteral("Replace A?"), MessageBox::YesNo);
    userPrompts().messageBox(QStringLiteral("Paste"), QStringLiteral("Replace B?"), MessageBox::YesNo);
    replay.replay();
    EXPECT_EQ(userPrompts().messageBox(QStringLiteral("Paste"), QStringLiteral("Replace Z?"), MessageBox::YesNo),
              Answer::No);
    // Noted, but the order was broken: shown.
    EXPECT_EQ(userPrompts().messageBox(QStringLiteral("Paste"), QStringLiteral("Replace B?"), MessageBox::YesNo),
              Answer::No);
    EXPECT_EQ(shown.prompts().size(), 4);
}

}  // namespace
