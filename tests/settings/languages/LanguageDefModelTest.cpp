/*
 * Checks how language definitions are read, stored and spread to other languages, without opening
 * a window. The helper open() puts the command and object id into the document and then reads a
 * model of one kind; a test edits the model's public fields and calls Store or StoreTextPanel.
 * Results are read back from the language rows, the recorded prompts and the document's own state.
 * Where plain SQL changes a row, a Requery has to follow before the recordset is read. The last
 * test covers free functions that need no project.
 */
#include "LanguageDefModel.h"
#include "LanguageFixture.h"
#include "PrivateProfile.h"
#include "QStringPrint.h"
#include "SheetProtocol.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Kind = LanguageDefModel::Kind;

class LanguageDefModelTest : public langtest::LanguageFixture {
protected:
    // Command and id go into the document before the model is built, so the model finds them
    // there. A new language is read as id 0, whatever id the caller gives.
    std::unique_ptr<LanguageDefModel> open(Kind kind, int command, qint32 id)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        auto model = std::make_unique<LanguageDefModel>(doc.get(), kind);
        EXPECT_EQ(model->Read(command == SheetCommand::New ? 0 : id), 0);
        return model;
    }
    // Messages that begin with the cell rule (the changed languages follow it).
    int cellMessages() const
    {
        int count = 0;
        for (const auto& p : prompts.prompts())
            count += p.text.startsWith(loadText(langdef::TextCellChanged)) ? 1 : 0;
        return count;
    }
};

TEST_F(LanguageDefModelTest, ThirtyTwoLanguagesRefuseNewOnes)
{
    // The demo project already has languages 1 and 2, so adding 3 to 32 makes exactly 32.
    addLanguages(3, 32);
    EXPECT_TRUE(LanguageDefModel(doc.get(), Kind::Generic).Full());
    // 0 is the answer for no free number; language numbers start at 1.
    EXPECT_EQ(LanguageDefModel(doc.get(), Kind::Generic).FreeNumber(), 0);
    auto model = open(Kind::Generic, SheetCommand::New, 0);
    // The refusal is silent at this level: -1 comes back and no message is shown.
    EXPECT_EQ(model->Store(), -1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(LanguageDefModelTest, ThirtyFirstLanguageTakesTheFreeNumberAndSlot)
{
    // Numbers 1..32 but 17; slot 2 is taken by German, slot 1 by nobody once English leaves it.
    addLanguages(3, 16);
    // 2 demo languages, 14 from the first call and 15 from this one make 31, one below the limit,
    // with 17 as the only gap.
    addLanguages(18, 32);
    svLNGUDEFTAB english = language(1);
    english.PromID = 0;
    ASSERT_EQ(languages().Write(1, &english), 0);
    EXPECT_FALSE(LanguageDefModel(doc.get(), Kind::Generic).Full());

    auto model = open(Kind::Generic, SheetCommand::New, 0);
    // The free slot is proposed when the new language is read, before anything is stored.
    EXPECT_EQ(model->row.PromID, 1);
    // Store returns the number it gave the language, here the gap at 17.
    EXPECT_EQ(model->Store(), 17);
    EXPECT_EQ(language(17).PromID, 1);
    EXPECT_EQ(doc->promLanguage(1), 17);
    // After the store the document and the model stand on language 17 as an existing one, no
    // longer on a new one.
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);
    EXPECT_EQ(model->currentId, 17);
    EXPECT_TRUE(LanguageDefModel(doc.get(), Kind::Generic).Full());
}

TEST_F(LanguageDefModelTest, FontOneCellGoesToEveryLanguageAfterOneMessage)
{
    addLanguages(3, 4);
    // Read before the store, because the message has to quote the old font and cell, which the
    // store overwrites.
    const svLNGUDEFTAB fourth = language(4);
    auto model = open(Kind::Generic, SheetCommand::Properties, 1);
    model->row.Width1 = 16;
    model->row.Height1 = 24;
    model->modified = true;
    ASSERT_EQ(model->Store(), 1);
    ASSERT_EQ(cellMessages(), 1);
    // Each language that changes is named with its font and both cells.
    const QString line = QStringLiteral("L4, font 1: %1 %2x%3 becomes %1 16x24")
                             .arg(fourth.Font1)
                             .arg(fourth.Width1)
                             .arg(fourth.Height1);
    // The line is looked for in the last message and as a part of it, since the rule and the other
    // changed languages share the same text.
    EXPECT_TRUE(prompts.prompts().back().text.contains(line)) << str(prompts.prompts().back().text);
    for (int number : {2, 3, 4}) {
        EXPECT_EQ(language(number).Width1, 16) << number;
        EXPECT_EQ(language(number).Height1, 24) << number;
    }
    prompts.clear();
    // The other languages now have the same cell, so nothing is left to announce.
    ASSERT_EQ(model->Store(), 1);
    EXPECT_EQ(cellMessages(), 0);
}

TEST_F(LanguageDefModelTest, FailedPropagationKeepsEveryLanguage)
{
    addLanguages(3, 4);
    const qint16 before = language(1).Width1;
    // Refuses the update of language 4 alone. A store that kept the rows it had already written
    // would leave some languages with the new width, so the check covers all four.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON VLNGUDEFTAB WHEN NEW.CommonID = 4 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto model = open(Kind::Generic, SheetCommand::Properties, 1);
    // Adding 8 to the old width makes sure that the edit differs from what is stored; otherwise an
    // unchanged row would prove nothing.
    model->row.Width1 = qint16(before + 8);
    model->row.Height1 = 32;
    EXPECT_EQ(model->Store(), -1);
    exec("DROP TRIGGER refuse");
    // Makes the recordset read the table again, so the check does not see values left over from
    // the refused store.
    languages().Requery();
    for (int number : {1, 2, 3, 4})
        EXPECT_EQ(language(number).Width1, before) << number;
}

TEST_F(LanguageDefModelTest, DeviceDefaultsImportOnceForTheSameKey)
{
    auto model = open(Kind::Generic, SheetCommand::Properties, 2);
    model->deviceKey = QStringLiteral("D");
    ASSERT_EQ(model->Store(), 2);
    CDaoUserRecordset* texts = doc->recordset(TabSystemMsgText);
    texts->Requery();
    bool found = false;
    svHEADLINE_TEXT row;
    // Read with -2 starts at the first row and -3 steps to the next; a result other than 0 ends
    // the walk.
    for (int rc = texts->Read(-2, &row); rc == 0; rc = texts->Read(-3, &row))
        found = found || row.text(1) == QStringLiteral("Batterie schwach");
    EXPECT_TRUE(found);

    // The same key again imports nothing, so nothing is asked about overwriting.
    prompts.clear();
    ASSERT_EQ(model->Store(), 2);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(LanguageDefModelTest, GraphicLanguageStartsWithThePanelFont)
{
    auto model = open(Kind::Graphic, SheetCommand::New, 0);
    EXPECT_EQ(model->row.Font1, QStringLiteral("FON6X12"));
    EXPECT_EQ(model->row.Font2, QStringLiteral("FON6X12"));
    EXPECT_EQ(model->row.Font3, QStringLiteral("FON6X12"));
    // The fourth font is not prefilled. It is also the one that stays with its own language when
    // fonts are copied.
    EXPECT_TRUE(model->row.Font4.isEmpty());
}

TEST_F(LanguageDefModelTest, GraphicFontsOneToThreeGoToAllLanguages)
{
    addLanguages(3, 3);
    svLNGUDEFTAB third = language(3);
    third.Font4 = QStringLiteral("OWN4");
    ASSERT_EQ(languages().Write(3, &third), 0);
    svLNGUDEFTAB edited = language(2);
    edited.Font1 = QStringLiteral("FA");
    edited.Font2 = QStringLiteral("FB");
    edited.Font3 = QStringLiteral("FC");
    // The changed width and height belong to different fonts, so a copy that took over only one
    // font's cell would be noticed.
    edited.Width2 = 12;
    edited.Height3 = 40;
    edited.Font4 = QStringLiteral("MINE");
    // CopyGraphicFonts is given only the document and a number, so the edits have to be in the
    // stored row before the call.
    ASSERT_EQ(languages().Write(2, &edited), 0);

    ASSERT_EQ(LanguageDefModel::CopyGraphicFonts(doc.get(), 2), 0);
    for (int number : {1, 3}) {
        const svLNGUDEFTAB row = language(number);
        EXPECT_EQ(row.Font1, QStringLiteral("FA"));
        EXPECT_EQ(row.Font2, QStringLiteral("FB"));
        EXPECT_EQ(row.Font3, QStringLiteral("FC"));
        EXPECT_EQ(row.Width2, 12);
        EXPECT_EQ(row.Height3, 40);
    }
    // Font 4 is left out of the copy in both directions: language 3 keeps its own, and language 1
    // does not receive the one from language 2.
    EXPECT_EQ(language(3).Font4, QStringLiteral("OWN4"));
    EXPECT_NE(language(1).Font4, QStringLiteral("MINE"));
}

// On a graphic panel the store changes fonts 1 to 3 of every other language at once, and
// the one message before it names each font that changes; a second store asks nothing.
TEST_F(LanguageDefModelTest, GraphicStoreNamesEachFontItChangesElsewhere)
{
    addLanguages(3, 3);
    svLNGUDEFTAB third = language(3);
    third.Font2 = QStringLiteral("OLD2");
    third.Width2 = 6;
    third.Height2 = 12;
    third.Font4 = QStringLiteral("OWN4");
    ASSERT_EQ(languages().Write(3, &third), 0);
    // A copy from before the store, needed for the old names and cells in the expected lines.
    // Language 3 needs no such read, as third already holds what was written.
    const svLNGUDEFTAB second = language(2);

    auto model = open(Kind::Graphic, SheetCommand::Properties, 1);
    model->row.Font1 = QStringLiteral("NEW1");
    model->row.Width1 = 8;
    model->row.Height1 = 16;
    model->modified = true;
    ASSERT_EQ(model->Store(), 1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    const QString text = prompts.prompts()[0].text;
    EXPECT_TRUE(text.startsWith(loadText(langdef::TextGraphicFontsChanged))) << str(text);
    // Font 2 is not edited here, so what language 3 changes to is the value language 1 already
    // had.
    const QString font2 = QStringLiteral("%1 %2x%3").arg(model->row.Font2).arg(model->row.Width2).arg(model->row.Height2);
    const QStringList expected{
        QStringLiteral("%1, font 1: %2 %3x%4 becomes NEW1 8x16").arg(second.Name, second.Font1).arg(second.Width1).arg(second.Height1),
        QStringLiteral("%1, font 1: %2 %3x%4 becomes NEW1 8x16").arg(third.Name, third.Font1).arg(third.Width1).arg(third.Height1),
        QStringLiteral("%1, font 2: OLD2 6x12 becomes %2").arg(third.Name, font2),
    };
    for (const QString& line : expected)
        EXPECT_TRUE(text.contains(line)) << str(line) << "\n in " << str(text);
    // Font 2 of language 2 already matches, and a font that does not change must not be named.
    EXPECT_FALSE(text.contains(second.Name + QStringLiteral(", font 2")));
    for (int number : {2, 3}) {
        EXPECT_EQ(language(number).Font1, QStringLiteral("NEW1")) << number;
        EXPECT_EQ(language(number).Font2, model->row.Font2) << number;
        EXPECT_EQ(language(number).Height1, 16) << number;
    }
    EXPECT_EQ(language(3).Font4, QStringLiteral("OWN4"));

    prompts.clear();
    // Marked as modified again, so that the silence comes from equal fonts and not from a model
    // without edits.
    model->modified = true;
    ASSERT_EQ(model->Store(), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(LanguageDefModelTest, SystemLanguagesRewriteOnlyAnExistingSystemFile)
{
    const QString folder = doc->GetProjectFolder();
    // The file name is appended directly, so GetProjectFolder has to end with a separator.
    const QString path = folder + QStringLiteral("proj.sdt");
    // The pass without the file has to come first, because the file written in the second pass
    // stays in the folder.
    for (bool withFile : {false, true}) {
        if (withFile) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // LANGUAGE1 holds a different value and the other two keys are missing, so the store
            // has to replace one entry and add two.
            file.write("[SYSTEM]\r\nLANGUAGE1=5\r\n");
        }
        auto model = open(Kind::Graphic, SheetCommand::Properties, 1);
        // Position 0 belongs to language 1 of the system file. 0 and -1 are kept as they are, not
        // dropped or turned into a default.
        model->systemLanguages = {1, 0, -1};
        ASSERT_EQ(model->Store(), 1);
        EXPECT_EQ(doc->systemFileLanguage(1), 1);
        EXPECT_EQ(doc->systemFileLanguage(2), 0);
        EXPECT_EQ(doc->systemFileLanguage(3), -1);
        // The document takes the values either way, but the store does not create the file when it
        // is absent.
        EXPECT_EQ(QFile::exists(path), withFile);
        if (withFile) {
            PrivateProfile profile(path);
            EXPECT_EQ(profile.getString(QStringLiteral("SYSTEM"), QStringLiteral("LANGUAGE1")), QStringLiteral("1"));
            EXPECT_EQ(profile.getString(QStringLiteral("SYSTEM"), QStringLiteral("LANGUAGE2")), QStringLiteral("0"));
            EXPECT_EQ(profile.getString(QStringLiteral("SYSTEM"), QStringLiteral("LANGUAGE3")), QStringLiteral("-1"));
        }
    }
}

TEST_F(LanguageDefModelTest, TextPanelSetWritesItsThreeLanguages)
{
    auto model = open(Kind::TextPanel, SheetCommand::Properties, 1);
    model->languageSet = 3;
    model->setNames = langdef::TextPanelSetNames(langdef::TextPanelSetEntry(3));
    // Set by hand, as the languageSet and setNames fields are filled directly here and not through
    // a page.
    model->setChanged = true;
    model->row.Comment = QStringLiteral("panel");
    ASSERT_EQ(model->StoreTextPanel(), 0);
    const QStringList fonts{QStringLiteral("QPT_DE"), QStringLiteral("QPT_EN"), QStringLiteral("QPT_RU")};
    for (int number = 1; number <= 3; ++number) {
        // The identifier goes into font 1 with a cell of 7 by 15, while the unused fonts get the
        // text for none and size 0. Only language 1 gets State 1 and PromID 1.
        const svLNGUDEFTAB row = language(number);
        EXPECT_EQ(row.Font1, fonts[number - 1]);
        EXPECT_EQ(row.Width1, 7);
        EXPECT_EQ(row.Height1, 15);
        EXPECT_EQ(row.Font2, loadText(langdef::TextNone));
        EXPECT_EQ(row.Width4, 0);
        EXPECT_EQ(row.State, number == 1 ? 1 : 0);
        EXPECT_EQ(row.PromID, number == 1 ? 1 : 0);
        EXPECT_EQ(row.Name, model->setNames.value(number - 1));
    }
    EXPECT_EQ(language(1).Comment, QStringLiteral("panel"));
    EXPECT_EQ(doc->languageSet(), 3);
    // A successful store lowers the flag itself, so the caller does not have to.
    EXPECT_FALSE(model->setChanged);
}

TEST_F(LanguageDefModelTest, TextPanelSetComesBackFromItsLanguages)
{
    // The document's index is lost when the project is opened again; the identifiers the
    // set wrote to languages 1 to 3 name it (sets 0 and 2 write the same ones).
    const struct {
        // -1 stores no set and gives language 1 a font that names none. Languages 2 and 3 still
        // hold the identifiers of the case before, so language 1 alone breaks the match.
        int stored;
        int index;  // the document's index when the page reads
        int read;
    } cases[] = {{3, 0, 3}, {4, 0, 4}, {2, 2, 2}, {2, 0, 0}, {0, 1, 0}, {-1, 1, 1}};
    // {2, 2, 2} and {2, 0, 0} store the same identifiers, so the document's index decides between
    // sets 0 and 2. In {0, 1, 0} index 1 does not fit the identifiers and set 0 is read. In {-1,
    // 1, 1} the identifiers fit no set, so the index stands.
    for (const auto& c : cases) {
        if (c.stored >= 0) {
            auto store = open(Kind::TextPanel, SheetCommand::Properties, 1);
            store->languageSet = c.stored;
            store->setNames = langdef::TextPanelSetNames(langdef::TextPanelSetEntry(c.stored));
            store->setChanged = true;
            ASSERT_EQ(store->StoreTextPanel(), 0);
        } else {
            exec("UPDATE VLNGUDEFTAB SET Font1 = 'IBM437' WHERE CommonID = 1");
            languages().Requery();
        }
        // Has to follow the store, because StoreTextPanel puts its own set into the document.
        doc->setLanguageSet(c.index);
        LanguageDefModel read(doc.get(), Kind::TextPanel);
        ASSERT_EQ(read.ReadTextPanel(), 0);
        EXPECT_EQ(read.languageSet, c.read) << c.stored << " " << c.index;
        EXPECT_EQ(read.currentId, 1);
        EXPECT_TRUE(read.modified);
    }
}

TEST(LanguageDefSets, SetsAndDeviceLanguages)
{
    // The order matters: the position in the list is the language number less one, so set 4 gives
    // QPT_NS to language 1.
    EXPECT_EQ(langdef::TextPanelSetFonts(4), (QStringList{"QPT_NS", "QPT_EN", "QPT_DE"}));
    // These two sets cannot be told apart by their identifiers, which is why reading a set back
    // also needs the document's index.
    EXPECT_EQ(langdef::TextPanelSetFonts(0), langdef::TextPanelSetFonts(2));
    EXPECT_TRUE(langdef::TextPanelSetFonts(5).isEmpty());
    // The number and dash in front are cut off and the rest is split at the commas, with the
    // blanks removed.
    EXPECT_EQ(langdef::TextPanelSetNames(QStringLiteral("1 - A, B, C")), (QStringList{"A", "B", "C"}));
    // Four entries give three languages: the empty one is skipped, while the one with the key ABCD
    // keeps its place but loses the key.
    const QList<DeviceLanguage> list = ParseDeviceLanguages({"English,GB", "Deutsch,D", "Long,ABCD", ""});
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].name, QStringLiteral("Deutsch"));
    EXPECT_EQ(list[1].key, QStringLiteral("D"));
    EXPECT_TRUE(list[2].key.isEmpty());
}

}  // namespace
