// New project databases, and the converters of built-in rows.
#include "DefaultRecords.h"
#include "NewProjekt.h"
#include "ProjectSchema.h"
#include "SchemaFixture.h"

#include <QDir>
#include <QFile>

namespace {

// Tests make further databases in the folder that already holds the fixture's open project.mdb, so
// checks on leftovers go through folderEntries, which leaves the fixture's own files out.
class NewProject : public SchemaFixture {
protected:
    void TearDown() override
    {
        // The hook is static and would outlive its test: the one set below drops tables, which
        // would break later tests in the same process.
        CDaoUserRecordset::SetNameUniquifier(nullptr);
        SchemaFixture::TearDown();
    }
    // The folder's files besides the fixture's own database and settings.
    QStringList folderEntries(const QString& folder)
    {
        QStringList entries =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        // Matching by prefix also drops side files SQLite may keep beside the open database, such
        // as project.mdb-journal. Anything else, hidden files included, counts as left behind by
        // the code under test.
        entries.removeIf([](const QString& e) { return e.startsWith(u"project.mdb") || e == u"vistrel.ini"; });
        return entries;
    }
    // A database at path holding one table of its own, closed again.
    void makeOldProject(const QString& path)
    {
        dao::Error error;
        auto old = dao::Database::create(path, &error);
        ASSERT_TRUE(old) << str(error.message);
        ASSERT_TRUE(old->execute("CREATE TABLE OLDTABLE (x INTEGER)", &error));
    }
    QByteArray contents(const QString& path)
    {
        // A file that cannot be opened reads as empty, so two equal results alone do not prove
        // that a file was there.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(NewProject, HoldsProjectInformationAndTheFirstLanguage)
{
    const QString path = dir.filePath(QStringLiteral("Plant.mdb"));
    std::unique_ptr<dao::Database> made;
    ASSERT_EQ(NewProjekt(path, made), 1);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->path(), path);

    dao::Error error;
    QStringList tables = made->tableNames(&error);
    // Sorted so that the check does not depend on the order in which the database lists its
    // tables.
    tables.sort();
    EXPECT_EQ(tables, QStringList({"VCOMMON", "VLNGUDEFTAB"}));

    CDaoUserRecordset common(VCOMMON_Def, made.get());
    EXPECT_EQ(common.GetRecordCount(), 1);
    svCommon info;
    ASSERT_EQ(common.Read(-2, &info), 0);
    EXPECT_EQ(info.MasterID, 10);
    EXPECT_EQ(info.CreationDate, u"18.05.1992");

    CDaoUserRecordset languages(VLNGUDEFTAB_Def, made.get());
    // Two rows: the default row 0 and language 1, both read below.
    EXPECT_EQ(languages.GetRecordCount(), 2);
    svLNGUDEFTAB language;
    ASSERT_EQ(languages.Read(1, &language), 0);
    EXPECT_EQ(language.State, 1);
    EXPECT_EQ(language.PromID, 1);
    EXPECT_EQ(language.Name, loadText(41875));
    // The check above would also pass if both sides were empty, as with a text missing from the
    // pack.
    EXPECT_FALSE(language.Name.isEmpty());
    EXPECT_EQ(language.Font3, u"IBM437");
    EXPECT_EQ(language.Width3, 16);
    EXPECT_EQ(language.Height2, 16);
    ASSERT_EQ(languages.Read(0, &language), 0);
    EXPECT_EQ(language.State, 0);  // the default row stays as it was

    // The new database is still open here, so a temporary or side file of the build would show up
    // too.
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"Plant.mdb"}));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(NewProject, ABadFolderGivesNoFile)
{
    std::unique_ptr<dao::Database> made;
    EXPECT_EQ(NewProjekt(dir.filePath(QStringLiteral("missing/Plant.mdb")), made), 0);
    EXPECT_FALSE(made);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    // Counted before the call with an empty path, so whatever that call shows does not matter
    // here.
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(NewProjekt(QString(), made), 0);
}

TEST_F(NewProject, ReplacesAnExistingFileWithAWholeNewProject)
{
    // One old file is a real database with a foreign table, the other is no database, so replacing
    // must not depend on being able to open what is there.
    for (const QString& name : {QStringLiteral("Old.mdb"), QStringLiteral("Junk.mdb")}) {
        SCOPED_TRACE(str(name));
        const QString path = dir.filePath(name);
        if (name == u"Old.mdb") {
            makeOldProject(path);
        } else {
            QFile junk(path);
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write("no database at all");
        }
        std::unique_ptr<dao::Database> made;
        ASSERT_EQ(NewProjekt(path, made), 1);
        dao::Error error;
        // OLDTABLE must be gone: the new tables may not simply be added to the old file.
        EXPECT_FALSE(made->tableExists(u"OLDTABLE"));
        EXPECT_TRUE(made->tableExists(u"VLNGUDEFTAB"));
    }
}

TEST_F(NewProject, AProjectInUseOrAFailedBuildLeavesTheOldFile)
{
    const QString path = dir.filePath(QStringLiteral("Old.mdb"));
    makeOldProject(path);
    const QByteArray before = contents(path);
    {
        dao::Error error;
        auto holder = dao::Database::open(path, &error);
        ASSERT_TRUE(holder);
        // The insert makes the holder a real user of the file and also changes its bytes, so the
        // state to keep is read again once the holder has closed.
        ASSERT_TRUE(holder->execute("INSERT INTO OLDTABLE VALUES (1)", &error));
        std::unique_ptr<dao::Database> made;
        EXPECT_EQ(NewProjekt(path, made), 0);
        EXPECT_FALSE(made);
        EXPECT_TRUE(holder->tableExists(u"OLDTABLE"));
    }
    const QByteArray held = contents(path);

    // The build breaks half-way: the language table vanishes before language 1 is added.
    CDaoUserRecordset::SetNameUniquifier([](CDaoUserRecordset& set, QString&) {
        set.GetDatabase()->dropTable(set.GetTBName(), nullptr);
    });
    std::unique_ptr<dao::Database> made;
    EXPECT_EQ(NewProjekt(path, made), 0);
    EXPECT_FALSE(made);
    EXPECT_EQ(contents(path), held);
    // Shows that the insert reached the file, and that the two readings were not both empty
    // because the file could not be opened.
    EXPECT_NE(held, before);
    // The half-built database must not stay behind under another name.
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"Old.mdb"}));
}

TEST_F(NewProject, ConvertersCopyBuiltInRows)
{
    sWINDOWDef window;
    window.CommonID = 7;
    window.Name = "Popup";
    window.FgColor = 0x0103;
    window.BgColor = 15;
    window.Prio = 0x0200;
    svWINDOW windowRow;
    WINDOWDef2WINDOW(window, windowRow);
    EXPECT_EQ(windowRow.CommonID, 7);
    EXPECT_EQ(windowRow.Name, u"Popup");
    // Colours and priority keep their low byte only: 0x0103 becomes 3, 15 stays 15 and 0x0200
    // becomes 0.
    EXPECT_EQ(windowRow.FgColor, 3);
    EXPECT_EQ(windowRow.BgColor, 15);
    EXPECT_EQ(windowRow.Prio, 0);
    EXPECT_TRUE(windowRow.Comment.isEmpty());

    sFunctDef function;
    function.ParentID = 3;
    // In UTF-8 the ß takes two bytes, so reading the text byte by byte as Latin-1 would give ten
    // characters instead of nine.
    function.Description = "Schließen";
    function.FktFile = "CLEARWIN.FCT";
    function.FktParameter = "";
    function.FktID = 741;
    function.State = 64;
    svFUNCT functionRow;
    functionRow.Comment = QStringLiteral("left over");
    FunctDef2Funct(function, functionRow);
    EXPECT_EQ(functionRow.Description, u"Schließen");
    EXPECT_EQ(functionRow.FktFile, u"CLEARWIN.FCT");
    EXPECT_TRUE(functionRow.Comment.isEmpty());  // every field is written
    EXPECT_EQ(functionRow.FktID, 741);
    EXPECT_EQ(functionRow.State, 64);

    // A fixed-size text keeps its size however long the built-in text is.
    sAMIBDef amib;
    amib.Name = "FaultPageMib_with_a_name_longer_than_thirty_two";
    amib.Oplaus = "K4";
    amib.OplType = 'K';
    svAMIB amibRow;
    AMIBDef2AMIB(amib, amibRow);
    // The built-in name has 47 characters; the row keeps the first 32 places and the rest is cut.
    EXPECT_EQ(amibRow.Name.size(), 32);
    EXPECT_EQ(amibRow.Oplaus, u"K4");
    EXPECT_EQ(amibRow.OplType, 'K');

    // Filled by position, so the member order of sListDefault matters: 'H' is the fourth value and
    // must arrive in Display, 1 the fifth and must arrive in Checkbutton.
    sListDefault layout{12, "VAMIB", 3, 'H', 1, 0, "[Name],[Comment]", "Name,Comment", "100,200", "s,s"};
    svListStruct layoutRow;
    LDefault2LStrukt(layout, layoutRow);
    EXPECT_EQ(layoutRow.CommonID, 12);
    EXPECT_EQ(layoutRow.Name, u"VAMIB");
    EXPECT_EQ(layoutRow.Display, 'H');
    EXPECT_EQ(layoutRow.Checkbutton, 1);
    EXPECT_EQ(layoutRow.FieldSize, u"100,200");
}

}  // namespace
