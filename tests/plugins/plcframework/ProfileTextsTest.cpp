/*
 * Checks the texts the rule engine reports, both the built-in English ones and those supplied by
 * the program. The first test compares the built-in texts with the language table in the source
 * tree; the second installs a text source, provokes two errors and removes the source again.
 */
#include "ProfileRules.h"
#include "ProfileTestSupport.h"
#include "ProfileTexts.h"

#include <QFile>
#include <gtest/gtest.h>

// The English column of the language table is what the engine says without a language pack.
TEST(ProfileTextsTest, BuiltInTextsMatchTheLanguageTable)
{
    QFile file(QStringLiteral(VISTREL_SOURCE_DIR "/lang/texts/profile.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int checked = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cols = line.split(u'\t');
        ASSERT_EQ(cols.size(), 3) << line.toStdString();
        QString english = cols[1];
        // The table writes a line break as a backslash and an "n", which keeps each text on one
        // line.
        english.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        EXPECT_EQ(builtInProfileText(cols[0].toUInt()), english) << cols[0].toStdString();
        ++checked;
    }
    // Without this check a table holding no entries would pass.
    EXPECT_GT(checked, 0);
}

TEST(ProfileTextsTest, TheProgramsTextsReplaceTheBuiltInOnes)
{
    // An empty string from the source means that it has no text for this id.
    setProfileTextSource([](unsigned id) {
        return id == profiletext::SyntaxError ? QStringLiteral("Syntaxfehler: %s") : QString();
    });
    TempProfiles profiles;
    const QString path = profiles.write("[Values16]\nRead0=%x\n");
    PcAddress pc;
    ProfileRuleState state;
    QString message;
    EvalProfileReadRule("Read0", "", "Values16", path, pc, &message, "GB_", state);
    EXPECT_EQ(message, "Syntaxfehler: Read0=%x");
    // No file has this longer path, so the run fails at its first key.
    EvalProfileReadRule("Read0", "", "Values16", path + "x", pc, &message, "GB_", state);
    EXPECT_EQ(message, "Read0-entry not found");  // a text the program lacks stays English
    // The source outlives this test unless it is reset, and would change the messages other tests
    // expect.
    setProfileTextSource(nullptr);
}
