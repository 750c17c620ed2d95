/*
 * Checks how the protocol list becomes the set of profiles offered to the user.
 * ReadProtocolEntries parses the numbered sections of the list file, IsProfileValid judges the
 * profile behind one entry, and ReadProfileList combines both and leaves out types that are
 * already taken. The path helpers are checked for tags that would lead out of the program folder.
 */
#include "ProfilePaths.h"
#include "ProfileTestSupport.h"
#include "ProtocolList.h"

#include <gtest/gtest.h>

namespace {

// Reduces entries to their tags, so that one comparison covers both which entries were kept and
// their order.
QStringList tags(const QList<sProtocolEntry>& entries)
{
    QStringList out;
    for (const sProtocolEntry& e : entries)
        out << e.driverTag;
    return out;
}

}  // namespace

TEST(ProtocolListTest, ReadsSectionsUpToTheFirstGap)
{
    const QList<sProtocolEntry> entries = ReadProtocolEntries(fixtureFolder());
    ASSERT_EQ(entries.size(), 2);  // section "3" lies behind the missing "2"
    EXPECT_EQ(entries[0], (sProtocolEntry{"Alpha S7 over MPI", 1001, "ALPHA"}));
    EXPECT_EQ(entries[1].protocolType, 1002);
    EXPECT_EQ(ProfileVersion(protocolListPath(fixtureFolder())), "2.1");
    EXPECT_EQ(ProfileVersion(fixtureProfile()), "1.3");
}

TEST(ProtocolListTest, OffersOnlyValidProfilesOfTypesNoOtherPluginServes)
{
    EXPECT_TRUE(IsProfileValid(fixtureFolder(), {"a", 1, "ALPHA"}));
    EXPECT_TRUE(IsProfileValid(fixtureFolder(), {"a", 1, "alpha"}));  // file names are case-blind
    EXPECT_FALSE(IsProfileValid(fixtureFolder(), {"b", 2, "BETA"}));  // no Write0 in Values32 only
    EXPECT_FALSE(IsProfileValid(fixtureFolder(), {"c", 3, "GAMMA"})); // no file

    // The list holds two entries, but only ALPHA is offered; naming its type 1001 as taken leaves
    // nothing.
    EXPECT_EQ(tags(ReadProfileList(fixtureFolder())), QStringList{"ALPHA"});
    EXPECT_TRUE(ReadProfileList(fixtureFolder(), {1001}).isEmpty());
}

TEST(ProtocolListTest, EndsOrDropsEntriesAsTheirKeysSay)
{
    // Two outcomes are kept apart here. A missing name, tag or type, or a type of 0, ends the
    // list, so valid sections behind it are not read. An unusable tag drops just its own entry.
    // The last case also fixes the length limit: the tag of 14 letters is dropped and the one of
    // 13 stays.
    struct Case {
        const char* name;
        const char* list;
        QStringList tags;
    } cases[] = {
        {"type 0 ends the list",
         "[0]\nName=A\nProtocolType=7\nDriverTag=A\n[1]\nName=B\nProtocolType=0\nDriverTag=B\n"
         "[2]\nName=C\nProtocolType=9\nDriverTag=C\n",
         {"A"}},
        {"missing type ends the list",
         "[0]\nName=A\nDriverTag=A\n[1]\nName=B\nProtocolType=9\nDriverTag=B\n", {}},
        {"missing name ends the list",
         "[0]\nName=\nProtocolType=7\nDriverTag=A\n[1]\nName=B\nProtocolType=9\nDriverTag=B\n", {}},
        {"missing tag ends the list",
         "[0]\nName=A\nProtocolType=7\n[1]\nName=B\nProtocolType=9\nDriverTag=B\n", {}},
        {"tags leaving the folder are dropped, later entries stay",
         "[0]\nName=A\nProtocolType=1\nDriverTag=../etc/x\n[1]\nName=B\nProtocolType=2\nDriverTag=/tmp/x\n"
         "[2]\nName=C\nProtocolType=3\nDriverTag=sub\\x\n[3]\nName=D\nProtocolType=4\nDriverTag=..\n"
         "[4]\nName=E\nProtocolType=5\nDriverTag=ABCDEFGHIJKLMN\n[5]\nName=F\nProtocolType=6\nDriverTag=ABCDEFGHIJKLM\n",
         {"ABCDEFGHIJKLM"}},
    };
    for (const Case& c : cases) {
        TempProfiles profiles;
        // The list is found under this lowercase name as well as under "Profile.Prf", used further
        // down.
        profiles.write(QString::fromUtf8(c.list), QStringLiteral("profile.prf"));
        EXPECT_EQ(tags(ReadProtocolEntries(profiles.folder())), c.tags) << c.name;
    }

    // A folder without a list file gives an empty list.
    TempProfiles none;
    EXPECT_TRUE(ReadProtocolEntries(none.folder()).isEmpty());
}

TEST(ProtocolListTest, CutsLongNamesAndKeepsTypesToSixteenBits)
{
    TempProfiles profiles;
    profiles.write(QStringLiteral("[0]\nName=%1\nProtocolType=65535\nDriverTag=T\n").arg(QString(40, u'n')),
                   QStringLiteral("Profile.Prf"));
    const QList<sProtocolEntry> entries = ReadProtocolEntries(profiles.folder());
    ASSERT_EQ(entries.size(), 1);
    // The name of 40 characters is cut to 31 instead of the entry being dropped.
    EXPECT_EQ(entries[0].name, QString(31, u'n'));
    // 65535 is the largest unsigned 16-bit value and must not come back as -1.
    EXPECT_EQ(entries[0].protocolType, 65535);
}

TEST(ProtocolListTest, ProfilePathsStayInsideTheProgramFolder)
{
    // An empty path is the answer to a tag that is empty or climbs out of the folder.
    EXPECT_TRUE(protocolProfilePath(fixtureFolder(), "../ALPHA").isEmpty());
    EXPECT_TRUE(protocolProfilePath(fixtureFolder(), "").isEmpty());
    // The result carries the file's own spelling, not that of the tag.
    EXPECT_EQ(protocolProfilePath(fixtureFolder(), "alpha"), fixtureFolder() + "/ALPHA.Prf");
    EXPECT_EQ(driverInfoPath(fixtureFolder()), fixtureFolder() + "/DriverInfo.cfg");
}
