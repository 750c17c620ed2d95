/*
 * Checks how names with either slash, dots or a different letter case become paths. joinPath only
 * tidies separators, isConfinedName and confinedPath refuse names that could leave a folder, and
 * the case-blind functions match each part of a name with what is on disk. The first two tests
 * work on text alone; the others use a small tree built by the fixture.
 */
#include "CaseBlindLookup.h"
#include "PathConfinement.h"
#include "PathJoin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PathNames, JoinAcceptsBothSeparators)
{
    // Separators at the seam shrink to one slash, and one at the end of the name is kept. An empty
    // folder or name adds no slash, so "/proj" with "" stays "/proj".
    struct Case {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"/proj", "Fonts\\", "/proj/Fonts/"},
        {"/proj/", "Grafic\\logo.bmp", "/proj/Grafic/logo.bmp"},
        {"/proj\\\\", "\\\\a//b", "/proj/a/b"},
        {"", "a\\b", "a/b"},
        {"/proj", "", "/proj"},
        {"rel", "x", "rel/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
            << c.folder << " + " << c.name;
}

TEST(PathNames, ConfinementRefusesNamesThatLeaveTheFolder)
{
    // Only a whole part equal to ".." is refused, so "..a/b.." and "..." pass. "a/.." is refused
    // even though it leads just back to the folder. A colon counts as a drive only after a single
    // leading letter: "c:x" fails and "ab:c" passes.
    struct Case {
        const char* name;
        bool confined;
    } cases[] = {
        {"a.txt", true},         {"Grafic\\logo.bmp", true}, {"a/./b", true},        {"..a/b..", true},
        {"...", true},           {"ab:c", true},              {"..", false},          {"../x", false},
        {"a\\..\\..\\x", false}, {"a/..", false},            {"/etc/passwd", false}, {"\\windows", false},
        {"\\\\server\\share", false}, {"C:\\x", false},      {"c:x", false},         {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isConfinedName(QString::fromUtf8(c.name)), c.confined) << c.name;
    // The null character is joined in separately because a C string in the table would end at it.
    EXPECT_FALSE(isConfinedName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_EQ(confinedPath(QStringLiteral("/t"), QStringLiteral("x\\y")), QStringLiteral("/t/x/y"));
    // An empty result means the name was refused, so callers have to test for it before using the
    // path.
    EXPECT_TRUE(confinedPath(QStringLiteral("/t"), QStringLiteral("..\\y")).isEmpty());
}

// The tree holds same.txt beside SAME.txt, so these tests need a file system that tells case
// apart; elsewhere the second touch would open the first file again.
class CaseBlindLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Fonts/Sub")));
        touch(QStringLiteral("Fonts/Arial.FNT"));
        touch(QStringLiteral("Fonts/Sub/x.fnt"));
        touch(QStringLiteral("same.txt"));
        touch(QStringLiteral("SAME.txt"));
    }
    // Creates an empty file but no folders, which is why SetUp makes Fonts/Sub first.
    void touch(const QString& name)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString root() const { return dir.path(); }
    QTemporaryDir dir;
};

TEST_F(CaseBlindLookupTest, FindsEachPartCaseBlind)
{
    EXPECT_EQ(findCaseBlind(root(), QStringLiteral("fonts\\arial.fnt")), root() + "/Fonts/Arial.FNT");
    EXPECT_EQ(findCaseBlind(root(), QStringLiteral("FONTS/sub/X.FNT")), root() + "/Fonts/Sub/x.fnt");
    // The separator at the end survives the lookup, turned into a slash.
    EXPECT_EQ(findCaseBlind(root(), QStringLiteral("fonts\\")), root() + "/Fonts/");
    // The "./" part vanishes, and the slash already at the end of the root is not doubled.
    EXPECT_EQ(findCaseBlind(root() + "/", QStringLiteral("./Fonts")), root() + "/Fonts");
    // An exact spelling wins over other case variants.
    EXPECT_EQ(findCaseBlind(root(), QStringLiteral("SAME.txt")), root() + "/SAME.txt");
    EXPECT_EQ(findCaseBlind(root(), QStringLiteral("same.txt")), root() + "/same.txt");
    EXPECT_TRUE(findCaseBlind(root(), QStringLiteral("fonts/missing.fnt")).isEmpty());
}

TEST_F(CaseBlindLookupTest, ResolveKeepsMissingPartsAndRefusesEscapes)
{
    // Starts as true so that the false below must come from the call. Fonts takes its spelling
    // from disk; from the missing New onward the parts stay as given.
    bool exists = true;
    EXPECT_EQ(resolveCaseBlind(root(), QStringLiteral("fonts\\New\\a.fnt"), &exists), root() + "/Fonts/New/a.fnt");
    EXPECT_FALSE(exists);
    EXPECT_EQ(resolveCaseBlind(root(), QStringLiteral("FONTS"), &exists), root() + "/Fonts");
    EXPECT_TRUE(exists);
    // In the second name the first part does exist, which must not excuse the climb that follows.
    for (const char* name : {"..\\x", "fonts/../../x", "/etc", "C:\\x"})
        EXPECT_TRUE(resolveCaseBlind(root(), QString::fromUtf8(name)).isEmpty()) << name;
}

}  // namespace
