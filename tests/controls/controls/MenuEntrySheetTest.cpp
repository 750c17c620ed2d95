/*
 * Checks the property page and sheet of a menu entry: its name, which may not be empty or already
 * belong to a page, and its texts in several languages. Most tests open the page directly on a
 * record and call OnKillActive, which validates the name and stores it when it passes. The last
 * test goes through EditProperties, with a modal runner acting as the user. Refusals are
 * recognised by the number at the end of the prompt's caption.
 */
#include "CCBObjektName.h"
#include "CMenuEntryRecord.h"
#include "CSheetSelection.h"
#include "DocumentFixture.h"
#include "ModalDialogs.h"

#include <QApplication>
#include <QLineEdit>

namespace {

struct MenuEntryApplicationFirst {
    MenuEntryApplicationFirst()
    {
        if (!QApplication::instance()) {
            // Static because QApplication goes on using argc and argv after this constructor has
            // returned.
            static int argc = 1;
            static char name[] = "app_controls_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};

// The application base is listed first because bases are constructed in that order, and the
// fixture and its widgets rely on it.
class MenuEntrySheet : private MenuEntryApplicationFirst, public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        record = std::make_unique<CMenuEntryRecord>(doc.get());
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        // The page was given a pointer to the record and the record one to the document, so they
        // are destroyed in the reverse order of their creation.
        page.reset();
        record.reset();
        doc.reset();
        DocumentFixture::TearDown();
    }
    CPageSelection& open()
    {
        page = std::make_unique<CPageSelection>(record.get());
        page->show();
        return *page;
    }
    bool okWithName(const QString& name)
    {
        page->nameEdit()->setText(name);
        // Leaving the page triggers the check; true means the name was accepted.
        return page->OnKillActive();
    }
    QString lastCaption() const { return prompts.prompts().isEmpty() ? QString() : prompts.prompts().back().caption; }
    qint32 addPage(const QString& name)
    {
        svFTAST p;
        // The id comes from the document's counter, so the new page does not collide with those of
        // the demo project.
        p.CommonID = doc->GetNewMasterID();
        p.Name = name;
        EXPECT_EQ(doc->GetRecordsetForType('P')->Write(p.CommonID, &p), 0);
        return p.CommonID;
    }

    ScriptedPrompts prompts;
    std::unique_ptr<CVisuDoc> doc;
    std::unique_ptr<CMenuEntryRecord> record;
    std::unique_ptr<CPageSelection> page;
};

TEST_F(MenuEntrySheet, AnEmptyNameIsRefusedWithTheFocusOnTheName)
{
    open();
    // The focus is first put on another field. Otherwise the check below could pass without the
    // refusal having moved it.
    page->textEdit()->setFocus();
    EXPECT_FALSE(okWithName(QString()));
    EXPECT_TRUE(lastCaption().endsWith(QStringLiteral("51480")));
    EXPECT_EQ(page->focusWidget(), page->nameEdit());
}

TEST_F(MenuEntrySheet, APageNameIsRefusedUnlessTheEntryKeepsItsOwn)
{
    open();
    EXPECT_FALSE(okWithName(QStringLiteral("Start")));
    EXPECT_TRUE(lastCaption().endsWith(QStringLiteral("51210")));
    EXPECT_TRUE(prompts.prompts().back().text.contains(QStringLiteral("Start")));
    EXPECT_EQ(page->focusWidget(), page->nameEdit());
    EXPECT_TRUE(okWithName(QStringLiteral("Service")));
    EXPECT_EQ(record->GetName(), QStringLiteral("Service"));

    // An existing entry reopened under its own name passes, though a page has that name.
    prompts.clear();
    // Both settings matter: the record counts as existing, and the typed name equals the one it
    // was read with. The same name was refused for the new entry above.
    record->SetReadName(QStringLiteral("Start"));
    record->SetExisting(true);
    EXPECT_TRUE(okWithName(QStringLiteral("Start")));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(MenuEntrySheet, NamesWithQuotesAreCheckedAsValues)
{
    addPage(QStringLiteral("Operator's view"));
    open();
    // Names that differ only in letter case count as the same, so this one collides with the page
    // added above.
    EXPECT_FALSE(okWithName(QStringLiteral("operator's VIEW")));
    EXPECT_TRUE(lastCaption().endsWith(QStringLiteral("51210")));
    prompts.clear();
    // The quotes belong to the name. Taken as part of a query they could match each page and cause
    // a refusal; as a value they match none.
    EXPECT_TRUE(okWithName(QStringLiteral("Operator's' OR ''='")));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(MenuEntrySheet, TypingShowsInTheReferenceWhileBothLanguagesAreOne)
{
    record->SetText(QStringLiteral("Service"), 0);
    record->SetText(QStringLiteral("Wartung"), 1);
    open();
    EXPECT_EQ(page->editCombo()->GetID(), 1);
    EXPECT_EQ(page->referenceCombo()->GetID(), 1);
    EXPECT_EQ(page->textEdit()->text(), QStringLiteral("Service"));
    page->textEdit()->setText(QStringLiteral("Servicing"));
    // Both boxes show language 1, so the two fields display the same text and the reference has to
    // follow the typing. The record takes the text at once, without an OK.
    EXPECT_EQ(page->referenceEdit()->text(), QStringLiteral("Servicing"));
    EXPECT_EQ(record->GetText(0), QStringLiteral("Servicing"));
    EXPECT_TRUE(record->IsModified());

    // Editing language 2 against language 1: the reference stays.
    page->editCombo()->NewName(page->editCombo()->GetName(2), 2);
    page->OnObjSelEndOk(2, CPageSelection::IdEditLanguage);
    // Language ids start at 1 and text indexes at 0, so language 2 is index 1, which holds
    // "Wartung".
    EXPECT_EQ(record->GetEditLanguage(), 1);
    EXPECT_EQ(page->textEdit()->text(), QStringLiteral("Wartung"));
    page->textEdit()->setText(QStringLiteral("Instandhaltung"));
    EXPECT_EQ(page->referenceEdit()->text(), QStringLiteral("Servicing"));
    EXPECT_EQ(record->GetText(1), QStringLiteral("Instandhaltung"));
    // An index outside the languages gives an empty string, below zero as well as past the end.
    EXPECT_EQ(record->GetText(-1), QString());
    EXPECT_EQ(record->GetText(5), QString());
}

TEST_F(MenuEntrySheet, OkTakesNameAndTextsCancelLeavesTheRecord)
{
    record->SetText(QStringLiteral("Old"), 0);
    SetModalRunner([](QDialog& dialog) {
        auto* sheet = static_cast<CSheetSelection*>(&dialog);
        EXPECT_FALSE(sheet->IsApplyVisible());
        auto* p = static_cast<CPageSelection*>(sheet->GetPage(0));
        p->nameEdit()->setText(QStringLiteral("Recipes"));
        // Setting the text from code does not emit textEdited, so the signal is raised by hand to
        // look like real typing.
        p->nameEdit()->textEdited(QStringLiteral("Recipes"));
        p->textEdit()->setText(QStringLiteral("New"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(record->EditProperties());
    // Typing on a page opened directly changes the record at once, as the test before shows. After
    // a rejected dialog the old text must nevertheless be in place.
    EXPECT_EQ(record->GetText(0), QStringLiteral("Old"));
    EXPECT_TRUE(record->GetName().isEmpty());
    SetModalRunner([](QDialog& dialog) {
        auto* sheet = static_cast<CSheetSelection*>(&dialog);
        auto* p = static_cast<CPageSelection*>(sheet->GetPage(0));
        p->nameEdit()->setText(QStringLiteral("Recipes"));
        p->textEdit()->setText(QStringLiteral("New"));
        // Accepting runs the page's checks and stores the values; the sheet's result is read only
        // afterwards.
        sheet->accept();
        return sheet->result();
    });
    EXPECT_TRUE(record->EditProperties());
    EXPECT_EQ(record->GetName(), QStringLiteral("Recipes"));
    EXPECT_EQ(record->GetText(0), QStringLiteral("New"));
}

}  // namespace
