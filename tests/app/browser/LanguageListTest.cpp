/*
 * Drives the export and import of a language's texts through the commands of the language list,
 * and the deletion of those texts through the exchange service. Export writes the selected
 * language to a database file in the project folder, and import reads such a file into whichever
 * language is selected then. The results are read back from the project's text records.
 */
#include "ViewFixture.h"

#include "DocumentLanguageTexts.h"
#include "ExchangeServices.h"
#include "LanguageListCommands.h"

#include <QFile>

namespace {

class LanguageListTest : public ViewFixture {
protected:
    // Gives -1 when the language is not listed.
    int rowOfLanguage(qint32 language) const
    {
        for (int r = 0; r < list->objectModel()->rowCount(); ++r)
            if (list->objectModel()->keyAt(r) == language)
                return r;
        return -1;
    }
    // The command must be handled in either case; only the enabled flag differs.
    bool enabled(int id)
    {
        CommandUpdate ui;
        ui.id = id;
        EXPECT_TRUE(list->updateCommand(id, ui));
        return ui.enabled;
    }
};

TEST_F(LanguageListTest, TheLanguageListExportsAndImportsTextsThroughItsCommands)
{
    selectNode(56);
    ASSERT_EQ(list->objectType(), 56);
    ASSERT_GE(rowOfLanguage(2), 0) << "the demo has a second language";
    list->clearSelection();
    EXPECT_FALSE(enabled(CmdExportLanguage));
    EXPECT_TRUE(enabled(CmdImportLanguage));

    // English out: the project gets its stamp and is saved.
    list->selectRow(rowOfLanguage(1));
    EXPECT_TRUE(enabled(CmdExportLanguage));
    ASSERT_TRUE(list->runCommand(CmdExportLanguage));
    const QString exported = doc->GetProjectFolder() + QStringLiteral("LNGU_Demo_0.mdb");
    ASSERT_TRUE(QFile::exists(exported));
    EXPECT_NE(doc->projectInfo().Anker19ID, 0);
    EXPECT_FALSE(doc->IsModified());

    // ... and back into German, after the question.
    list->selectRow(rowOfLanguage(2));
    // The import asks for the file first and for confirmation second, so the answers are queued in
    // that order.
    prompts.answerText(exported);
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(list->runCommand(CmdImportLanguage));
    svHEADLINE_TEXT on;
    ASSERT_EQ(doc->GetRecordsetForType('e')->Find(QStringLiteral("[Text_00]"), QStringLiteral("Line pressure too low"),
                                                   &on, true),
              0);
    // Text_01 belongs to language 2 and now holds the English text, because the English export was
    // read into it.
    EXPECT_EQ(on.Text_01, QStringLiteral("Line pressure too low"));

    // Another list has no language commands.
    selectNode(23);
    EXPECT_FALSE(enabled(CmdImportLanguage));
}

TEST_F(LanguageListTest, TheLanguageDeleteReachesTheRemovalOfItsTexts)
{
    installLanguageTexts();
    ASSERT_TRUE(exchangeServices().DeleteLanguageTexts);
    EXPECT_EQ(exchangeServices().DeleteLanguageTexts(doc.get(), 1, 0), -1) << "the current language";
    EXPECT_EQ(exchangeServices().DeleteLanguageTexts(doc.get(), 2, 0), 0);
    svHEADLINE_TEXT text;
    ASSERT_EQ(doc->GetRecordsetForType('e')->Find(QStringLiteral("[Text_00]"), QStringLiteral("Line pressure too low"),
                                                  &text, true),
              0);
    // Only the deleted language's column is emptied; the row is still found by its first text.
    EXPECT_TRUE(text.Text_01.isEmpty());
    // The service table is shared, so the entry is cleared again for later tests.
    exchangeServices().DeleteLanguageTexts = nullptr;
}

}  // namespace
