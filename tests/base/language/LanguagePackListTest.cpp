/*
 * Tests how language pack files are recognised by name and version and how a folder of them is
 * listed. The first two tests feed name and version strings to the free functions. The others
 * write small packs into a temporary folder and let CLanguageDllList read it, by a full scan, step
 * by step or by one name. A pack with a valid name but an unusable version stays in the list and
 * is only marked.
 */
#include "LanguagePackList.h"
#include "PackFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LanguageCodeLetters, NameRules)
{
    // The code is what follows LNG, up to the first blank or dot, and has one to three characters.
    // "LNGF x.lng" gives F and "LNGAB.c.lng" gives AB, while "LNG .lng" leaves nothing. The prefix
    // matches in either case, the code keeps its own case, and a name without the extension gives
    // none.
    const struct {
        const char* name;
        const char* code;  // "" = no language pack
    } cases[] = {
        {"LNGD.lng", "D"},       {"LNGGB.lng", "GB"},   {"LNGABC.lng", "ABC"}, {"LNGABCD.lng", ""},
        {"LNG.lng", ""},         {"LNG .lng", ""},      {"LNGF x.lng", "F"},   {"LNGABC", ""},
        {"LNG", ""},             {"lngit.lng", "it"},   {"LNGAB.c.lng", "AB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageCodeLetters(QString::fromLatin1(c.name)), QString::fromLatin1(c.code)) << c.name;
}

TEST(LanguageVersion, OnlyMajorVersionTwoIsUsable)
{
    // The whole leading number counts, not its first digit: "02.01" is 2 and usable, "12.0" and
    // "20" are not. Leading blanks are skipped, text without a leading number gives 0, and a
    // number too large for an int stops at 2147483647.
    const struct {
        const char* version;
        int leading;
        bool usable;
    } cases[] = {
        {"2.0.0", 2, true}, {"02.01", 2, true}, {"2", 2, true},      {"2.1", 2, true},   {"1.0", 1, false},
        {"12.0", 12, false}, {"20", 20, false}, {"", 0, false},      {"x2", 0, false},   {" 2.0", 2, true},
        {"99999999999999", 2147483647, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingVersionNumber(QString::fromLatin1(c.version)), c.leading) << c.version;
        EXPECT_EQ(IsUsableLanguageVersion(QString::fromLatin1(c.version)), c.usable) << c.version;
    }
}

class LanguageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests write into this folder, so an invalid one must stop them before any pack is
        // written.
        ASSERT_TRUE(m_tmp.isValid());
        m_dir = QDir(m_tmp.path());
    }
    QTemporaryDir m_tmp;
    QDir m_dir;
};

TEST_F(LanguageListTest, ScanKeepsPacksAndDropsOtherNames)
{
    ASSERT_TRUE(writePack(m_dir, "LNGD.lng", "2.0.0", "Deutsch"));
    ASSERT_TRUE(writePack(m_dir, "LNGE.lng", "1.0", "Espanol"));
    ASSERT_TRUE(writePack(m_dir, "lngf.LNG", "02.01", "Francais"));
    ASSERT_TRUE(writePack(m_dir, "LNGABC.lng", "2.0", QString()));
    // These have a good version, so only the name can keep them out: no letters, a blank, four
    // letters, another extension, and a prefix that is not at the start.
    for (const char* skipped : {"LNG.lng", "LNG .lng", "LNGABCD.lng", "LNGX.txt", "XLNGD.lng"})
        ASSERT_TRUE(writePack(m_dir, skipped, "2.0", "skipped"));

    CLanguageDllList list(m_tmp.path());
    list.Scan();
    ASSERT_EQ(list.count(), 4);
    QStringList names, codes;
    for (int i = 0; i < list.count(); ++i) {
        names << list.entry(i)->fileName;
        codes << list.entry(i)->codeLetters;
    }
    // The packs were written in another order, so this also checks the sorting. The spelling on
    // disk is kept, as lngf.LNG shows.
    EXPECT_EQ(names, (QStringList{"LNGABC.lng", "LNGD.lng", "LNGE.lng", "lngf.LNG"}));
    EXPECT_EQ(codes, (QStringList{"ABC", "D", "E", "f"}));
    // LNGE has version 1.0: it is listed, but not usable.
    EXPECT_EQ(list.entry(2)->usable, 0);
    EXPECT_EQ(list.entry(3)->usable, 1);
    EXPECT_EQ(list.entry(3)->fileVersion, "02.01");
    EXPECT_EQ(list.entry(3)->comments, "Francais");
    EXPECT_TRUE(list.entry(0)->comments.isEmpty());

    // The folder is read once; a pack added later is seen only after setFolder.
    ASSERT_TRUE(writePack(m_dir, "LNGGB.lng", "2.0", "English"));
    list.Scan();
    EXPECT_EQ(list.count(), 4);
}

TEST_F(LanguageListTest, GetNextWalksOnceAndRewindsOnlyOnReset)
{
    ASSERT_TRUE(writePack(m_dir, "LNGD.lng", "2.0", "Deutsch"));
    ASSERT_TRUE(writePack(m_dir, "LNGGB.lng", "2.0", "English"));
    CLanguageDllList list(m_tmp.path());
    sLanguageDllInfo info;
    // The result tells what follows: 0 when more packs come, -1 with the last one, -2 when none is
    // left. With -2 the caller's info keeps its old content.
    EXPECT_EQ(list.GetNext(info, false), 0);
    EXPECT_EQ(info.fileName, "LNGD.lng");
    EXPECT_EQ(list.GetNext(info, false), -1);
    EXPECT_EQ(info.fileName, "LNGGB.lng");
    EXPECT_EQ(list.GetNext(info, false), -2);
    EXPECT_EQ(info.fileName, "LNGGB.lng");
    // The call with reset delivers no pack itself; it only rewinds, and the next call gives the
    // first one again.
    EXPECT_EQ(list.GetNext(info, true), -2);
    EXPECT_EQ(list.GetNext(info, false), 0);
    EXPECT_EQ(info.fileName, "LNGD.lng");

    CLanguageDllList empty(m_tmp.filePath("nothing"));
    // A folder that does not exist behaves like an empty one.
    EXPECT_EQ(empty.GetNext(info, false), -2);
    EXPECT_EQ(empty.GetNext(info, false), -2);
}

TEST_F(LanguageListTest, TestByNameFindsCaseBlindAndStaysInTheFolder)
{
    ASSERT_TRUE(writePack(m_dir, "LNGD.lng", "2.1", "Deutsch"));
    ASSERT_TRUE(writePack(m_dir, "LNGX.lng", "1.0", QString()));
    ASSERT_TRUE(writePack(m_dir, "LNGABCD.lng", "2.0", "Too long"));
    QDir(m_tmp.path()).mkdir("sub");
    CLanguageDllList list(m_tmp.filePath("sub"));
    // The pack does exist one level up, so only the path in the name can make this fail.
    EXPECT_EQ(list.TestByName("../LNGD.lng"), 0);

    list.setFolder(m_tmp.path());
    EXPECT_EQ(list.TestByName("lngd.LNG"), 1);
    EXPECT_EQ(list.Current().fileName, "LNGD.lng");
    EXPECT_EQ(list.Current().codeLetters, "D");
    EXPECT_EQ(list.Current().comments, "Deutsch");

    // A pack without Comments leaves none of the previous one's behind.
    EXPECT_EQ(list.TestByName("LNGX.lng"), 0);
    // The result was 0 because of version 1.0, yet Current now describes this pack and no longer
    // LNGD.
    EXPECT_EQ(list.Current().fileName, "LNGX.lng");
    EXPECT_EQ(list.Current().fileVersion, "1.0");
    EXPECT_TRUE(list.Current().comments.isEmpty());

    // The first name has too many letters in spite of its good version, the second has no file,
    // and the third is empty.
    EXPECT_EQ(list.TestByName("LNGABCD.lng"), 0);
    EXPECT_EQ(list.TestByName("LNGQ.lng"), 0);
    EXPECT_EQ(list.TestByName(""), 0);
}

}  // namespace
