// The driver files the driver-file dialog offers.
#include "DriverFileChoice.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// An ASSERT in this helper leaves the helper alone, so a test goes on after a failed open. The
// file closes on return, which puts the content on disk before a test builds its DriverFileChoice.
void touch(const QString& path, const QByteArray& content = QByteArray())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class DriverFileChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        // The closing slash is part of the value, because tests append file names directly to it.
        folder = program.path() + "/";
        QDir(folder).mkpath("Graphic");
    }
    QTemporaryDir program;
    QString folder;
};

TEST_F(DriverFileChoices, AFolderWithoutDriverFilesOffersOnlyTheGenericEntry)
{
    // A file that does not match the pattern is left out, and an empty result is replaced by one
    // generic entry with code 10.
    touch(folder + "Graphic/README.txt");
    const DriverFileChoice choice(folder, "Graphic", "QP51.SYS");
    ASSERT_EQ(choice.entries().size(), 1);
    EXPECT_TRUE(choice.entries()[0].text.endsWith("  Generic"));
    EXPECT_EQ(DriverFileChoice::resultCode(choice.entries()[0]), 10);
}

TEST_F(DriverFileChoices, FilesMatchCaseBlindAndShowTheirClassOrQuestionMarks)
{
    // In both accepted names the result code is the last group divided by ten: 1100 gives 110 and
    // 0120 gives 12.
    touch(folder + "Graphic/qp51_01_02_03_1100.sys");
    touch(folder + "Graphic/QP51_01_02_03_0120.SYS");
    touch(folder + "Graphic/QP51_01_02_1100.SYS");  // one group short: no driver file
    // Just 1100 gets a class name here, so the 0120 file has to show the question marks.
    touch(folder + "DriverInfo.cfg", "[DriverClass]\r\n1100=User protocol\r\n");
    const DriverFileChoice choice(folder, "graphic", "QP51.SYS");
    EXPECT_EQ(choice.pattern(), "QP51_??_??_??_????.SYS");
    ASSERT_EQ(choice.entries().size(), 2);
    // Keyed by file name, so the checks do not depend on the order in which entries are listed.
    QMap<QString, DriverFileEntry> byFile;
    for (const DriverFileEntry& e : choice.entries())
        byFile.insert(DriverFileChoice::fileOf(e.text), e);
    ASSERT_TRUE(byFile.contains("qp51_01_02_03_1100.sys"));
    EXPECT_EQ(DriverFileChoice::classOf(byFile["qp51_01_02_03_1100.sys"].text), "User protocol");
    EXPECT_EQ(DriverFileChoice::resultCode(byFile["qp51_01_02_03_1100.sys"]), 110);
    EXPECT_EQ(DriverFileChoice::classOf(byFile["QP51_01_02_03_0120.SYS"].text), "? ? ?");
    EXPECT_EQ(DriverFileChoice::resultCode(byFile["QP51_01_02_03_0120.SYS"]), 12);
}

// The driver files our devices ship, as the program folder holds them: each shows its class
// from the program folder's DriverInfo.cfg, none "? ? ?".
TEST(ShippedDriverFiles, EachShowsItsClass)
{
    const QString programFolder = QStringLiteral(VISTREL_BIN_DIR "/");
    // Captures what stands before the four number groups and the extension after them, so
    // QP51_01_02_03_1100.sys asks for the driver QP51.sys.
    static const QRegularExpression dated(QStringLiteral("^(.+)_\\d\\d_\\d\\d_\\d\\d_\\d{4}\\.([^.]+)$"));
    int files = 0;
    for (const QString& device : QDir(programFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& file : QDir(programFolder + device).entryList(QDir::Files)) {
            const QRegularExpressionMatch m = dated.match(file);
            if (!m.hasMatch())
                continue;
            ++files;
            const DriverFileChoice choice(programFolder, device, m.captured(1) + u'.' + m.captured(2));
            for (const DriverFileEntry& entry : choice.entries())
                EXPECT_NE(DriverFileChoice::classOf(entry.text), "? ? ?") << entry.text.toStdString();
        }
    }
    // Without this check an empty program folder would pass, since the loops would compare
    // nothing.
    EXPECT_GT(files, 0);
}

}  // namespace
