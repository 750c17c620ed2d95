// Starts the built program the way a user or CI does and checks what it leaves behind.
#include "PrivateProfile.h"
#include "QStringPrint.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built program as a separate process and judges it by its exit code and the files it
// leaves. Each test has a temporary folder for configuration and data, so the user's own settings
// are neither read nor changed. Runs within one test share that folder, which lets a second start
// meet the settings of the first.
class Program : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    int run(const QStringList& arguments)
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        // The program ends by itself after this time. The 60 seconds below are just the limit for
        // a start that hangs.
        env.insert("VISTREL_QUIT_AFTER_MS", "400");
        // Removed so that the platform given on the command line decides, whatever the calling
        // shell has set.
        env.remove("QT_QPA_PLATFORM");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VISTREL_BIN_DIR) + "/vistrel", arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        return program.exitCode();
    }
    PrivateProfile settings() const
    {
        // The file is written by another process, so values cached from an earlier reading would
        // be stale. The flag test reads it twice.
        PrivateProfile::clearCache();
        return PrivateProfile(m_dir.filePath("config/vistrel/vistrel.ini"));
    }

    QTemporaryDir m_dir;
};

TEST_F(Program, StartsWritesItsDefaultSettingsAndEnds)
{
    EXPECT_EQ(run({"-platform", "offscreen", "/nobanner"}), 0);
    const PrivateProfile ini = settings();
    EXPECT_EQ(ini.getString("Clipboard options", "Name"), "Copy");
    EXPECT_EQ(ini.getString("Clipboard options", "Options"), "N0;O1;L0;P0;");
    EXPECT_TRUE(ini.getString("Application Language", "DLLName").startsWith("LNG"));
    EXPECT_EQ(ini.getString("Edit Options", "ZoomFactor"), "2");
    EXPECT_EQ(ini.getString("Toolbar-Summary", "Bars"), "9");
    EXPECT_EQ(ini.getString("Toolbar", "317"), "1");
    EXPECT_FALSE(ini.getString("Windows", "MainFrame").isEmpty());
    EXPECT_TRUE(ini.hasSection("DockedWindow"));
    // Without the argument the flag is not written at all, not even with a default value.
    EXPECT_FALSE(ini.hasKey("Flags", "OutPutFile"));
    EXPECT_TRUE(QDir(m_dir.filePath("data/vistrel/Projects")).exists());
}

TEST_F(Program, TheOutputFileFlagIsKeptInTheSettings)
{
    EXPECT_EQ(run({"-platform", "offscreen", "-nobanner", "-OUTPUTFILE::OFF"}), 0);
    EXPECT_EQ(settings().getString("Flags", "OutPutFile"), "0");
    // The same switch with the other prefix and in lower case. It must be understood too and
    // replace the 0 stored by the first run.
    EXPECT_EQ(run({"-platform", "offscreen", "/nobanner", "/outputfile::on"}), 0);
    EXPECT_EQ(settings().getString("Flags", "OutPutFile"), "1");
}

}  // namespace
