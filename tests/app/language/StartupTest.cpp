/*
 * Runs the program's start and exit against folders in a temporary directory, without a window.
 * InitProgram picks a language pack from the program folder and ExitProgram writes the settings,
 * so the settings file is read after both. If no usable pack is found, the start fails with a
 * single message.
 */
#include "LanguageLibrary.h"
#include "LanguagePack.h"
#include "PackFixture.h"
#include "PrivateProfile.h"
#include "ScriptedPrompts.h"
#include "Startup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        QDir(m_tmp.path()).mkpath("program");
        // Only the program folder exists at this point. The settings file has not been written, so
        // the program starts from its defaults.
        m_folders = {m_tmp.filePath("program"), m_tmp.filePath("config/vistrel/vistrel.ini"),
                     m_tmp.filePath("data/vistrel/")};
    }
    QTemporaryDir m_tmp;
    StartupFolders m_folders;
    ScriptedPrompts m_prompts;
};

TEST_F(StartupTest, WithoutSettingsFileStartsWithDefaultsAndWritesThemAtExit)
{
    ASSERT_TRUE(writeNamedPack(QDir(m_folders.program), "LNGGB.lng", "English"));
    ASSERT_TRUE(InitProgram(m_folders));
    EXPECT_TRUE(m_prompts.prompts().isEmpty());
    EXPECT_EQ(languageLibraryName(), "LNGGB.lng");
    EXPECT_EQ(loadText(28), "English caption");
    ExitProgram();

    // Opened after ExitProgram, because the defaults are written at exit.
    const PrivateProfile ini(m_folders.settings);
    EXPECT_EQ(ini.getString("Application Language", "DLLName"), "LNGGB.lng");
    EXPECT_EQ(ini.getString("Clipboard options", "Name"), "Copy");
    EXPECT_EQ(ini.getString("Clipboard options", "Options"), "N0;O1;L0;P0;");
    EXPECT_EQ(ini.getString("Edit Options", "ZoomFactor"), "2");
    EXPECT_EQ(ini.getString("Edit Options", "DruproGridCX"), "8");
    EXPECT_EQ(ini.getString("Flags", "UpdListView"), "2000");
    EXPECT_EQ(ini.getString("Project Path", "Projects"), "Projects\\");
    // SaveOpenDir is a full path below the data folder, while Projects keeps its short form with a
    // backslash.
    EXPECT_EQ(ini.getString("Project Path", "SaveOpenDir"), m_folders.data + "Projects/");
}

TEST_F(StartupTest, WithoutAUsablePackTellsTheUserAndFails)
{
    // A pack is present, but version 1.0 makes it unusable, so this also covers the case of an
    // outdated pack.
    ASSERT_TRUE(writeNamedPack(QDir(m_folders.program), "LNGGB.lng", "English", "1.0"));
    EXPECT_FALSE(InitProgram(m_folders));
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    const auto& prompt = m_prompts.prompts().first();
    EXPECT_EQ(prompt.kind, "message");
    EXPECT_EQ(prompt.caption, "Error 2");
    // Start and end are compared separately, leaving the middle of the message open.
    EXPECT_TRUE(prompt.text.startsWith("No valid application language DLL found !\n")) << prompt.text.toStdString();
    EXPECT_TRUE(prompt.text.endsWith("The application will terminate now !"));
}

}  // namespace
