// Named conversion table pairs stored in "tables.aat".
#include "../GlyphsTestFiles.h"
#include "CConvertTableSet.h"
#include "ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Entry i holds (start + i) modulo 256, so filled(10)[250] is 4. Two different starts give tables
// that differ in every entry, so a mix-up of table B with table A, or of two records, fails the
// comparisons.
ConvertTable filled(int start)
{
    ConvertTable t{};
    for (int i = 0; i < 256; ++i)
        t[i] = std::uint8_t(start + i);
    return t;
}

// Builds the bytes expected in the file: 3 leading bytes, 20 bytes of name, then table B and table
// A, 3 + 20 + 256 + 256 = 535. Table B comes first. Names must fit 20 bytes, as leftJustified()
// pads a short name but does not cut a long one.
QByteArray record(const QByteArray& name, const ConvertTable& b, const ConvertTable& a)
{
    // The length is given because the second byte is zero; without it the array would end after
    // one byte.
    QByteArray r("\x03\x00\x03", 3);
    r += name.leftJustified(20, '\0');
    r.append(reinterpret_cast<const char*>(b.data()), 256);
    r.append(reinterpret_cast<const char*>(a.data()), 256);
    return r;
}

class ConvertTableSet : public ::testing::Test {
protected:
    // The "user" folder does not exist at first, so a successful Save() also shows that the folder
    // gets created.
    QString path() const { return dir.filePath("user/tables.aat"); }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

TEST_F(ConvertTableSet, FreshSetGivesIdentity)
{
    CConvertTableSet set(path());
    EXPECT_FALSE(set.isValid());
    // Both tables start with other contents, so the identity found below must come from
    // GetTables(), which also turns the set valid.
    ConvertTable b = filled(1), a = filled(2);
    set.GetTables(&b, &a);
    EXPECT_EQ(b, IdentityConvertTable());
    EXPECT_EQ(a, IdentityConvertTable());
    EXPECT_TRUE(set.isValid());
    EXPECT_TRUE(set.currentName().isEmpty());
}

TEST_F(ConvertTableSet, SavesRecordsOf535Bytes)
{
    CConvertTableSet set(path());
    EXPECT_FALSE(set.Save(QStringLiteral("first"), false));  // nothing to save yet
    set.SetTables(filled(10), filled(20));
    ASSERT_TRUE(set.Save(QStringLiteral("first"), false));
    // Twenty characters fill the name field completely, leaving no zero byte behind the name.
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    set.SetTables(InitialConvertTableB(), InitialConvertTableA());
    ASSERT_TRUE(set.Save(twenty, false));
    EXPECT_EQ(set.currentName(), twenty);

    const QByteArray bytes = readBytes(path());
    EXPECT_EQ(bytes, record("first", filled(10), filled(20))
                         + record(twenty.toLatin1(), InitialConvertTableB(), InitialConvertTableA()));
    EXPECT_EQ(set.ListNames(), (QStringList{"first", twenty}));
    EXPECT_EQ(set.Find(QStringLiteral("FIRST")), 0);
    // Find() gives the byte offset of a record, 535 for the second one, and -1 when no name
    // matches. Letter case does not count.
    EXPECT_EQ(set.Find(twenty.toLower()), 535);
    EXPECT_EQ(set.Find(QStringLiteral("none")), -1);
    EXPECT_EQ(set.Find(QString()), -1);

    CConvertTableSet other(path());
    ASSERT_TRUE(other.Load(QStringLiteral("First")));
    ConvertTable b, a;
    other.GetTables(&b, &a);
    EXPECT_EQ(b, filled(10));
    EXPECT_EQ(a, filled(20));
    // The current name keeps the spelling given to Load(), not the "first" stored in the file.
    EXPECT_EQ(other.currentName(), QStringLiteral("First"));
}

TEST_F(ConvertTableSet, RefusesEmptyAndLongNamesWithoutTouchingTheFile)
{
    CConvertTableSet set(path());
    set.Reset();
    EXPECT_FALSE(set.Save(QString(), false));
    // 21 characters are one more than the name field holds.
    EXPECT_FALSE(set.Save(QString(21, u'x'), false));
    EXPECT_FALSE(set.Load(QString(21, u'x')));
    EXPECT_FALSE(set.Load(QString()));
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(ConvertTableSet, SameNameInAnyCaseReplacesItsRecord)
{
    CConvertTableSet set(path());
    set.SetTables(filled(1), filled(2));
    ASSERT_TRUE(set.Save(QStringLiteral("Table"), false));
    ASSERT_TRUE(set.Save(QStringLiteral("Other"), false));
    set.SetTables(filled(3), filled(4));
    ASSERT_TRUE(set.Save(QStringLiteral("TABLE"), false));
    ASSERT_TRUE(set.Save(QStringLiteral("Other"), false));
    // Four saves under two names leave two records. The list below shows that the replaced record
    // keeps its place and takes the new spelling.
    EXPECT_EQ(readBytes(path()).size(), 2 * 535);
    EXPECT_EQ(set.ListNames(), (QStringList{"TABLE", "Other"}));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(ConvertTableSet, AsksBeforeReplacing)
{
    CConvertTableSet set(path());
    set.SetTables(filled(1), filled(2));
    ASSERT_TRUE(set.Save(QStringLiteral("Table"), true));
    EXPECT_TRUE(prompts.prompts().isEmpty());  // a new name asks nothing
    const QByteArray before = readBytes(path());

    set.SetTables(filled(3), filled(4));
    prompts.answer(Answer::No);
    // Save() returns true after No as well, so its result does not tell whether the file was
    // written.
    EXPECT_TRUE(set.Save(QStringLiteral("table"), true));
    EXPECT_EQ(readBytes(path()), before);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].type, MessageBox::YesNo | MessageBox::IconQuestion);

    prompts.answer(Answer::Yes);
    EXPECT_TRUE(set.Save(QStringLiteral("table"), true));
    // After Yes the name is rewritten with the tables, so "Table" becomes "table".
    EXPECT_EQ(readBytes(path()), record("table", filled(3), filled(4)));
}

TEST_F(ConvertTableSet, CutLastRecordListsButDoesNotLoad)
{
    QDir().mkpath(dir.filePath("user"));
    const QByteArray full = record("whole", filled(5), filled(6));
    // The last record ends 100 bytes into table B: 23 bytes of lead and name, then 100 of the 512
    // table bytes. Its name is whole, so it can be listed, but its tables cannot be loaded.
    writeBytes(path(), full + record("cut", filled(7), filled(8)).left(23 + 100));
    CConvertTableSet set(path());
    EXPECT_EQ(set.ListNames(), (QStringList{"whole", "cut"}));
    EXPECT_FALSE(set.Load(QStringLiteral("cut")));
    EXPECT_TRUE(set.Load(QStringLiteral("whole")));

    // A new record goes where the list can find it again.
    ASSERT_TRUE(set.Save(QStringLiteral("new"), false));
    // The new record replaces the cut one at offset 535. Put behind it, at 535 + 123 = 658, it
    // would not start at a multiple of the record size.
    EXPECT_EQ(set.ListNames(), (QStringList{"whole", "new"}));
    EXPECT_TRUE(set.Load(QStringLiteral("new")));
}

TEST_F(ConvertTableSet, ShippedCopyIsReadAndSeedsTheUsersCopy)
{
    const QString shipped = dir.filePath("tables.aat");
    const QByteArray seed = record("Standard", InitialConvertTableB(), InitialConvertTableA());
    writeBytes(shipped, seed);
    CConvertTableSet set(path(), shipped);
    EXPECT_EQ(set.ListNames(), QStringList{"Standard"});
    ASSERT_TRUE(set.Load(QStringLiteral("standard")));
    set.SetTables(filled(9), filled(9));
    ASSERT_TRUE(set.Save(QStringLiteral("Mine"), false));
    EXPECT_EQ(readBytes(shipped), seed);  // never written
    // The first save starts the user's copy with the shipped records and adds the new one behind
    // them.
    EXPECT_EQ(readBytes(path()), seed + record("Mine", filled(9), filled(9)));
}

TEST(ConvertTableSetPaths, UserCopyLivesInTheConfigFolder)
{
    // The environment belongs to the whole process, so the variable is removed again after the
    // path has been asked for.
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg-home");
    EXPECT_EQ(CConvertTableSet::UserTablesPath(), QStringLiteral("/tmp/cfg-home/vistrel/tables.aat"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(CConvertTableSet::ShippedTablesPath().endsWith(QStringLiteral("/tables.aat")));
}

}  // namespace
