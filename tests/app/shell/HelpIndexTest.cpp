/*
 * Writes small help maps into a temporary folder, lets UpdateHelpIndex build an index from their
 * #define lines and reads it back as an ini file. Each help number becomes a section that names
 * its help file; Info holds the number of maps and Errors the numbers defined twice. The return
 * value tells whether the index was written, which the tests steer by setting file times.
 */
#include "HelpIndex.h"

#include "PrivateProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "QStringPrint.h"

#include <gtest/gtest.h>

namespace {

class HelpIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_index = m_dir.filePath("HtmlFind.ids");
    }
    void writeMap(const QString& name, const QByteArray& text, const QDateTime& time = QDateTime())
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        if (time.isValid()) {
            // The time is set in a second opening, since the write itself stamps the file with the
            // present. ReadWrite keeps the content, which WriteOnly would cut to nothing.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(time, QFileDevice::FileModificationTime);
        }
    }
    void setIndexTime(const QDateTime& time)
    {
        QFile f(m_index);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(time, QFileDevice::FileModificationTime);
    }
    PrivateProfile index() const
    {
        // The index is rewritten between reads, and a cached copy would show its former content.
        PrivateProfile::clearCache();
        return PrivateProfile(m_index);
    }

    QTemporaryDir m_dir;
    QString m_index;
};

TEST_F(HelpIndexTest, MapsEveryNumberToItsHelpFileAndCountsTheMaps)
{
    writeMap("Main.hm", "#define HIDC_A 1001\n   #define HIDC_B 1002\n#define HIDC_ZERO 0\n// 1003\n");
    writeMap("Pages.hm", "#define HIDP 2001\n");
    EXPECT_TRUE(UpdateHelpIndex(m_dir.path(), m_index));
    const PrivateProfile ini = index();
    EXPECT_EQ(ini.getInt("Info", "FileCount", 0), 2);
    EXPECT_EQ(ini.getString("1001", "HelpFile"), "Main.chm");
    EXPECT_EQ(ini.getString("1002", "HelpFile"), "Main.chm");
    EXPECT_EQ(ini.getString("2001", "HelpFile"), "Pages.chm");
    EXPECT_FALSE(ini.hasSection("0"));
    EXPECT_FALSE(ini.hasSection("1003"));
}

TEST_F(HelpIndexTest, ASecondDefinitionIsAnErrorAndTheFirstFileStays)
{
    writeMap("A.hm", "#define X 500\n");
    writeMap("B.hm", "#define Y 500\n");
    ASSERT_TRUE(UpdateHelpIndex(m_dir.path(), m_index));
    const PrivateProfile ini = index();
    EXPECT_EQ(ini.getString("500", "HelpFile"), "A.chm");
    EXPECT_EQ(ini.getString("Errors", "Error1"), "ID 500 re-definition: in file B.chm (noticed in A.chm)");
    EXPECT_FALSE(ini.hasKey("Errors", "Error2"));
}

TEST_F(HelpIndexTest, AnUpToDateIndexStaysUntilAMapChangesOrComesAlong)
{
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (int i = 1; i <= 4; ++i)
        writeMap(QStringLiteral("M%1.hm").arg(i), QByteArray("#define A ") + QByteArray::number(i * 10) + "\n", old);
    ASSERT_TRUE(UpdateHelpIndex(m_dir.path(), m_index));
    // The index is now one minute newer than the four maps, so nothing calls for a rebuild.
    setIndexTime(old.addSecs(60));
    EXPECT_FALSE(UpdateHelpIndex(m_dir.path(), m_index));

    writeMap("M2.hm", "#define A 99\n");  // touched now
    EXPECT_TRUE(UpdateHelpIndex(m_dir.path(), m_index));
    EXPECT_FALSE(index().hasSection("20"));  // rewritten completely
    EXPECT_EQ(index().getString("99", "HelpFile"), "M2.chm");

    // Puts the index ahead of M2.hm, which was written a moment ago.
    setIndexTime(QDateTime::currentDateTime().addSecs(60));
    EXPECT_FALSE(UpdateHelpIndex(m_dir.path(), m_index));
    // This map is older than the index, so its time cannot cause the rebuild; what differs is the
    // count, 4 in the index against 5 in the folder.
    writeMap("M5.hm", "#define B 50\n", old);
    EXPECT_TRUE(UpdateHelpIndex(m_dir.path(), m_index));
    EXPECT_EQ(index().getInt("Info", "FileCount", 0), 5);
}

TEST_F(HelpIndexTest, WithoutMapsNothingIsWritten)
{
    EXPECT_FALSE(UpdateHelpIndex(m_dir.path(), m_index));
    EXPECT_FALSE(QFile::exists(m_index));
}

}  // namespace
