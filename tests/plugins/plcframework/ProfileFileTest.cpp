/*
 * Checks how ProfileFile looks up sections, keys and numbers, and how long a parsed file stays
 * valid. Both tests write a profile through TempProfiles and read it back through ProfileFile
 * objects. The second test edits the file behind a living reader to separate that reader's view
 * from the one a new reader gets.
 */
#include "ProfileFile.h"
#include "ProfileTestSupport.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

TEST(ProfileFileTest, ReadsWithTheWindowsRules)
{
    TempProfiles profiles;
    const QString longValue(300, u'x');
    // The section appears twice, differing only in case. The first one answers, so "shadowed" must
    // not show up in the value of Read0 or add to the key list.
    const ProfileFile profile(profiles.write(QStringLiteral("[Values16]\nRead0 = <DB>1,Err \nNum=42abc\nNeg=-7\n"
                                                            "Empty=\nLong=%1\n[values16]\nRead0=shadowed\n")
                                                 .arg(longValue)));
    EXPECT_TRUE(profile.exists());
    EXPECT_EQ(profile.getString("VALUES16", "read0"), "<DB>1,Err");
    EXPECT_EQ(profile.getString("Values16", "Long").size(), 254);
    // The size argument includes room for a terminator, as in the Windows call, so 81 returns at
    // most 80 characters.
    EXPECT_EQ(profile.getString("Values16", "Long", {}, 81).size(), 80);
    EXPECT_EQ(profile.getString("Values16", "Empty", "dflt"), "dflt");
    EXPECT_EQ(profile.getString("Values16", "Empty"), "");
    EXPECT_EQ(profile.getString("Values16", "None", "dflt"), "dflt");
    EXPECT_EQ(profile.getString("Other", "Read0", "dflt"), "dflt");
    EXPECT_EQ(profile.getInt("Values16", "Num", 5), 42);
    EXPECT_EQ(profile.getInt("Values16", "Neg", 5), -7);
    // Text without leading digits yields the default, whereas "42abc" above yields its leading 42.
    EXPECT_EQ(profile.getInt("Values16", "Read0", 5), 5);
    EXPECT_EQ(profile.getInt("Values16", "None", 5), 5);
    EXPECT_EQ(profile.sectionKeys("values16"), (QStringList{"Read0", "Num", "Neg", "Empty", "Long"}));
    EXPECT_TRUE(profile.sectionKeys("Missing").isEmpty());

    const ProfileFile unicode(profiles.write(QStringLiteral("[D__Grün]\nÄnderung=ja\n")));
    // Case folding has to cover umlauts as well as ASCII letters.
    EXPECT_EQ(unicode.getString(QStringLiteral("d__GRÜN"), QStringLiteral("äNDERUNG")), "ja");

    const ProfileFile missing(profiles.folder() + QStringLiteral("/none.Prf"));
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.getString("Values16", "Read0", "dflt"), "dflt");
}

TEST(ProfileFileTest, AReaderMadeLaterSeesAnEditedFile)
{
    TempProfiles profiles;
    const QString path = profiles.write(QStringLiteral("[Values16]\nWrite0=<A>,0\n"));
    const ProfileFile before(path);
    EXPECT_EQ(before.getString("Values16", "Write0"), "<A>,0");

    // Same size, new modification time: the cache must not answer for the old text.
    QFile file(path);
    // The file is rewritten directly, because TempProfiles::write would clear the cache and hide a
    // stale answer.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    file.write("[Values16]\r\nWrite0=<B>,0\r\n");
    file.flush();
    // Moving the time five seconds ahead makes the change visible even where file times are
    // coarse.
    file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    file.close();

    EXPECT_EQ(before.getString("Values16", "Write0"), "<A>,0");  // one reader, one view
    EXPECT_EQ(ProfileFile(path).getString("Values16", "Write0"), "<B>,0");
}
