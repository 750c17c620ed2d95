// File associations under temporary XDG folders: the desktop entry and the ".pin" type
// are written, the handler a registration replaces is kept once and given back, and the
// tools run by name with the folders in their environment.
#include "GlobalOptionsModel.h"
#include "LanguagePack.h"
#include "OptionsTestSupport.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests the file associations inside a temporary folder that holds data, configuration and
// settings. Register writes the desktop entry, for pin also a type package, and makes the program
// the default through xdg-mime; Unregister gives the type back to the handler kept in the settings
// or takes the program out of mimeapps.list. FakeXdgTools plays the tools and logs the calls,
// except in one test that runs the real ones. Results are compared by file content, and readAll
// gives an empty text for a file that cannot be opened.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The folder is made first, because QFile creates no directories. A failed ASSERT leaves only this
// function, the calling test goes on.
void writeAll(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class XdgAssociations : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        // The replaced handlers are kept in the settings file, so it has to lie in the temporary
        // folder as well.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
    }
    // The data and config folders need not exist yet. The default program path is only text for
    // the Exec line; nothing is started from it.
    XdgDesktopIntegration::Setup setup(ToolRunner runner, const QString& program = QStringLiteral("/opt/vistrel/vistrel"))
    {
        return {dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("config")), program, std::move(runner)};
    }
    QString saved(const char* ext) const { return ProgramSettings::getString(QStringLiteral("File Associations"), QLatin1String(ext)); }

    QTemporaryDir dir;
    FakeXdgTools tools;
};

}  // namespace

TEST_F(XdgAssociations, RegisteringPinWritesTheEntryAndTheTypeAndMakesItTheDefault)
{
    XdgDesktopIntegration desktop(setup(tools.runner()));
    // The fake's table is still empty, so the query answers with a bare line break, which must not
    // count as registered.
    EXPECT_FALSE(desktop.IsRegistered(QStringLiteral("pin")));
    ASSERT_TRUE(desktop.Register(QStringLiteral("pin")));

    const QString entry = readAll(desktop.desktopFilePath());
    EXPECT_EQ(desktop.desktopFilePath(), dir.filePath(QStringLiteral("data/applications/vistrel.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=/opt/vistrel/vistrel -nobanner %f\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-vistrel-pin;\n"))) << entry.toStdString();
    const QString package = readAll(dir.filePath(QStringLiteral("data/mime/packages/vistrel-pin.xml")));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/x-vistrel-pin\">")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.pin\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>vistrel Project</comment>")));
    EXPECT_TRUE(tools.calls.contains(QStringLiteral("update-mime-database ") + dir.filePath(QStringLiteral("data/mime"))));
    // The default is set last, after the type package has been written and the database brought up
    // to date.
    EXPECT_EQ(tools.calls.last(), QStringLiteral("xdg-mime default vistrel.desktop application/x-vistrel-pin"));
    // The fake keeps only the environment of the latest call, so this checks the one that set the
    // default.
    EXPECT_TRUE(tools.environment.contains(QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("data"))));
    EXPECT_TRUE(tools.environment.contains(QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config"))));
    EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("pin")));
    // Nothing had the type before: nothing is kept.
    EXPECT_EQ(saved("pin"), QString());

    // A second type joins the entry.
    ASSERT_TRUE(desktop.Register(QStringLiteral("mdb")));
    EXPECT_TRUE(readAll(desktop.desktopFilePath())
                    .contains(QStringLiteral("\nMimeType=application/x-vistrel-pin;application/vnd.ms-access;\n")));
}

TEST_F(XdgAssociations, ThePreviousHandlerIsKeptOnceAndGivenBackOnUnregistration)
{
    // Puts a handler in place for Register to find and replace.
    tools.defaults[QStringLiteral("application/zip")] = QStringLiteral("org.gnome.FileRoller.desktop");
    XdgDesktopIntegration desktop(setup(tools.runner()));
    ASSERT_TRUE(desktop.Register(QStringLiteral("zip")));
    EXPECT_EQ(saved("zip"), QStringLiteral("org.gnome.FileRoller.desktop"));
    EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("zip")));

    // Another program took the type meanwhile; the first handler stays the one kept.
    tools.defaults[QStringLiteral("application/zip")] = QStringLiteral("ark.desktop");
    ASSERT_TRUE(desktop.Register(QStringLiteral("zip")));
    // By now the program itself is the default. This second call must not keep the program's own
    // entry as the one to give back.
    ASSERT_TRUE(desktop.Register(QStringLiteral("zip")));
    EXPECT_EQ(saved("zip"), QStringLiteral("org.gnome.FileRoller.desktop"));

    // Emptied so that the comparison sees nothing but the call made by Unregister.
    tools.calls.clear();
    ASSERT_TRUE(desktop.Unregister(QStringLiteral("zip")));
    EXPECT_EQ(tools.calls, QStringList{QStringLiteral("xdg-mime default org.gnome.FileRoller.desktop application/zip")});
    EXPECT_FALSE(desktop.IsRegistered(QStringLiteral("zip")));
    // The entry offered only this type: it is gone.
    EXPECT_FALSE(QFile::exists(desktop.desktopFilePath()));

    // When xdg-mime fails, both directions must report it instead of claiming success.
    tools.failingTools = {QStringLiteral("xdg-mime")};
    EXPECT_FALSE(desktop.Register(QStringLiteral("zip")));
    EXPECT_FALSE(desktop.Unregister(QStringLiteral("zip")));
}

TEST_F(XdgAssociations, WithoutAKeptHandlerUnregisteringTakesOurDefaultOutOfTheList)
{
    XdgDesktopIntegration desktop(setup(tools.runner()));
    // Nothing was registered through the settings here, so no handler is kept for either type. The
    // mdb line must lose only the program and keep other.desktop, the zip line named nobody else
    // and must vanish, and the section of added associations stays as it was.
    writeAll(desktop.mimeAppsPath(), "[Added Associations]\napplication/vnd.ms-access=vistrel.desktop;\n\n"
                                     "[Default Applications]\napplication/vnd.ms-access=vistrel.desktop;other.desktop;\n"
                                     "text/plain=gedit.desktop\napplication/zip=vistrel.desktop\n");
    ASSERT_TRUE(desktop.Unregister(QStringLiteral("mdb")));
    ASSERT_TRUE(desktop.Unregister(QStringLiteral("zip")));
    EXPECT_EQ(readAll(desktop.mimeAppsPath()),
              QStringLiteral("[Added Associations]\napplication/vnd.ms-access=vistrel.desktop;\n\n"
                             "[Default Applications]\napplication/vnd.ms-access=other.desktop;\n"
                             "text/plain=gedit.desktop\n"));
    // An extension outside the supported ones is refused.
    EXPECT_FALSE(desktop.Register(QStringLiteral("exe")));
}

TEST_F(XdgAssociations, TheExecLineQuotesOnlyWhereTheEntryFormatAsks)
{
    // A space asks for quotes, and a dollar sign asks for quotes and a backslash before it. A
    // percent sign is doubled without quotes, because a single one would start a field code like
    // the %f at the end.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/vistrel/vistrel", "/opt/vistrel/vistrel -nobanner %f"},
        {"/opt/my apps/vistrel", "\"/opt/my apps/vistrel\" -nobanner %f"},
        {"/opt/a$b/vistrel", "\"/opt/a\\$b/vistrel\" -nobanner %f"},
        {"/opt/100%/vistrel", "/opt/100%%/vistrel -nobanner %f"},
    };
    for (const auto& [path, exec] : cases)
        EXPECT_EQ(XdgDesktopIntegration::execLine(QLatin1String(path)), QLatin1String(exec)) << path;
}

TEST_F(XdgAssociations, TheSystemToolsAgreeWithWhatWeWrite)
{
    // The real tools are not present on every machine, so the test is skipped there and does not
    // fail.
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/xdg-mime")) || !QFileInfo::exists(QStringLiteral("/usr/bin/update-mime-database")))
        GTEST_SKIP() << "xdg-utils or shared-mime-info missing (scripts/deps installs them)";
    // Uses the real runner and the path of the running test program. The folders are still the
    // temporary ones, so the user's own associations stay untouched.
    XdgDesktopIntegration desktop(setup(RunSystemTool, QCoreApplication::applicationFilePath()));
    EXPECT_FALSE(desktop.IsRegistered(QStringLiteral("pin")));
    ASSERT_TRUE(desktop.Register(QStringLiteral("pin")));
    EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("pin")));
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("config/mimeapps.list")))
                    .contains(QStringLiteral("application/x-vistrel-pin=vistrel.desktop")));
    // globs2 is produced by update-mime-database, so the pattern appears there only if the tool
    // accepted the written package.
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("data/mime/globs2"))).contains(QStringLiteral("*.pin")));
    ASSERT_TRUE(desktop.Unregister(QStringLiteral("pin")));
    EXPECT_FALSE(desktop.IsRegistered(QStringLiteral("pin")));
    // A tool that cannot be started must come back as not ok.
    EXPECT_FALSE(RunSystemTool(QStringLiteral("no-such-tool-here"), {}, {}).ok);
}

TEST_F(XdgAssociations, AFailingToolSaysSoWithTheExtensionAndPutsTheBoxBack)
{
    auto pack = std::make_shared<LanguagePack>();
    // The message text is compared below, so a real language file has to be loaded.
    ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
    setCurrentLanguagePack(pack);
    ScriptedPrompts prompts;
    // Only the type database fails. Pin needs it for its own type, while mdb uses a type that
    // exists already and still gets through.
    tools.failingTools = {QStringLiteral("update-mime-database")};
    XdgDesktopIntegration desktop(setup(tools.runner()));
    GlobalOptionsModel model(desktop);
    ProgramSettings::writeInt("Flags", "OutPutFile", 1);
    // Read comes before the edits, as Store acts on the difference between the boxes and what was
    // read.
    model.Read();
    model.flags[std::size_t(programFlagIndex(QStringLiteral("OutPutFile")))] = false;
    model.registered = {true, true, false};
    EXPECT_EQ(model.Store(), -1);
    // The pack is global and is taken out before the checks, so a failing ASSERT cannot leave it
    // behind.
    setCurrentLanguagePack(nullptr);
    // The first box is mdb and stays set, the second is pin and falls back. The values as read
    // show the same, so they follow what really happened and not what was asked for.
    EXPECT_EQ(model.registered, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(model.registeredAsRead(), (std::array<bool, 3>{true, false, false}));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.endsWith(QStringLiteral(" 5703")));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral(".pin.")));
    // The switches were written first and stay.
    EXPECT_EQ(ProgramSettings::getInt("Flags", "OutPutFile", 1), 0);
    EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("mdb")));
}
