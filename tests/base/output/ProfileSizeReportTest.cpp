// A profile too large to be read is named in the output window with the limit, once.
#include "OutText.h"
#include "PrivateProfile.h"
#include "QStringPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps only non-empty text sent to tab 2, so blank messages do not disturb the count of reports.
class Lines final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        if (tab == 2 && !text.isEmpty())
            lines.append(text);
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;
};

}  // namespace

TEST(ProfileSizeReport, AnOversizedProfileIsNamedWithTheLimitOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    Lines host;
    // Registered before the first profile is read, since the report is sent during reading.
    setOutputHost(&host);
    const QString big = dir.filePath(QStringLiteral("Huge.ini"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Section]\r\nKey=value\r\n");
        // One byte over the limit. The file starts with a valid section and key, so getting the
        // default can only mean that the file was refused, not that the key is absent.
        ASSERT_TRUE(file.resize(PrivateProfile::MaxFileSize + 1));
    }
    const QString small = dir.filePath(QStringLiteral("Small.ini"));
    {
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Section]\r\nKey=value\r\n");
    }
    PrivateProfile::clearCache();
    const PrivateProfile profile(big);
    EXPECT_EQ(profile.getString(QStringLiteral("Section"), QStringLiteral("Key"), QStringLiteral("none")),
              QStringLiteral("none"));
    // A second read of the same profile gives the default again but must not add a second report.
    EXPECT_EQ(profile.getInt(QStringLiteral("Section"), QStringLiteral("Other"), 7), 7);
    // A small file with the same content reads normally and adds no line.
    EXPECT_EQ(PrivateProfile(small).getString(QStringLiteral("Section"), QStringLiteral("Key")), QStringLiteral("value"));
    // The host is local and must be unregistered before it is destroyed.
    setOutputHost(nullptr);

    ASSERT_EQ(host.lines.size(), 1) << str(host.lines.join(u'\n'));
    // The path is expected with the separators of the platform.
    EXPECT_TRUE(host.lines[0].contains(QDir::toNativeSeparators(big))) << str(host.lines[0]);
    EXPECT_TRUE(host.lines[0].contains(QStringLiteral("16 MB"))) << str(host.lines[0]);
}
