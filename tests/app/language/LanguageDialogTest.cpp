/*
 * Tests how the user interface changes its language, through the language dialog and through
 * direct calls of SwitchLanguageDll. The tests write small packs into a temporary folder, let the
 * start-up choice pick one and then drive the dialog without showing it. Selecting a row switches
 * the running program at once, OK stores the choice in the settings and Cancel goes back to the
 * pack that was current when the dialog opened. The pack list, the loaded pack and the settings
 * file are shared by the process, so packs must be written before start() and the settings file
 * redirected before anything is read.
 */
#include "CDlgLanguage.h"
#include "LanguageEvents.h"
#include "LanguageLibrary.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "PackFixture.h"
#include "ProgramSettings.h"
#include "QtTranslations.h"
#include "SwitchLanguageDll.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "TestApplication.h"

namespace {

QApplication& app()
{
    return testApplication();
}

// Read from the settings at each call, so it shows what is stored, which may differ from the pack
// in use.
QString dllName() { return ProgramSettings::getString("Application Language", "DLLName"); }

// Keeps packs and settings in one temporary folder, so the tests do not touch the user's own
// settings.
class LanguageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(m_tmp.isValid());
        m_dir = QDir(m_tmp.path());
        ProgramSettings::setFile(m_tmp.filePath("vistrel.ini"));
    }
    // Packs written, start-up choice made, as the running program has it.
    void start()
    {
        theLanguageDllList().setFolder(m_tmp.path());
        ASSERT_TRUE(ChooseStartupLanguage(theLanguageDllList()));
    }
    QTemporaryDir m_tmp;
    QDir m_dir;
};

TEST_F(LanguageDialogTest, ListsUsablePacksWithTheirScanPositions)
{
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGD.lng", "Deutsch"));
    // Version 1.0 makes this pack unusable: it gets no row but still takes scan position 1.
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGE.lng", "Espanol", "1.0"));
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGF.lng", "Francais"));
    start();

    CDlgLanguage dlg;
    QListWidget* list = dlg.list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Deutsch");
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(list->item(1)->text(), "Francais");
    // Row and scan position differ from here on: row 1 stands for position 2, because the unusable
    // pack lies between. Code that looks up a pack must use the stored number, not the row.
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(dlg.windowTitle(), "Deutsch caption");
}

TEST_F(LanguageDialogTest, PickingSwitchesAtOnceAndOkKeepsIt)
{
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGD.lng", "Deutsch"));
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGF.lng", "Francais"));
    start();
    QMainWindow frame;
    // QMainWindow creates its status bar on the first call, so this gives the switch a bar to
    // write its ready text to.
    frame.statusBar();
    QSignalSpy changed(&LanguageEvents::instance(), &LanguageEvents::languageChanged);
    QSignalSpy reload(&LanguageEvents::instance(), &LanguageEvents::sharedStringsReload);

    CDlgLanguage dlg;
    // Changing the row emits the list's signal directly, so the dialog reacts without exec() or an
    // event loop.
    dlg.list()->setCurrentRow(1);

    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(loadText(28), "Francais caption");
    EXPECT_EQ(languageLibraryName(), "LNGF.lng");
    EXPECT_EQ(theLanguageDllList().Current().fileName, "LNGF.lng");
    EXPECT_EQ(dlg.windowTitle(), "Francais caption");
    auto* buttons = dlg.findChild<QDialogButtonBox*>();
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), "Francais OK");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Francais Cancel");
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Francais ready");
    EXPECT_EQ(dllName(), "LNGD.lng");  // only OK stores the choice

    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dllName(), "LNGF.lng");
    // The count covers the selection and OK together: the shared strings are reloaded once over
    // the whole sequence.
    EXPECT_EQ(reload.count(), 1);
    EXPECT_EQ(loadText(28), "Francais caption");
}

TEST_F(LanguageDialogTest, CancelAfterTwoSwitchesRestoresTheFirstPack)
{
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGD.lng", "Deutsch"));
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGF.lng", "Francais"));
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGGB.lng", "English"));
    ProgramSettings::writeString("Application Language", "DLLName", "LNGD.lng");
    start();
    // A copy, as Current() changes with the switches that follow.
    const sLanguageDllInfo before = theLanguageDllList().Current();
    ASSERT_EQ(before.fileName, "LNGD.lng");

    CDlgLanguage dlg;
    // Rows follow the file names LNGD, LNGF, LNGGB, so row 2 is English and row 1 French.
    dlg.list()->setCurrentRow(2);
    EXPECT_EQ(loadText(28), "English caption");
    dlg.list()->setCurrentRow(1);
    EXPECT_EQ(loadText(28), "Francais caption");
    // Two switches deep, Cancel must return to Deutsch, the pack at opening, and not to English,
    // the one before the last.
    dlg.reject();

    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(loadText(28), "Deutsch caption");
    EXPECT_EQ(languageLibraryName(), "LNGD.lng");
    EXPECT_EQ(theLanguageDllList().Current().fileName, "LNGD.lng");
    EXPECT_EQ(theLanguageDllList().Current().comments, "Deutsch");
    EXPECT_EQ(dllName(), "LNGD.lng");
}

TEST_F(LanguageDialogTest, APackThatFailsToLoadPutsTheSelectionBack)
{
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGD.lng", "Deutsch"));
    // The version and name are good enough for the pack to be listed; the malformed extra line
    // makes the full load fail when the row is picked.
    ASSERT_TRUE(writePack(m_dir, "LNGF.lng", "2.0", "Francais", {{28, "F"}}, "broken line\n"));
    start();
    QSignalSpy changed(&LanguageEvents::instance(), &LanguageEvents::languageChanged);

    CDlgLanguage dlg;
    dlg.list()->setCurrentRow(1);

    // Putting the selection back changes the row a second time; the zero count below shows that
    // neither change was announced as a switch.
    EXPECT_EQ(dlg.list()->currentRow(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(loadText(28), "Deutsch caption");
    EXPECT_EQ(theLanguageDllList().Current().fileName, "LNGD.lng");
    dlg.accept();
    EXPECT_EQ(dllName(), "LNGD.lng");
}

TEST_F(LanguageDialogTest, SwitchingToAMissingPackChangesNothing)
{
    ASSERT_TRUE(writeNamedPack(m_dir, "LNGD.lng", "Deutsch"));
    start();
    // The result is 0 when the switch is refused and 1 when it succeeds; a refusal leaves the
    // loaded pack and its name as they were.
    EXPECT_EQ(SwitchLanguageDll(nullptr, "LNGQ.lng"), 0);
    EXPECT_EQ(SwitchLanguageDll(nullptr, "../LNGD.lng"), 0);
    EXPECT_EQ(languageLibraryName(), "LNGD.lng");
    EXPECT_EQ(loadText(28), "Deutsch caption");
    // The case of the name is ignored, and the library name keeps the spelling LNGD.lng.
    EXPECT_EQ(SwitchLanguageDll(nullptr, "lngd.lng"), 1);
    EXPECT_EQ(languageLibraryName(), "LNGD.lng");
}

// Qt's own buttons and dialogs speak the pack's language, and switch with it.
TEST_F(LanguageDialogTest, QtOwnTextsFollowTheShippedPack)
{
    // Builds a new box on each call, so its button texts come from the translation in force at
    // that moment. The & marking the shortcut letter is removed before comparing.
    auto buttonTexts = [] {
        QMessageBox box;
        box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
        box.addButton(QMessageBox::Cancel);
        QStringList texts;
        for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            texts << box.button(button)->text().remove(u'&');
        return texts;
    };
    // Uses the packs in the program's build folder instead of the small test packs, which is why
    // start() is not called.
    theLanguageDllList().setFolder(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_EQ(SwitchLanguageDll(nullptr, "LNGD.lng"), 1);
    EXPECT_EQ(qtTranslationsLanguage(), "de");
    EXPECT_EQ(buttonTexts(), QStringList({"Ja", "Nein", "Abbrechen"}));

    ASSERT_EQ(SwitchLanguageDll(nullptr, "LNGGB.lng"), 1);
    // English is Qt's built-in language, so no translation is installed and the name is empty.
    EXPECT_EQ(qtTranslationsLanguage(), "");
    EXPECT_EQ(buttonTexts(), QStringList({"Yes", "No", "Cancel"}));

    // A pack naming a language Qt has no translation for leaves Qt's English.
    auto pack = std::make_shared<LanguagePack>();
    ASSERT_TRUE(writePack(m_dir, "LNGXX.lng", "2.0", "Xx", {{28, "x"}}, "QtLanguage=xx\n"));
    ASSERT_TRUE(pack->load(m_dir.filePath("LNGXX.lng")));
    EXPECT_EQ(pack->qtLanguage(), "xx");
    setCurrentLanguagePack(pack);
    EXPECT_EQ(buttonTexts(), QStringList({"Yes", "No", "Cancel"}));
    // The current pack is global; clearing it keeps later tests from inheriting the made-up
    // language.
    setCurrentLanguagePack(nullptr);
    EXPECT_EQ(qtTranslationsLanguage(), "");
}

}  // namespace
