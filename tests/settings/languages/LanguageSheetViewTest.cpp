// The language sheets as a user meets them: refused when full, the cell check of the
// generic page, the text-panel set stored at once, OK on the graphic-panel sheet.
#include "CSheetLnguDef.h"
#include "DemoFont.h"
#include "GlobalStrings.h"
#include "LanguageFixture.h"
#include "ModalDialogs.h"
#include "QStringPrint.h"
#include "SheetProtocol.h"
#include "TestApplication.h"
#include "TypedCombos.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Kind = LanguageDefModel::Kind;

class LanguageSheetView : public langtest::LanguageFixture {
protected:
    void SetUp() override
    {
        // The sheets are widgets and need a QApplication, so this comes before the base fixture.
        testApplication();
        LanguageFixture::SetUp();
    }
    void TearDown() override
    {
        // The runner is global, and the ones set below capture locals of their test by reference.
        // It has to go before another test could call it.
        SetModalRunner(nullptr);
        LanguageFixture::TearDown();
    }
    // The sheet takes its command and object from the document, so this has to be called before
    // the sheet is built.
    void command(int c, qint32 id)
    {
        doc->setCurrentCommand(c);
        doc->setCurrentObjectId(id);
    }
};

TEST_F(LanguageSheetView, NewAndCopyRefusedWhenFull)
{
    addLanguages(3, 32);
    command(SheetCommand::New, 0);
    // The refusal comes back as -1 and without a message, the same as from the model.
    EXPECT_EQ(OnPropertyLanguage(doc.get(), 1), -1);
    EXPECT_TRUE(prompts.prompts().isEmpty());

    command(SheetCommand::Properties, 1);
    CSheetLnguDef sheet(doc.get(), Kind::Generic);
    ASSERT_EQ(sheet.Load(), 0);
    // The handlers for new and copy are called directly on an open sheet. Both have to leave it on
    // language 1 with the Properties command.
    sheet.page()->OnObjNewObj(0, 1123);
    sheet.page()->OnObjCopyAsObj(1, 1123);
    EXPECT_EQ(sheet.model().currentId, 1);
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);
}

TEST_F(LanguageSheetView, HeightBelowWidthFailsTheExchange)
{
    command(SheetCommand::Properties, 1);
    CSheetLnguDef sheet(doc.get(), Kind::Generic);
    ASSERT_EQ(sheet.Load(), 0);
    CPageLnguDef* page = sheet.page();
    // The control ids run in blocks: 1592 + i is a font, 1596 + i its width and 1600 + i its
    // height, with i = 0 for font 1.
    QComboBox* width = page->combo(1596);
    QComboBox* height = page->combo(1600);
    // The lists are replaced by one entry each, so the result does not depend on the fonts
    // installed. Qt selects the first item added to an empty combo, which makes the chosen cell 16
    // by 8.
    width->clear();
    width->addItem(QStringLiteral("16"), 16);
    height->clear();
    height->addItem(QStringLiteral("8"), 8);
    EXPECT_FALSE(page->FromControls());
    EXPECT_EQ(promptsWith(loadText(langdef::TextHeightBelowWidth)), 1);
    height->addItem(QStringLiteral("16"), 16);
    // Adding to a list that has entries does not move the selection, so 16 has to be chosen here.
    // A height equal to the width passes; only a smaller one is refused.
    height->setCurrentIndex(1);
    EXPECT_TRUE(page->FromControls());
    EXPECT_EQ(sheet.model().row.Width1, 16);
}

TEST_F(LanguageSheetView, GenericPageSizeListsKeepAFaceThatIsNotInstalled)
{
    exec("UPDATE VLNGUDEFTAB SET Font1 = 'NoSuchFace', Width1 = 8, Height1 = 16 WHERE CommonID = 1");
    // The SQL above went past the recordset, which has to read the rows again before the sheet
    // loads them.
    languages().Requery();
    command(SheetCommand::Properties, 1);
    CSheetLnguDef sheet(doc.get(), Kind::Generic);
    ASSERT_EQ(sheet.Load(), 0);
    CPageLnguDef* page = sheet.page();
    // Shown as stored, so that OK keeps it.
    EXPECT_EQ(page->combo(1592)->currentText(), QStringLiteral("NoSuchFace"));
    EXPECT_EQ(page->combo(1593)->itemText(0), g_strNoneElement);
    // The cast gives null if a combo is of another type, and the assertion below then ends the
    // test before the pointers are used.
    auto* width = qobject_cast<CNumberCombo*>(page->combo(1596));
    auto* height = qobject_cast<CNumberCombo*>(page->combo(1600));
    ASSERT_TRUE(width && height);
    // The stored cell stays selected although there is no installed face to take sizes from.
    EXPECT_EQ(width->currentData().toInt(), 8);
    EXPECT_EQ(height->currentData().toInt(), 16);
    EXPECT_EQ(height->itemData(height->count() - 1).toInt(), 64);
    ASSERT_TRUE(page->FromControls());
    EXPECT_EQ(sheet.model().row.Font1, QStringLiteral("NoSuchFace"));
}

// A font the catalogue lacks keeps its name, but its cell is the catalogue's: 0 by 0.
TEST_F(LanguageSheetView, GraphicPageKeepsAFontTheCatalogueLacksWithNoCell)
{
    exec("UPDATE VLNGUDEFTAB SET Font1 = 'Missing', Width1 = 8, Height1 = 16 WHERE CommonID = 1");
    languages().Requery();
    command(SheetCommand::Properties, 1);
    CSheetLnguDef sheet(doc.get(), Kind::Graphic);
    ASSERT_EQ(sheet.Load(), 0);
    CPageLnguDef* page = sheet.page();
    EXPECT_EQ(page->combo(1592)->currentText(), QStringLiteral("Missing"));
    // A graphic page shows the cell in edit fields, not in lists to choose from as the generic
    // page does.
    EXPECT_EQ(page->edit(1596)->text(), QStringLiteral("0"));
    EXPECT_EQ(page->edit(1600)->text(), QStringLiteral("0"));
    ASSERT_TRUE(page->FromControls());
    EXPECT_EQ(sheet.model().row.Font1, QStringLiteral("Missing"));
    // Taking over the controls replaces the stored 8 by 16 in the model's row, even though the
    // user touched nothing.
    EXPECT_EQ(sheet.model().row.Width1, 0);
    EXPECT_EQ(sheet.model().row.Height1, 0);
}

TEST_F(LanguageSheetView, GraphicPageListsTheDemosOwnFontWithItsCell)
{
    // The demo's panel font as the font editor installs it, named as a new project's
    // catalogue lists it.
    doc.reset();
    QString error;
    ASSERT_TRUE(AddDemoFont(demoPath(), &error)) << str(error);
    // Opened only after the font is in place, so that the project is read with the font in it.
    doc = reopen();
    command(SheetCommand::Properties, 1);
    CSheetLnguDef sheet(doc.get(), Kind::Graphic);
    ASSERT_EQ(sheet.Load(), 0);
    CPageLnguDef* page = sheet.page();
    EXPECT_TRUE(prompts.prompts().isEmpty()) << str(prompts.prompts().value(0).text);
    EXPECT_EQ(page->combo(1592)->currentText(), QStringLiteral("i_DEMO8X16"));
    // Font 2's list has to offer the font too, whichever one is selected there.
    EXPECT_GE(page->combo(1593)->findText(QStringLiteral("i_DEMO8X16")), 0);
    EXPECT_EQ(page->edit(1596)->text(), QStringLiteral("8"));
    EXPECT_EQ(page->edit(1600)->text(), QStringLiteral("16"));
}

// A new graphic language names the program's own panel font, which the catalogue lists
// with its cell, so the wizard's and the sheet's combos are never empty.
TEST_F(LanguageSheetView, NewGraphicLanguageShowsTheProgramsPanelFont)
{
    command(SheetCommand::New, 0);
    CSheetLnguDef sheet(doc.get(), Kind::Graphic);
    ASSERT_EQ(sheet.Load(), 0);
    CPageLnguDef* page = sheet.page();
    // Covers fonts 1 to 3; for i = 2 the controls are 1594, 1598 and 1602.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page->combo(1592 + i)->currentText(), QStringLiteral("FON6X12"));
        EXPECT_EQ(page->edit(1596 + i)->text(), QStringLiteral("6"));
        EXPECT_EQ(page->edit(1600 + i)->text(), QStringLiteral("12"));
    }
    EXPECT_TRUE(prompts.prompts().isEmpty()) << str(prompts.prompts().value(0).text);
}

TEST_F(LanguageSheetView, LanguageSetObjectStoresAndClosesAtOnce)
{
    doc->setLanguageSet(1);
    doc->setCurrentObjectType(53);
    command(SheetCommand::Properties, 1);
    bool shown = false;
    // Records whether a dialog was run at all. Rejected ends it at once, so a sheet shown by
    // mistake fails the check below and does not block the test.
    SetModalRunner([&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    });
    // With this object type current, the call stores the set and returns the language's id without
    // running the dialog.
    EXPECT_EQ(RunLanguageSheet(doc.get(), Kind::TextPanel, 1), 1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(language(2).Font1, QStringLiteral("QPT_EN"));
    EXPECT_EQ(language(3).Font1, QStringLiteral("QPT_EN"));
    // Opened again, the document's index starts at 0: the stored set stays set 1.
    doc->setLanguageSet(0);
    // Set 1 is recognised by the identifiers stored in the first run. Had the index 0 been
    // believed, this run would have written set 0 over it.
    EXPECT_EQ(RunLanguageSheet(doc.get(), Kind::TextPanel, 1), 1);
    EXPECT_EQ(language(3).Font1, QStringLiteral("QPT_EN"));
    EXPECT_EQ(doc->languageSet(), 1);
    doc->setCurrentObjectType(0);
}

TEST_F(LanguageSheetView, GraphicSheetOkCopiesFontsToAllLanguages)
{
    addLanguages(3, 3);
    // One catalogue font with its partner in the project's own font folder.
    ASSERT_TRUE(QDir().mkpath(doc->GetProjectFolder() + QStringLiteral("Fonts")));
    QFile catalogFont(doc->GetProjectFolder() + QStringLiteral("Fonts/Wide.zzz"));
    ASSERT_TRUE(catalogFont.open(QIODevice::WriteOnly));
    catalogFont.write("[TABDEF]\r\nLINEDISTANCE=20\r\n[ASC_20]\r\nHORPIXEL=12\r\nHORBYTES=2\r\n");
    // Closed before the sheet opens, so that the buffered text is on disk when the catalogue is
    // read.
    catalogFont.close();
    QFile partner(doc->GetProjectFolder() + QStringLiteral("Fonts/i_Wide.fnt"));
    ASSERT_TRUE(partner.open(QIODevice::WriteOnly));
    // The partner stays empty: here it only has to exist.
    partner.close();
    command(SheetCommand::Properties, 2);
    // Runs in place of the modal loop. The cast is unchecked and holds because RunLanguageSheet
    // opens a CSheetLnguDef for this kind.
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetLnguDef&>(dialog);
        dialog.show();
        QComboBox* font = sheet.page()->combo(1592);
        EXPECT_GT(font->count(), 0);
        font->setCurrentIndex(font->count() - 1);
        // Qt sends activated only when the user picks an entry, not on setCurrentIndex, so it is
        // emitted by hand to let the page react to the choice.
        emit font->activated(font->count() - 1);
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
        // The click on OK has set the dialog's result by now, and the runner hands it on as a
        // modal run would.
        return dialog.result();
    });
    // The result is the id of the edited language, 2. Its font must then also be found in
    // languages 1 and 3.
    EXPECT_EQ(RunLanguageSheet(doc.get(), Kind::Graphic, 1), 2);
    const QString chosen = language(2).Font1;
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(language(1).Font1, chosen);
    EXPECT_EQ(language(3).Font1, chosen);
}

}  // namespace
