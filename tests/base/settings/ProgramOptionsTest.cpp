/*
 * Runs the settings code through a whole program life: ReadStartupSettings fills the globals and
 * the object behind programOptions() from an ini file, and WriteExitSettings stores them again.
 * The fixture gives each of its tests an ini file of its own in a temporary folder, so a test
 * decides what start-up finds by writing keys first, or by writing none. Expectations then look at
 * both sides, the values in memory and the keys in the file. The last test needs no file and
 * checks a single string comparison.
 */
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace SettingsKeys;

namespace {

class ProgramOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // SetUp only composes the two paths and creates neither folder. A test that starts without
        // settings therefore also shows that start-up and exit cope with missing folders.
        m_ini = m_tmp.filePath(QStringLiteral("config/vistrel/vistrel.ini"));
        m_data = m_tmp.filePath(QStringLiteral("data/vistrel/"));
        ProgramSettings::setFile(m_ini);
        // The profile cache is static and outlives a test, so it is emptied before the first read
        // of the new file.
        PrivateProfile::clearCache();
    }
    // Builds a new profile object on each call, so an expectation after WriteExitSettings does not
    // look through an object made before it.
    PrivateProfile ini() const { return PrivateProfile(m_ini); }

    QTemporaryDir m_tmp;
    QString m_ini;
    QString m_data;
};

TEST_F(ProgramOptionsTest, MissingFileGivesDefaultsAndIsWrittenBack)
{
    // Values left over from an earlier run in this process must not survive.
    g_ZoomFaktor = 7;
    g_BildGrid = QSize(1, 1);
    QFile::remove(m_ini);

    ReadStartupSettings(m_data);

    EXPECT_EQ(g_ZoomFaktor, 2);
    EXPECT_EQ(g_bGraficPreview, 1);
    for (QSize grid : {g_GraficGrid, g_BildGrid, g_HelpGrid, g_DruproGrid})
        EXPECT_EQ(grid, QSize(8, 8));
    for (int flags : {g_nBildGrid, g_nHelpGrid, g_nDruproGrid})
        EXPECT_EQ(flags, 3);
    const ProgramOptions& o = programOptions();
    EXPECT_EQ(o.debug, 0);
    EXPECT_EQ(o.codeInfo, 0);
    EXPECT_EQ(o.updNameList, -1);
    EXPECT_EQ(o.updListView, 2000);
    EXPECT_TRUE(o.ignoredWarnings.isEmpty());
    EXPECT_FALSE(o.dao36);
    EXPECT_EQ(o.keepListSort, 1);
    EXPECT_EQ(o.useHtmlHelp, 0);
    EXPECT_EQ(o.projectsSubFolder, "Projects\\");
    EXPECT_EQ(o.fontsSubFolder, "Fonts\\");
    EXPECT_EQ(o.functsSubFolder, "Funct\\");
    EXPECT_EQ(o.graficsSubFolder, "Grafic\\");
    // The sub-folder names keep a trailing backslash, but the folder built from them uses forward
    // slashes: the data folder plus "Projects\" becomes ".../data/vistrel/Projects/". Nothing in
    // the test creates that folder, so its existence shows that start-up did.
    const QString projects = m_data + QStringLiteral("Projects/");
    EXPECT_EQ(o.projectsFolder, projects);
    EXPECT_TRUE(QDir(projects).exists());
    EXPECT_EQ(g_sSaveOpenDir, projects);

    // The clipboard defaults are seeded at start-up already.
    EXPECT_EQ(ini().getString(ClipboardOptions, ClipboardName), "Copy");
    EXPECT_EQ(ini().getString(ClipboardOptions, ClipboardOptionLetters), "N0;O1;L0;P0;");

    ASSERT_TRUE(WriteExitSettings());
    const PrivateProfile written = ini();
    // The comparison of string lists includes their order, so this pins which keys the exit writes
    // and also their sequence in the section.
    const QStringList editKeys{"ZoomFactor",   "GraficPreview", "GraficGridCX", "GraficGridCY", "BildGrid",
                               "BildGridCX",   "BildGridCY",    "HelpGrid",     "HelpGridCX",   "HelpGridCY",
                               "DruproGrid",   "DruproGridCX",  "DruproGridCY"};
    EXPECT_EQ(written.sectionKeys(c_strEditOptions), editKeys);
    EXPECT_EQ(written.getString(c_strEditOptions, c_strZoomFaktor), "2");
    EXPECT_EQ(written.getString(c_strEditOptions, c_strHelpGridcy), "8");
    // The exact list also shows that an empty list of ignored warnings adds no key to this
    // section.
    EXPECT_EQ(written.sectionKeys(Flags), (QStringList{"Debug", "Codeinfo", "UpdNameList", "UpdListView"}));
    EXPECT_EQ(written.getString(Flags, UpdNameList), "-1");
    EXPECT_EQ(written.getString(Flags, UpdListView), "2000");
    EXPECT_EQ(written.getString(ProjectPath, Functs), "Funct\\");
    EXPECT_EQ(written.getString(ProjectPath, SaveOpenDir), projects);
    EXPECT_EQ(written.getString(ClipboardOptions, ClipboardName), "Copy");
}

TEST_F(ProgramOptionsTest, StoredValuesAreReadAndChangesWrittenBack)
{
    const QString elsewhere = m_tmp.filePath(QStringLiteral("elsewhere/"));
    // The folder has to exist before start-up, because a stored folder that is gone is replaced by
    // the projects folder and the test would then see the wrong path.
    QDir().mkpath(elsewhere);
    {
        PrivateProfile f = ini();
        f.writeString(c_strEditOptions, c_strZoomFaktor, "4");
        f.writeString(c_strEditOptions, c_strBildGridcx, "16");
        f.writeString(c_strEditOptions, c_strDruproGrid, "0");
        f.writeString(Flags, Debug, "1");
        f.writeString(Flags, WarningIgnoreFormat.arg(0), "100");
        f.writeString(Flags, WarningIgnoreFormat.arg(1), "200");
        f.writeString(Flags, WarningIgnoreFormat.arg(3), "300");  // after the gap: not read
        f.writeString(Flags, DAO, "3.6");
        f.writeString(SortItem, KeepListSort, "0");
        f.writeString(ProjectPath, SaveOpenDir, elsewhere);
        f.writeString(ProjectPath, Grafics, "Bilder\\");
        f.writeString(ClipboardOptions, ClipboardName, QString(60, u'n'));
        // The longest value the options page writes survives a start and an exit.
        f.writeString(ClipboardOptions, ClipboardOptionLetters, "N2;O1;L2;P65535;");
    }

    ReadStartupSettings(m_data);

    EXPECT_EQ(g_ZoomFaktor, 4);
    // Only the width was stored, as 16. The height has no key and takes its default of 8, so each
    // half of a grid falls back on its own.
    EXPECT_EQ(g_BildGrid, QSize(16, 8));
    EXPECT_EQ(g_nDruproGrid, 0);
    const ProgramOptions& o = programOptions();
    EXPECT_EQ(o.debug, 1);
    // The numbered keys are read from 0 upwards until one is missing: 0 and 1 give 100 and 200, 2
    // is absent, and the 300 under 3 is never reached.
    EXPECT_EQ(o.ignoredWarnings, (QList<int>{100, 200}));
    EXPECT_TRUE(o.dao36);
    EXPECT_EQ(o.keepListSort, 0);
    EXPECT_EQ(o.projectsFolder, elsewhere);
    EXPECT_EQ(g_sSaveOpenDir, elsewhere);
    EXPECT_EQ(o.graficsSubFolder, "Bilder\\");
    // The stored name has 60 characters and 49 of them arrive, so longer names are cut and not
    // rejected.
    EXPECT_EQ(o.clipboardName, QString(49, u'n'));

    // One change goes through a global and one through the options object, as the exit has to
    // collect values from both places.
    g_ZoomFaktor = 3;
    programOptions().codeInfo = 1;
    ASSERT_TRUE(WriteExitSettings());
    EXPECT_EQ(ini().getInt(c_strEditOptions, c_strZoomFaktor, 0), 3);
    EXPECT_EQ(ini().getInt(Flags, Codeinfo, 0), 1);
    EXPECT_EQ(ini().getString(ProjectPath, Grafics), "Bilder\\");
    EXPECT_EQ(o.clipboardOptions, "N2;O1;L2;P65535;");
    EXPECT_EQ(ini().getString(ClipboardOptions, ClipboardOptionLetters), "N2;O1;L2;P65535;");
}

TEST_F(ProgramOptionsTest, StaleOrEmptyDialogFolderFallsBackToProjects)
{
    const QString projects = m_data + QStringLiteral("Projects/");
    // The first value names a folder that was never created, the second is a null string. Both
    // have to end at the projects folder.
    for (const QString& stored : {m_tmp.filePath(QStringLiteral("gone/")), QString()}) {
        SCOPED_TRACE(stored.toStdString());
        PrivateProfile f = ini();
        // The exit of the first round stored the projects folder under this key, so the second
        // round has to overwrite it to start from an empty value.
        f.writeString(ProjectPath, SaveOpenDir, stored);
        // Cleared so that the value expected below can only come from this start-up and not from
        // the round before.
        g_sSaveOpenDir.clear();
        ReadStartupSettings(m_data);
        EXPECT_EQ(g_sSaveOpenDir, projects);
        EXPECT_FALSE(programOptions().projectsFolder.isEmpty());
        ASSERT_TRUE(WriteExitSettings());
        EXPECT_EQ(ini().getString(ProjectPath, SaveOpenDir), projects);
    }
}

TEST(Dao36, OnlyThreePointSixSelectsIt)
{
    // The value is compared as text and not as a number: "3.60" equals 3.6 numerically but is not
    // accepted, and a leading blank or a trailing letter fails too.
    const struct {
        const char* value;
        bool dao36;
    } cases[] = {{"3.6", true}, {"3.51", false}, {"3.60", false}, {" 3.6", false}, {"", false}, {"3.6x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(SelectsDao36(QString::fromLatin1(c.value)), c.dao36) << c.value;
}

}  // namespace
