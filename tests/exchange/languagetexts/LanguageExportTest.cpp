/*
 * Exports language 3 of the fixture's project with CExportLNGU and checks the database this leaves
 * on disk. The tests read the file back: pageRows gathers the page texts, led by the
 * identification row, and textRows turns one text table into a map that can be compared whole. The
 * first export stamps the project through StampAndSave and writes the same stamp into the file, so
 * the save counter and Anker19ID are followed along with the rows. ExportLanguage gives 0 when
 * done, 1 for a language out of range and -1 for a failed save.
 */
#include "LanguageTextFixture.h"

#include "CExportLNGU.h"

#include <QFile>

namespace languagetexts_test {
namespace {

using ExportLanguageTest = LanguageTextFixture;

// Read(-2) starts the walk and Read(-3) continues it until the result is no longer 0. Rows with a
// ParentID of 0 or below are dropped. A file that does not open fails the test and gives an empty
// vector, so check the size before indexing.
std::vector<svEXPORT_STAPAG> pageRows(const QString& path)
{
    dao::Error error;
    auto db = dao::Database::open(path, &error);
    EXPECT_TRUE(db) << error.message.toStdString();
    std::vector<svEXPORT_STAPAG> rows;
    if (!db)
        return rows;
    CDaoUserRecordset set(EXPORT_STAPAG_Def, db.get());
    svEXPORT_STAPAG row;
    for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
        if (row.ParentID > 0)
            rows.push_back(row);
    return rows;
}

// ParentID -> ExportText of the rows with a text, checking [ImportText] is a copy.
std::map<qint32, QString> textRows(const QString& path, const TableDefinition& def)
{
    dao::Error error;
    auto db = dao::Database::open(path, &error);
    std::map<qint32, QString> rows;
    if (!db)
        return rows;
    CDaoUserRecordset set(def, db.get());
    // This one row type reads all six text tables, so their definitions have to keep the same
    // columns.
    svEXPORT_DMIB_TEXT row;
    for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row)) {
        if (row.ParentID <= 0)
            continue;
        EXPECT_EQ(row.ImportText, row.ExportText);
        rows[row.ParentID] = row.ExportText;
    }
    return rows;
}

TEST_F(ExportLanguageTest, LanguageThreeOfPlantGoesToItsDatabaseWithTheStampFirst)
{
    CExportLNGU out;
    ASSERT_EQ(out.ExportLanguage(project.get(), 3), 0);
    EXPECT_EQ(out.TargetPath(), exportPath(3));
    // Languages count from 1 and text slots from 0: language 3 gives the 2 in the file name and is
    // read from slot 2.
    EXPECT_TRUE(exportPath(3).endsWith(QStringLiteral("/Plant/LNGU_Plant_2.mdb")));
    ASSERT_TRUE(QFile::exists(exportPath(3)));

    // 2026-12-14 10:37:58: the high half is negative as an Integer.
    EXPECT_EQ(quint32(project->common.Anker19ID), 0xFD8E54AEu);
    EXPECT_EQ(project->saves, 1);
    const auto rows = pageRows(exportPath(3));
    // One identification row plus the page's two static texts.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ParentID, 1);
    // The stamp is split over two 16-bit columns: 0xFD8E is 64910 and wraps to -626, while 0x54AE
    // fits as 21678. stampOfRow must join the halves without the negative one disturbing the
    // result.
    EXPECT_EQ(rows[0].Left, qint16(0xFD8E));
    EXPECT_LT(rows[0].Left, 0);
    EXPECT_EQ(rows[0].Top, qint16(0x54AE));
    EXPECT_EQ(rows[0].ExportText, QStringLiteral("Project identification"));
    EXPECT_EQ(stampOfRow(rows[0].Left, rows[0].Top), project->common.Anker19ID);

    // Static texts carry their page and their first colour.
    EXPECT_EQ(rows[1].ParentID, startPage);
    EXPECT_EQ(rows[1].PageName, QStringLiteral("Start"));
    EXPECT_EQ(rows[1].ExportText, QStringLiteral("Chaudiere"));
    EXPECT_EQ(rows[1].ImportText, rows[1].ExportText);
    EXPECT_EQ(std::tuple(rows[1].Left, rows[1].Top, rows[1].State, rows[1].ChrSet), std::tuple(10, 20, 2, 1));
    EXPECT_EQ(std::tuple(rows[1].FgColor, rows[1].BgColor, rows[1].Attrib), std::tuple(4, 15, 0));
    EXPECT_EQ(std::tuple(rows[2].FgColor, rows[2].BgColor, rows[2].Attrib, rows[2].ChrSet), std::tuple(1, 14, 3, 2));

    // Empty texts and the default row give no rows.
    const std::map<qint32, QString> digital = textRows(exportPath(3), EXPORT_DMIB_TEXT_Def);
    // Text 2006 is filled in slots 0 and 1 but not in slot 2, so 2005 is the one row expected.
    EXPECT_EQ(digital, (std::map<qint32, QString>{{2005, QStringLiteral("Marche")}}));
    const std::pair<const TableDefinition*, std::map<qint32, QString>> others[] = {
        {&EXPORT_HEADLINE_TEXT_Def, {{2001, QStringLiteral("Demarrage")}}},
        {&EXPORT_ERRORMSG_TEXT_Def, {{2002, QStringLiteral("Trop chaud")}}},
        {&EXPORT_STATUSMSG_TEXT_Def, {{2003, QStringLiteral("En marche")}}},
        {&EXPORT_SYSTEMMSG_TEXT_Def, {{2004, QStringLiteral("Batterie")}}},
        {&EXPORT_TMIB_TEXT_Def, {{2007, QStringLiteral("Manuel")}}},
    };
    for (const auto& [def, expected] : others)
        EXPECT_EQ(textRows(exportPath(3), *def), expected) << def->tableName().toStdString();
}

TEST_F(ExportLanguageTest, LaterExportsReuseTheStampAndReplaceTheirTables)
{
    CExportLNGU first;
    ASSERT_EQ(first.ExportLanguage(project.get(), 3), 0);
    const qint32 stamp = project->common.Anker19ID;
    // With the clock moved, a newly made stamp would differ; the unchanged stamp and the save
    // count of 1 show that the first one was reused.
    project->clock = project->clock.addDays(40);
    project->text('h', 2001, {{0, "Start"}, {2, "Debut"}});
    CExportLNGU second;
    ASSERT_EQ(second.ExportLanguage(project.get(), 3), 0);
    EXPECT_EQ(project->saves, 1);
    EXPECT_EQ(project->common.Anker19ID, stamp);
    EXPECT_EQ(textRows(exportPath(3), EXPORT_HEADLINE_TEXT_Def),
              (std::map<qint32, QString>{{2001, QStringLiteral("Debut")}}));
    // Appending to the old table instead of replacing it would give 6 rows here.
    EXPECT_EQ(pageRows(exportPath(3)).size(), 3u);
}

TEST_F(ExportLanguageTest, LanguagesOutsideOneToThirtyTwoDoNothing)
{
    // The values just outside the range at both ends, and a negative one.
    for (int language : {0, 33, -1}) {
        CExportLNGU out;
        EXPECT_EQ(out.ExportLanguage(project.get(), language), 1);
    }
    EXPECT_EQ(project->saves, 0);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Plant"))).entryList(QDir::Files).isEmpty());
}

TEST_F(ExportLanguageTest, AFailedSaveWritesNothing)
{
    project->failSave = true;
    CExportLNGU out;
    // The stamp is saved before the file is made. Otherwise a failed save could leave a database
    // whose identification the project does not hold.
    EXPECT_EQ(out.ExportLanguage(project.get(), 3), -1);
    EXPECT_EQ(project->common.Anker19ID, 0);
    EXPECT_FALSE(QFile::exists(exportPath(3)));
}

TEST_F(ExportLanguageTest, TheTemplateIsCopiedNeverWrittenAndKeepsItsOtherTables)
{
    QDir().mkpath(project->templateFolder);
    const QString templatePath = project->templateFolder + QStringLiteral("/lngu.MDB");
    {
        dao::Error error;
        auto db = dao::Database::create(templatePath, &error);
        ASSERT_TRUE(db);
        // The template brings a table of its own, which must survive, and an EXPORT_STAPAG with a
        // foreign column, which the export has to replace before its rows fit.
        for (const char* sql : {"CREATE TABLE Notes (Line TEXT)", "INSERT INTO Notes VALUES ('for the translator')",
                                "CREATE TABLE EXPORT_STAPAG (Stale TEXT)"})
            ASSERT_TRUE(db->execute(sql, &error)) << sql;
    }
    QFile::setPermissions(templatePath, QFile::ReadOwner | QFile::ReadGroup);
    // The bytes are taken after the template is closed and made read-only; the lambda closes its
    // file again before the export runs.
    const QByteArray before = [&] {
        QFile f(templatePath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    CExportLNGU out;
    ASSERT_EQ(out.ExportLanguage(project.get(), 3), 0);
    QFile f(templatePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(pageRows(exportPath(3)).size(), 3u);
    dao::Error error;
    auto db = dao::Database::open(exportPath(3), &error);
    ASSERT_TRUE(db);
    EXPECT_TRUE(LanguageProject::rowsOf(db.get(), "Notes").contains(QStringLiteral("for the translator")));
}

}  // namespace
}  // namespace languagetexts_test
