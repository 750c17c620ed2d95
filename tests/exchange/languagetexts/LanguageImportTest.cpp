/*
 * Exports language 3, edits the resulting database where a test needs it, and imports it again
 * with CImportLNGU under scripted answers. Results are judged by the return value (0 done, 1
 * refused or cancelled, -1 failed), by the id at the end of the last prompt's caption, and by
 * comparing project dumps from before and after. Take the first dump after the export, since the
 * export stamps the project and the dump includes that record. Answers must be queued before the
 * import starts, and the edited database closed.
 */
#include "LanguageTextFixture.h"

#include "CExportLNGU.h"
#include "CImportLNGU.h"

#include <QFile>

namespace languagetexts_test {
namespace {

class ImportLanguageTest : public LanguageTextFixture {
protected:
    // Exports language 3 and opens the database the translator edits.
    std::unique_ptr<dao::Database> exportThree()
    {
        CExportLNGU out;
        // EXPECT is used because ASSERT needs a function returning void. Callers that ignore the
        // returned pointer close the database at once.
        EXPECT_EQ(out.ExportLanguage(project.get(), 3), 0);
        dao::Error error;
        return dao::Database::open(exportPath(3), &error);
    }
    int import(int language)
    {
        // Queues the exported file as the answer to the file question; a test that imports another
        // file has to drive CImportLNGU itself.
        prompts.answerText(exportPath(3));
        CImportLNGU in;
        return in.ImportLanguage(project.get(), language);
    }
    // Follows the path page, slot, group, texts: the IDTAB row of the start page names the group
    // for the slot, and Read(-1) goes on through that group's rows. The slot is the language
    // number less 1.
    std::vector<svSTAPAG> pageTexts(int slot)
    {
        svIDTAB idtab;
        EXPECT_EQ(project->GetRecordsetForType('i')->Read(startPage, &idtab), 0);
        std::vector<svSTAPAG> rows;
        svSTAPAG row;
        // An id of 0 or below means the page has no texts in this language.
        if (idtab.id(slot) <= 0)
            return rows;
        CDaoUserRecordset* set = project->GetRecordsetForType(138);
        for (int rc = set->Read(idtab.id(slot), &row); rc == 0; rc = set->Read(-1, &row))
            rows.push_back(row);
        return rows;
    }
    bool lastMessageIs(unsigned textId)
    {
        // Looks at the last prompt alone, and at the text id closing its caption, so the wording
        // does not matter.
        return !prompts.prompts().isEmpty() &&
               prompts.prompts().back().caption.endsWith(QString::number(textId));
    }
};

TEST_F(ImportLanguageTest, AnUneditedExportImportsUnchanged)
{
    exportThree();
    const QString textsBefore = LanguageProject::rowsOf(project->GetProjectDatabase(), "VDMIB_TEXT") +
                                LanguageProject::rowsOf(project->GetProjectDatabase(), "VHEADLINE_TEXT");
    // The import has to find the existing colour sets by their values; adding new ones would raise
    // this count.
    const qint32 colourRows = project->GetColorSet()->GetRecordCount();
    prompts.answer(Answer::Yes);
    ASSERT_EQ(import(3), 0);
    EXPECT_EQ(LanguageProject::rowsOf(project->GetProjectDatabase(), "VDMIB_TEXT") +
                  LanguageProject::rowsOf(project->GetProjectDatabase(), "VHEADLINE_TEXT"),
              textsBefore);

    // Zero-size rectangles at the old corners, under a new group, in the old colour sets.
    const std::vector<svSTAPAG> texts = pageTexts(2);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].ParentID, startGroup);
    EXPECT_EQ(texts[0].Text, QStringLiteral("Chaudiere"));
    // The fixture stored this rectangle as 10, 20, 50, 30. After the import Right and Bottom equal
    // Left and Top.
    EXPECT_EQ(std::tuple(texts[0].Left, texts[0].Top, texts[0].Right, texts[0].Bottom), std::tuple(10, 20, 10, 20));
    EXPECT_EQ(std::tuple(texts[1].Left, texts[1].Top, texts[1].Right, texts[1].Bottom), std::tuple(30, 40, 30, 40));
    EXPECT_EQ(std::tuple(texts[1].State, texts[1].ChrSet), std::tuple(2, 2));
    EXPECT_EQ(texts[0].ColorID, red);
    EXPECT_EQ(texts[1].ColorID, blue);
    EXPECT_EQ(project->GetColorSet()->GetRecordCount(), colourRows);
    EXPECT_NE(texts[0].ID, texts[1].ID);
    // The old texts are detached, not lost.
    svSTAPAG old;
    // Detaching negates the group id: the old rows are found under -3001.
    EXPECT_EQ(project->GetRecordsetForType(138)->Find(QStringLiteral("[ParentID]"), long(-startGroup), &old, false), 0);
}

TEST_F(ImportLanguageTest, EditedTextsLandInTheChosenLanguageAndUnknownRowsAreSkipped)
{
    auto db = exportThree();
    ASSERT_TRUE(db);
    dao::Error error;
    // ExportText keeps "Marche", so finding "Allume" later proves that ImportText is the column
    // read.
    ASSERT_TRUE(db->execute("UPDATE EXPORT_DMIB_TEXT SET ImportText = 'Allume' WHERE ParentID = 2005", &error));
    ASSERT_TRUE(db->execute("INSERT INTO EXPORT_ERRORMSG_TEXT (ParentID, ExportText, ImportText) "
                            "VALUES (999999, 'gone', 'parti')",
                            &error));
    ASSERT_TRUE(db->execute("UPDATE EXPORT_STAPAG SET ImportText = 'Pompe 1' WHERE ImportText = 'Pompe'", &error));
    // Closes the edited database before the import opens the same file.
    db.reset();
    prompts.answer(Answer::Yes);
    ASSERT_EQ(import(2), 0);
    EXPECT_EQ(project->readText('d', 2005).Text_01, QStringLiteral("Allume"));
    // Slot 2 is language 3, which an import into language 2 must leave alone.
    EXPECT_EQ(project->readText('d', 2005).Text_02, QStringLiteral("Marche"));
    // Language 2 was emptied first: "Aus" had no row in the database.
    EXPECT_EQ(project->readText('d', 2006).Text_01, QString());
    // Text 2002 had nothing in slot 1 before; the unedited French text fills it.
    EXPECT_EQ(project->readText('e', 2002).Text_01, QStringLiteral("Trop chaud"));
    svHEADLINE_TEXT none;
    EXPECT_EQ(project->GetRecordsetForType('e')->Read(999999, &none), 1);
    const std::vector<svSTAPAG> texts = pageTexts(1);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].Text, QStringLiteral("Pompe 1"));
    EXPECT_EQ(pageTexts(2).size(), 2u);
    // The removal asked with the language's name.
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_TRUE(prompts.prompts()[1].text.contains(QStringLiteral("Deutsch")));
}

TEST_F(ImportLanguageTest, ADatabaseOfAnotherProjectOrWithoutIdentificationChangesNothing)
{
    exportThree();
    const QString before = project->dump();
    const char* const edits[] = {
        "UPDATE EXPORT_STAPAG SET [Top] = [Top] + 4 WHERE ParentID = 1",
        "DELETE FROM EXPORT_STAPAG WHERE ParentID = 1",
    };
    for (const char* edit : edits) {
        {
            dao::Error error;
            auto db = dao::Database::open(exportPath(3), &error);
            ASSERT_TRUE(db && db->execute(edit, &error)) << edit;
        }
        // Forgets the prompts of the previous round, so the message checked below belongs to this
        // edit.
        prompts.clear();
        EXPECT_EQ(import(2), 1) << edit;
        EXPECT_TRUE(lastMessageIs(51889)) << edit;
        EXPECT_TRUE(prompts.prompts().back().text.contains(QStringLiteral("LNGU_Plant_2.mdb")));
        EXPECT_EQ(project->dump(), before) << edit;
    }
    // Nor is a file that is no database at all.
    QFile junk(dir.filePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just some bytes");
    junk.close();
    prompts.answerText(junk.fileName());
    CImportLNGU in;
    EXPECT_EQ(in.ImportLanguage(project.get(), 2), 1);
    EXPECT_TRUE(lastMessageIs(51889));
    EXPECT_EQ(project->dump(), before);
}

TEST_F(ImportLanguageTest, WithoutARowANewLanguageIsMadeAndCancellingItImportsNothing)
{
    exportThree();
    const QString before = project->dump();
    // 0 is what the faked language sheet returns when it is cancelled.
    project->newLanguage = 0;
    EXPECT_EQ(import(-1), 1);
    EXPECT_EQ(project->sheets, 1);
    EXPECT_EQ(project->dump(), before);

    project->newLanguage = 4;
    ASSERT_EQ(import(-1), 0);
    EXPECT_EQ(project->sheets, 2);
    // New language 4 lives in slot 3, hence Text_03.
    EXPECT_EQ(project->readText('t', 2007).Text_03, QStringLiteral("Manuel"));
    EXPECT_EQ(pageTexts(3).size(), 2u);
    // No removal question for a new language.
    for (const auto& p : prompts.prompts())
        EXPECT_NE(p.kind, QStringLiteral("message"));
}

TEST_F(ImportLanguageTest, TheCurrentLanguageIsRefusedAndNoMeansNothing)
{
    exportThree();
    const QString before = project->dump();
    // Language 1 is the fixture's current language.
    EXPECT_EQ(import(1), 1);
    EXPECT_TRUE(lastMessageIs(51891));
    prompts.answer(Answer::No);
    EXPECT_EQ(import(2), 1);
    EXPECT_TRUE(lastMessageIs(51888));
    EXPECT_EQ(project->dump(), before);
}

TEST_F(ImportLanguageTest, AFailureHalfwayLeavesTheProjectUnchanged)
{
    exportThree();
    const QString before = project->dump();
    // The texts are written, then the page texts fail.
    ASSERT_TRUE(project->execute("CREATE TRIGGER injected BEFORE INSERT ON VSTAPAG "
                                 "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    prompts.answer(Answer::Yes);
    EXPECT_EQ(import(2), -1);
    // Has to go before the next import, which would otherwise stop at the trigger and not at the
    // ids.
    ASSERT_TRUE(project->execute("DROP TRIGGER injected"));
    EXPECT_EQ(project->dump(), before);
    EXPECT_GE(project->reloads, 1);
    EXPECT_TRUE(lastMessageIs(51898));

    // Running out of ids part-way is the same.
    project->failIdsAfter = 2;
    prompts.answer(Answer::Yes);
    EXPECT_EQ(import(2), -1);
    EXPECT_EQ(project->dump(), before);
}

TEST_F(ImportLanguageTest, AFailedImportIntoANewLanguageTakesTheLanguageAway)
{
    exportThree();
    const QString before = project->dump();
    ASSERT_TRUE(project->execute("CREATE TRIGGER injected BEFORE INSERT ON VSTAPAG "
                                 "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    project->newLanguage = 4;
    EXPECT_EQ(import(-1), -1);
    ASSERT_TRUE(project->execute("DROP TRIGGER injected"));
    EXPECT_EQ(project->sheets, 1);
    svLNGUDEFTAB left;
    // The dump does not cover the language definitions, so the row of language 4 is looked up
    // directly.
    EXPECT_NE(project->GetRecordsetForType('L')->Read(4, &left), 0);
    EXPECT_EQ(project->dump(), before);
}

}  // namespace
}  // namespace languagetexts_test
