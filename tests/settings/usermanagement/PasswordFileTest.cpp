// PASSWORD.DAT: reading the panel's format, writing it byte for byte with its backup, both
// readable by their owner only and replaced whole, and the user names the file can hold.
#include "LanguagePack.h"
#include "PasswordFile.h"
#include "QStringPrint.h"
#include "TestApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for tests that work on real files. Each test gets a new object, and with it a temporary
// folder of its own that is deleted with the object, so no password file carries over from one
// test to the next. The language pack is the exception: it is set for the whole process, so SetUp
// installs it and TearDown takes it out again.
class PasswordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        auto pack = std::make_shared<LanguagePack>();
        // A failed assertion here ends SetUp and the test body is skipped. The pack has to be
        // current before the body runs, because the table of dates there calls loadText.
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("PASSWORD.DAT"));
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }

    // The file is flushed and closed when f goes out of scope, so callers can read it at once. A
    // failed assertion leaves only this helper, not the test that called it.
    void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
    // array.
    QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    std::vector<sUserEntry> load(const QByteArray& bytes)
    {
        write(path, bytes);
        return LoadPasswordFile(path, 1252);
    }
    static QFile::Permissions ownerOnly() { return QFile::ReadOwner | QFile::WriteOwner; }
    // Qt may also report the rights of the current user as separate flags. The mask drops them, so
    // that the result can be compared with ownerOnly() for equality.
    QFile::Permissions permissions(const QString& file)
    {
        return QFile::permissions(file) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    }

    QTemporaryDir dir;
    QString path;
};

}  // namespace

TEST_F(PasswordFileTest, HeaderOnlyEmptyAndUnendedLinesGiveNoUser)
{
    EXPECT_TRUE(load("").empty());
    EXPECT_TRUE(load("USER;PASSWORD;LEVEL;SETUP DATE\r\n").empty());
    EXPECT_TRUE(load("USER;PASSWORD;LEVEL;SETUP DATE").empty());
    // A file that is not there gives an empty list, just as one without users does.
    EXPECT_TRUE(LoadPasswordFile(dir.filePath(QStringLiteral("missing.dat")), 1252).empty());
    // The last user lacks its line end and is lost.
    const auto users = load("USER;PASSWORD;LEVEL;SETUP DATE\r\nann;x1;3;01.02.04\r\nbob;y2;4;01.02.04");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].name, QStringLiteral("ann"));
}

TEST_F(PasswordFileTest, FieldsAreCutAndRunsOfSeparatorsCountAsOne)
{
    // The first line is skipped whatever it says, and a bare line feed ends a line too. With ";;"
    // taken as one separator the fields move up: "5" becomes the password, "01.02.04" is read as
    // level 1, and no date is left, which gives 1 January 2000.
    auto users = load("H\na;;5;01.02.04\r\n");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].name, QStringLiteral("a"));
    EXPECT_EQ(users[0].password, QStringLiteral("5"));
    EXPECT_EQ(users[0].level, 1);
    EXPECT_EQ(users[0].setupDate, QDate(2000, 1, 1));

    const QByteArray longName(85, 'n');
    // The name field is 79 + 6 = 85 characters long. It is cut after 79 and the rest is not
    // dropped but becomes the next field, so every later field moves along by one.
    users = load("H\n" + longName.left(79) + "pqrstu;secret;7;05.03.04\r\n");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].name, QString(79, u'n'));
    EXPECT_EQ(users[0].password, QStringLiteral("pqrstu"));
    EXPECT_EQ(users[0].level, 0);  // "secret" has no digits
    EXPECT_EQ(users[0].setupDate, QDate(2004, 3, 5));  // read from "7;05.03.04"

    // Blanks around the fields go; the level is a signed 8-bit number.
    users = load("H\n  carl ; pw9 ;300; 31.12.37 \r\n");
    ASSERT_EQ(users.size(), 1u);
    // Only leading blanks are dropped: the one after "carl" stays, as does the one after "pw9".
    EXPECT_EQ(users[0].name, QStringLiteral("carl "));
    EXPECT_EQ(users[0].password, QStringLiteral("pw9 "));
    // 300 is 0x12C; its low byte 0x2C gives level 44.
    EXPECT_EQ(users[0].level, qint8(300 & 0xFF));
    EXPECT_EQ(users[0].setupDate, QDate(2037, 12, 31));
}

TEST_F(PasswordFileTest, SetupDatesInEveryWrittenForm)
{
    // Dots mean day first, dashes month first. A time before or after the date is ignored, a
    // missing year becomes 2000, and text without a usable date gives 1 January 2000. Only zeros
    // or the language pack's own text give a null date. 31.02.05 lies three days past the 28 days
    // of February 2005, hence 3 March.
    const struct {
        QString text;
        QDate date;
    } cases[] = {
        {QStringLiteral("31.12.37"), QDate(2037, 12, 31)},
        {QStringLiteral("12-31-2004"), QDate(2004, 12, 31)},
        {QStringLiteral("05.03.04 14:30"), QDate(2004, 3, 5)},
        {QStringLiteral("14:30:05 05.03.2004"), QDate(2004, 3, 5)},
        {QStringLiteral("2004"), QDate(2000, 1, 1)},
        {QStringLiteral(""), QDate(2000, 1, 1)},
        {QStringLiteral("7.5"), QDate(2000, 5, 7)},
        {QStringLiteral("31.02.05"), QDate(2005, 3, 3)},  // rolls over as the panel does
        {QStringLiteral("00.00.00"), QDate()},
        {loadText(TextNoSetupDate), QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSetupDate(c.text), c.date) << c.text.toStdString();
    EXPECT_TRUE(CompareWithSetupDate(0, 0, 0));
    EXPECT_FALSE(CompareWithSetupDate(1970, 8, 12));
}

TEST_F(PasswordFileTest, WritesTheGoldenFileAndReadsItBack)
{
    const std::vector<sUserEntry> users = {
        {QStringLiteral("admin"), QStringLiteral("Root1"), 9, QDate()},
        {QStringLiteral("ope"), QStringLiteral("abc"), 0, QDate(2004, 3, 5)},
        {QStringLiteral("Jürgen"), QStringLiteral("x"), 12, QDate(2037, 12, 31)},
        {QStringLiteral("guest"), QStringLiteral("g"), -1, QDate(2000, 1, 1)},
    };
    ASSERT_TRUE(SavePasswordFile(path, users, 1252));
    // Level 12 is written as -1, and a null date as 00.00.00, which stays distinct from 01.01.00
    // for the year 2000. The escape \xFC ends before "r" only because that is no hex digit; a
    // letter from a to f there would be taken into it.
    EXPECT_EQ(read(path), QByteArray("USER;PASSWORD;LEVEL;SETUP DATE\r\n"
                                     "admin;Root1;9;00.00.00\r\n"
                                     "ope;abc;0;05.03.04\r\n"
                                     "J\xFCrgen;x;-1;31.12.37\r\n"
                                     "guest;g;-1;01.01.00\r\n"));
    EXPECT_EQ(permissions(path), ownerOnly());
    const auto back = LoadPasswordFile(path, 1252);
    ASSERT_EQ(back.size(), users.size());
    // Levels are left out of the comparison because 12 went into the file as -1 and cannot come
    // back.
    for (size_t i = 0; i < users.size(); ++i) {
        EXPECT_EQ(back[i].name, users[i].name);
        EXPECT_EQ(back[i].setupDate, users[i].setupDate) << i;
    }
    // No backup without a file before.
    EXPECT_FALSE(QFile::exists(PasswordBackupPath(path)));
}

TEST_F(PasswordFileTest, TheBackupHoldsThePreviousFileAndAFailedWriteChangesNothing)
{
    write(path, "USER;PASSWORD;LEVEL;SETUP DATE\r\nold;o1;5;01.01.04\r\n");
    // Others may read the old file, so the checks below show that saving sets the rights itself
    // and does not pass on the old ones.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QByteArray previous = read(path);
    ASSERT_TRUE(SavePasswordFile(path, {{QStringLiteral("new"), QStringLiteral("n1"), 2, QDate(2010, 6, 1)}}, 1252));
    const QString backup = dir.filePath(QStringLiteral("PASSWORD.DA0"));
    EXPECT_EQ(read(backup), previous);
    EXPECT_EQ(permissions(backup), ownerOnly());
    EXPECT_EQ(permissions(path), ownerOnly());

    // The backup cannot be replaced (a folder stands in its place): neither file changes.
    const QByteArray current = read(path);
    ASSERT_TRUE(QFile::remove(backup));
    // The subfolder keeps the folder from being empty, so it cannot simply be removed or renamed
    // over to make room for the backup.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("PASSWORD.DA0/keep")));
    QString error;
    EXPECT_FALSE(SavePasswordFile(path, {{QStringLiteral("third"), QStringLiteral("t"), 1, QDate()}}, 1252, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(path), current);
    EXPECT_TRUE(QFileInfo(backup).isDir());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("PASSWORD.DAT")});

    // A folder that does not exist: a failure, nothing made.
    EXPECT_FALSE(SavePasswordFile(dir.filePath(QStringLiteral("none/PASSWORD.DAT")), {}, 1252));
}

TEST_F(PasswordFileTest, AnUploadedFileReplacesTheProjectsWithABackup)
{
    write(path, "USER;PASSWORD;LEVEL;SETUP DATE\r\nold;o1;5;01.01.04\r\n");
    const QByteArray previous = read(path);
    const QString uploaded = dir.filePath(QStringLiteral("up.dat"));
    write(uploaded, "USER;PASSWORD;LEVEL;SETUP DATE\r\npanel;p1;9;00.00.00\r\n");
    ASSERT_TRUE(ReplacePasswordFile(path, uploaded));
    // The uploaded file is still readable afterwards: its content is copied and the source stays
    // where it was.
    EXPECT_EQ(read(path), read(uploaded));
    EXPECT_EQ(read(PasswordBackupPath(path)), previous);
    EXPECT_EQ(permissions(path), ownerOnly());
    // A missing source makes the call fail, and the file installed before stays in place.
    EXPECT_FALSE(ReplacePasswordFile(path, dir.filePath(QStringLiteral("gone.dat"))));
    EXPECT_EQ(read(path), read(uploaded));
}

TEST(UserNameCheckTest, RefusesWhatWouldBreakTheFile)
{
    QString detail;
    // The last member is the number of the message expected, with 0 for an accepted name. The
    // limit of 79 counts encoded bytes, matching the cut made on loading. A line break is refused
    // like a semicolon, since "evil\r\nroot;x;9;00.00.00" would otherwise add a second user with
    // level 9. A leading blank would be lost on loading, so the name would not come back
    // unchanged.
    const struct {
        QString name;
        int codePage;
        unsigned text;
    } cases[] = {
        {QStringLiteral("Jürgen Maier"), 1252, 0},
        {QString(79, u'a'), 1252, 0},
        {QString(80, u'a'), 1252, TextNameTooLong},
        {QStringLiteral("日本"), 932, 0},
        {QString(40, u'日'), 932, TextNameTooLong},  // 80 bytes in the double-byte page
        {QString(), 1252, TextNameEmpty},
        {QStringLiteral("a;b"), 1252, TextNameSeparator},
        {QStringLiteral("evil\r\nroot;x;9;00.00.00"), 1252, TextNameSeparator},
        {QStringLiteral("tab\there"), 1252, TextNameSeparator},
        {QStringLiteral(" lead"), 1252, TextNameBlanks},
        {QStringLiteral("trail "), 1252, TextNameBlanks},
        {QStringLiteral("Ωmega"), 1252, TextNameNotEncodable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckUserName(c.name, c.codePage, &detail), c.text) << c.name.toStdString();
    // Called again on its own so that the check does not depend on which row of the table comes
    // last. The detail holds just the character that code page 1252 lacks, not the whole name.
    CheckUserName(QStringLiteral("Ωmega"), 1252, &detail);
    EXPECT_EQ(detail, QStringLiteral("Ω"));
}
