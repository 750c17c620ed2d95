/*
 * Pins down how INI files are read, edited and stored, mostly by comparing the exact bytes on
 * disk. Tests put raw bytes in a temporary file, work on it through a profile or a batch, and read
 * the bytes back without the class under test. Single writes reach the file at once, while a batch
 * collects edits on its own copy until commit(). Parsed files are cached across profile objects,
 * so several tests clear that cache or imitate another program's write to show that a stale parse
 * is not served.
 */
#include "PrivateProfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
    // Each test gets its own fixture and so its own empty folder: the file does not exist until a
    // test writes it.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("test.ini")); }
    // Replaces the whole file behind the profile's back and drops cached parses, so the next read
    // starts from the disk. A failed ASSERT here leaves only this helper, not the calling test.
    void writeRaw(const QByteArray& bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        PrivateProfile::clearCache();
    }
    // Uses EXPECT because ASSERT needs a function that returns void. If the file cannot be opened,
    // the test is marked failed and the result is empty.
    QByteArray readRaw() const
    {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(PrivateProfileTest, ReadsCaseBlindWithWindowsValueRules)
{
    // Mixes CR LF with bare LF, and gives Name spaces around the key, the equals sign and the
    // quotes, all of which must go. Debug stands in both sections, so a lookup that ignored the
    // section would be noticed.
    writeRaw("[Flags]\r\nDebug=1\r\n  Name = \"quoted value\" \r\nNum=42abc\r\nNeg=-7\r\nText=abc\r\n"
             "[Other]\nDebug=2\n; Comment=3\n");
    PrivateProfile ini(path());
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"flags", "DEBUG", "1"},        {"FLAGS", "name", "quoted value"},
        {"Other", "debug", "2"},        {"Other", "; Comment", "dflt"},
        {"Missing", "Debug", "dflt"},   {"Flags", "Missing", "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.getString(c.section, c.key, QStringLiteral("dflt")), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;

    // A number is read as far as its digits go: "42abc" gives 42. "abc" has no digits to start
    // with and gives the default, as a missing key does.
    EXPECT_EQ(ini.getInt("Flags", "Num", 5), 42);
    EXPECT_EQ(ini.getInt("Flags", "Neg", 5), -7);
    EXPECT_EQ(ini.getInt("Flags", "Text", 5), 5);
    EXPECT_EQ(ini.getInt("Flags", "None", 5), 5);
    // A buffer of n characters holds n - 1 of them.
    EXPECT_EQ(ini.getString("Flags", "Name", {}, 7), QStringLiteral("quoted"));
    // The limit cuts the default as well: a buffer of 4 leaves three characters of "abcdef".
    EXPECT_EQ(ini.getString("Flags", "Missing", QStringLiteral("abcdef"), 4), QStringLiteral("abc"));
    EXPECT_EQ(ini.sectionNames(), (QStringList{"Flags", "Other"}));
    // Names come back as the file spells them and in file order. The comment line in the other
    // section is not a key, even though it has an equals sign.
    EXPECT_EQ(ini.sectionKeys("flags"), (QStringList{"Debug", "Name", "Num", "Neg", "Text"}));
}

TEST_F(PrivateProfileTest, WritesKeepOrderCommentsAndCrlf)
{
    writeRaw("; settings\n[A]\nx=1\n\n[B]\ny=2\n");
    PrivateProfile ini(path());
    ASSERT_TRUE(ini.writeString("a", "X", "10"));   // replaces in place, keeps the stored key name
    ASSERT_TRUE(ini.writeString("A", "z", "3"));    // appended after the last key of A
    ASSERT_TRUE(ini.writeInt("C", "n", -4));        // new section at the end
    // The blank line still separates A from B, because z went in directly after x and not at the
    // end of the section's lines. The rewrite gave all lines CR LF.
    EXPECT_EQ(readRaw(), QByteArray("; settings\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nn=-4\r\n"));

    ASSERT_TRUE(ini.deleteKey("b", "Y"));
    ASSERT_TRUE(ini.deleteSection("a"));
    // Deleting the last key leaves the header [B] standing. Deleting section A takes its trailing
    // blank line along, but not the comment above its header.
    EXPECT_EQ(readRaw(), QByteArray("; settings\r\n[B]\r\n[C]\r\nn=-4\r\n"));
    EXPECT_FALSE(ini.hasSection("A"));
    EXPECT_TRUE(ini.hasSection("c"));
}

TEST_F(PrivateProfileTest, AnUnchangedValueLeavesTheFileAsItIs)
{
    // Written with bare line ends: a rewrite would give every line CR LF.
    const QByteArray original("[A]\nx=1\nName=Same text\n");
    writeRaw(original);
    PrivateProfile ini(path());
    ASSERT_TRUE(ini.writeString("A", "x", "1"));
    ASSERT_TRUE(ini.writeString("a", "Name", "Same text"));
    EXPECT_EQ(readRaw(), original);
    // A changed value is written.
    ASSERT_TRUE(ini.writeString("A", "X", "2"));
    // One changed value rewrites the whole file, so the untouched Name line gets CR LF too.
    EXPECT_EQ(readRaw(), QByteArray("[A]\r\nx=2\r\nName=Same text\r\n"));
}

TEST_F(PrivateProfileTest, EncodingIsChosenPerFile)
{
    PrivateProfile utf8(path());
    ASSERT_TRUE(utf8.writeString("Texte", "Gruss", QStringLiteral("Grüße")));
    // A file that did not exist is created as UTF-8 without a byte order mark. The literal is
    // split before the e because e is a hex digit and would otherwise be taken into the \x9F
    // escape.
    EXPECT_EQ(readRaw(), QByteArray("[Texte]\r\nGruss=Gr\xC3\xBC\xC3\x9F" "e\r\n"));

    writeRaw("[Texte]\r\nGruss=Gr\xFC\xDF" "e\r\n");
    // FC and DF are ü and ß in code page 1252, and do not form valid UTF-8.
    PrivateProfile panel(path(), 1252);
    EXPECT_EQ(panel.getString("Texte", "Gruss"), QStringLiteral("Grüße"));
}

TEST_F(PrivateProfileTest, MissingFileGivesDefaultsAndRereadsAfterChange)
{
    // One object lives through all three states of the file, so neither its absence nor its first
    // content may stick.
    PrivateProfile ini(path());
    EXPECT_EQ(ini.getInt("S", "k", 9), 9);
    EXPECT_TRUE(ini.sectionNames().isEmpty());
    writeRaw("[S]\nk=1\n");
    EXPECT_EQ(ini.getInt("S", "k", 9), 1);
    writeRaw("[S]\nk=22\n");
    EXPECT_EQ(ini.getInt("S", "k", 9), 22);
}

TEST_F(PrivateProfileTest, ARewriteOfOneSizeInTheSameFileTimeIsRead)
{
    // Another program writes twice within one tick of the file clock.
    const QDateTime tick = QDateTime::currentDateTime();
    PrivateProfile ini(path());
    // All three contents have the same length and get the same time, so size and time alone cannot
    // tell them apart. The return to "0" also catches a reader that lags one write behind.
    for (const char* value : {"0", "1", "0"}) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[S]\nk=") + value + '\n');
        f.close();
        // The time is set through a second opening because closing the first one flushes the data,
        // which would stamp a new time over it. Append mode keeps the content.
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(tick, QFileDevice::FileModificationTime));
        f.close();
        EXPECT_EQ(ini.getInt("S", "k", 9), QByteArray(value).toInt()) << value;
    }
}

}  // namespace

namespace {

// Many edits on one parsed copy: stored once, placed where single writes would put them,
// and a group of edits taken back by its mark.
TEST_F(PrivateProfileTest, BatchWritesOnceKeepsPlacesAndRollsBackToAMark)
{
    writeRaw("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    PrivateProfile ini(path());
    PrivateProfile::Batch batch(ini);
    batch.writeString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("10"));
    batch.writeString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
    // The mark covers the two edits above it; what follows is to be undone.
    const auto mark = batch.mark();
    batch.writeString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("20"));
    batch.writeString(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("4"));
    // Changes a key that this batch itself added before the mark. The rollback must bring back its
    // earlier value 3, neither dropping the key nor keeping 30.
    batch.writeString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("30"));
    EXPECT_EQ(batch.getString(QStringLiteral("c"), QStringLiteral("W")), QStringLiteral("4"));
    EXPECT_EQ(readRaw(), QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"));  // nothing stored yet
    batch.rollback(mark);
    EXPECT_EQ(batch.getString(QStringLiteral("A"), QStringLiteral("z")), QStringLiteral("3"));
    EXPECT_EQ(batch.getString(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("none")),
              QStringLiteral("none"));
    // A batch can be used further after a rollback. Section D lands directly after B in the file,
    // which shows that the undone section C left nothing behind.
    batch.writeString(QStringLiteral("D"), QStringLiteral("v"), QStringLiteral("5"));
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(readRaw(), QByteArray("[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[D]\r\nv=5\r\n"));
    EXPECT_EQ(ini.getString(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("10"));
}

TEST_F(PrivateProfileTest, BatchEditsStayItsOwnUntilStoredAndGoOnAfterwards)
{
    writeRaw("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    {
        // Old enough that its parse is cached and shared by every reader.
        QFile file(path());
        // Setting a file time needs an open file, and ReadWrite opens it without truncating it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    PrivateProfile ini(path());
    // Reads once before the batch exists, so that a shared parse is there to be damaged. A batch
    // that edited it in place would make the later single reads return 10 too early.
    EXPECT_EQ(ini.getString("A", "x"), QStringLiteral("1"));
    PrivateProfile::Batch batch(ini);
    // Both callbacks return true throughout, so the whole section comes back as key=value lines.
    const auto sectionLines = [&batch](const QString& section) {
        QStringList lines;
        batch.scanSection(section, [](QStringView) { return true; },
                          [&lines](const QString& key, const QString& value) {
                              lines << key + u'=' + value;
                              return true;
                          });
        return lines;
    };
    batch.writeString("a", "X", "10");
    batch.writeString("A", "w", "4");
    batch.writeString("C", "v", "5");
    // The batch's lines in stored order; single reads still see the file.
    EXPECT_EQ(sectionLines("a"), (QStringList{"x=10", "y=2", "w=4"}));
    EXPECT_EQ(sectionLines("c"), (QStringList{"v=5"}));
    EXPECT_EQ(ini.getString("A", "x"), QStringLiteral("1"));
    // A second batch starts from the file as well, not from the edits the first one still holds.
    EXPECT_EQ(PrivateProfile::Batch(ini).getString("A", "x"), QStringLiteral("1"));
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(ini.getString("A", "x"), QStringLiteral("10"));
    // Writes after the commit start from what was stored.
    batch.writeString("B", "z", "30");
    EXPECT_EQ(sectionLines("A"), (QStringList{"x=10", "y=2", "w=4"}));
    ASSERT_TRUE(batch.commit());
    // The second commit adds to the first: z changes, and the edits to A and the new section C are
    // still there.
    EXPECT_EQ(readRaw(), QByteArray("[A]\r\nx=10\r\ny=2\r\nw=4\r\n[B]\r\nz=30\r\n[C]\r\nv=5\r\n"));
}

TEST_F(PrivateProfileTest, RepeatedSectionsAndKeysReadTheFirstAlsoAfterWrites)
{
    writeRaw("[A]\r\nk=1\r\nk=2\r\n[B]\r\nk=3\r\n[a]\r\nk=4\r\nj=5\r\n");
    PrivateProfile ini(path());
    EXPECT_EQ(ini.getString("a", "K"), QStringLiteral("1"));
    // j exists only in the second section of that name, which is not searched once the first one
    // has been found.
    EXPECT_EQ(ini.getString("A", "j", "none"), QStringLiteral("none"));
    // A repeated key is listed as often as it stands in the section, though reading it gives the
    // first value.
    EXPECT_EQ(ini.sectionKeys("A"), (QStringList{"k", "k"}));
    // Each write is seen by the next read, in the first section of its name.
    ASSERT_TRUE(ini.writeString("A", "j", "7"));
    ASSERT_TRUE(ini.writeString("C", "n", "8"));
    ASSERT_TRUE(ini.deleteKey("B", "k"));
    EXPECT_EQ(ini.getString("A", "j"), QStringLiteral("7"));
    EXPECT_EQ(ini.getString("C", "n"), QStringLiteral("8"));
    EXPECT_FALSE(ini.hasKey("B", "k"));
    EXPECT_EQ(ini.sectionKeys("A"), (QStringList{"k", "k", "j"}));
    // j=7 was added to the first [A] although the later [a] already had a j, and that section
    // keeps its 5.
    EXPECT_EQ(readRaw(), QByteArray("[A]\r\nk=1\r\nk=2\r\nj=7\r\n[B]\r\n[a]\r\nk=4\r\nj=5\r\n[C]\r\nn=8\r\n"));
}

TEST_F(PrivateProfileTest, KeysABatchAddsReadAsTheStoredFileReadsThem)
{
    // The first line stands before any header; it is read below with an empty section name. A
    // comment and a blank line follow k, to show where added keys go.
    writeRaw("top=0\r\n[A]\r\nk=1\r\n; note\r\n\r\n[B]\r\n[a]\r\nk=4\r\n[C]\r\nc=5\r\n");
    PrivateProfile ini(path());
    PrivateProfile::Batch batch(ini);
    // The sections take turns on purpose, so each added key must find its place again after other
    // sections have grown. "New" is created by one write and then found by another as "new".
    const char* const writes[][3] = {
        {"C", "c2", "6"}, {"A", "ID_7", "7"}, {"b", "m", "8"}, {"New", "n", "9"}, {"A", "k", "10"},
        {"a", "ID_8", "11"}, {"Other", "o", "12"}, {"new", "N2", "13"}, {"C", "c3", "14"},
    };
    for (const auto& [section, key, value] : writes)
        batch.writeString(section, key, value);
    ASSERT_TRUE(batch.commit());
    const char* const reads[][2] = {
        {"", "top"}, {"A", "k"}, {"A", "id_7"}, {"A", "ID_8"}, {"B", "m"}, {"C", "c"}, {"C", "c2"},
        {"c", "C3"}, {"NEW", "n"}, {"New", "n2"}, {"other", "O"}, {"A", "none"}, {"Missing", "n"},
    };
    // What the stored parse answers, in the file and in a batch going on from it, is what a
    // fresh read of the file answers.
    const auto answers = [&] {
        QStringList got;
        // Each entry joins three answers: from the profile, from a new batch and from the batch
        // already committed. When they agree on 10, it reads "10/10/10".
        for (const auto& [section, key] : reads)
            got << ini.getString(section, key, "-") + u'/' + PrivateProfile::Batch(ini).getString(section, key, "-")
                       + u'/' + batch.getString(section, key, "-");
        for (const char* section : {"A", "B", "C", "New", "Other"})
            got << ini.sectionKeys(section).join(u',');
        return got;
    };
    // Must be taken before the cache is cleared, since these are the answers of the parse the
    // commit left behind. The second call then makes the profile read the file afresh.
    const QStringList stored = answers();
    PrivateProfile::clearCache();
    EXPECT_EQ(stored, answers());
    // Skips the entry for "top" and takes the next three: k, ID_7 and ID_8 of section A. This
    // guards against all sources agreeing on a wrong value.
    EXPECT_EQ(stored.mid(1, 3), (QStringList{"10/10/10", "7/7/7", "11/11/11"}));
    // ID_7 and ID_8 follow the last key of the first [A], ahead of the comment and the blank line,
    // in the order they were written. The second [a] is unchanged.
    EXPECT_EQ(readRaw(), QByteArray("top=0\r\n[A]\r\nk=10\r\nID_7=7\r\nID_8=11\r\n; note\r\n\r\n[B]\r\nm=8\r\n"
                                    "[a]\r\nk=4\r\n[C]\r\nc=5\r\nc2=6\r\nc3=14\r\n[New]\r\nn=9\r\nN2=13\r\n"
                                    "[Other]\r\no=12\r\n"));
}

TEST_F(PrivateProfileTest, OurOwnWriteIsReadWithoutAParseUntilTheFileChanges)
{
    writeRaw("[S]\r\nk=1\r\n");
    PrivateProfile ini(path());
    ASSERT_TRUE(ini.writeString("S", "k", "2"));
    // Taken after the write, so reads that the write itself needed do not count.
    const quint64 parsed = PrivateProfile::fileReads(path());
    EXPECT_EQ(ini.getInt("S", "k", 9), 2);
    EXPECT_EQ(PrivateProfile::fileReads(path()), parsed) << "the file still holds what was written";

    // Another program writes as many bytes within the same tick of the file clock.
    const QDateTime tick = QFileInfo(path()).lastModified();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[S]\r\nk=3\r\n");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(tick, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(ini.getInt("S", "k", 9), 3);
    // Exactly one more read: the foreign change was noticed, and one parse was enough to answer.
    EXPECT_EQ(PrivateProfile::fileReads(path()), parsed + 1);
}

TEST_F(PrivateProfileTest, AFileBeyondTheLimitIsReadAsEmptyAndNeverWritten)
{
    writeRaw("[A]\r\nk=1\r\n");
    {
        QFile grown(path());
        ASSERT_TRUE(grown.open(QIODevice::Append));
        // One byte over the limit. The old text still stands at the front, so a reader that
        // ignored the limit would find k=1 and not the default.
        ASSERT_TRUE(grown.resize(PrivateProfile::MaxFileSize + 1));
    }
    PrivateProfile::clearCache();
    PrivateProfile ini(path());
    EXPECT_TRUE(PrivateProfile::isTooLarge(path()));
    EXPECT_EQ(ini.getString("A", "k", "none"), QStringLiteral("none"));
    // Writing must be refused because the file reads as empty: storing that view plus one key
    // would wipe out the rest of the content.
    EXPECT_FALSE(ini.writeString("A", "k", "2"));
    EXPECT_FALSE(ini.deleteSection("A"));
    PrivateProfile::Batch batch(ini);
    // The batch takes the edit without complaint; the refusal comes from commit(), so its result
    // has to be checked.
    batch.writeString("A", "k", "3");
    EXPECT_FALSE(batch.commit());
    EXPECT_EQ(QFileInfo(path()).size(), PrivateProfile::MaxFileSize + 1);
}

}  // namespace
