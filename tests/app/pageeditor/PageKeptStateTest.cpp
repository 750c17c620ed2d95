// What an open page editor holds from when it opened, against the project changing
// meanwhile: the language it edits, the other languages' text keys, and the help-page
// uses its choices moved at once.
#include "PageEditorFixtures.h"

#include "CCBObjektName.h"
#include "CDAOStructSet.h"
#include "CDlgPageChoice.h"
#include "CDrawDynField.h"
#include "DocumentLanguageTexts.h"
#include "ExchangeServices.h"
#include "FieldSheets.h"
#include "ModalDialogs.h"

namespace {

class PageKeptStateTest : public PageEditorTest {
protected:
    void SetUp() override
    {
        PageEditorTest::SetUp();
        savedSheets = fieldSheets();
        savedExchange = exchangeServices();
    }
    void TearDown() override
    {
        SetModalRunner({});
        fieldSheets() = savedSheets;
        exchangeServices() = savedExchange;
        PageEditorTest::TearDown();
    }
    svIDTAB textKeys(qint32 page)
    {
        svIDTAB keys;
        EXPECT_EQ(doc->recordset(TabIdTab)->Read(pageRow(page).StapagID, &keys), 0);
        return keys;
    }
    long textRows(qint32 key)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement("SELECT COUNT(*) FROM VSTAPAG WHERE ParentID = ?", &error);
        if (!st)
            return -1;
        st->bindInt(1, key);
        return st->step() == SQLITE_ROW ? long(st->columnInt(0)) : -1;
    }
    int uses(qint32 page) { return doc->GetStructSetForType('P')->GetCounter(page); }
    qint32 helpPage(const QString& name)
    {
        svFTAST page;
        page.CommonID = doc->GetNewMasterID();
        page.Name = name;
        page.State = 32;
        EXPECT_EQ(doc->GetRecordsetForType('P')->Add(&page), 0);
        return page.CommonID;
    }
    // The next page choice picks the page of that name.
    void choose(const QString& name)
    {
        SetModalRunner([name](QDialog& dialog) {
            auto& choice = dynamic_cast<CDlgPageChoice&>(dialog);
            CCBObjektName* picker = choice.picker();
            picker->GetList();
            picker->setCurrentIndex(picker->findText(name));
            picker->OnSelchange();
            choice.accept();
            return choice.result();
        });
    }
    CDrawDynField* firstField(CDrawView& view)
    {
        for (CDrawObj* object : view.objects())
            if (object->IsKindOf(CDrawObj::Kind::DynField))
                return static_cast<CDrawDynField*>(object);
        return nullptr;
    }

    FieldSheets savedSheets;
    ExchangeServices savedExchange;
};

// German chosen in the Styles bar while the English page is open: its texts stay English.
TEST_F(PageKeptStateTest, APageStoresItsTextsUnderTheLanguageItOpenedIn)
{
    doc->setCurrentLanguage(1);
    auto view = open(ids.startPage);
    const svIDTAB before = textKeys(ids.startPage);
    ASSERT_GT(before.ID_00, 0);
    const long english = textRows(before.ID_00);
    ASSERT_GT(english, 0);

    doc->setCurrentLanguage(2);
    view->page().setModified();
    ASSERT_EQ(view->StorePage(), 0);
    const svIDTAB after = textKeys(ids.startPage);
    EXPECT_EQ(after.ID_00, before.ID_00);
    EXPECT_EQ(after.ID_01, before.ID_01);
    EXPECT_EQ(textRows(before.ID_00), english);
    EXPECT_EQ(view->page().textLanguage(), 0);
}

// A language imported, or removed, while the page is open: the page's store changes only
// the key of the language it edits.
TEST_F(PageKeptStateTest, AStoreKeepsTheOtherLanguagesKeysAsTheyAreNow)
{
    doc->setCurrentLanguage(1);
    auto view = open(ids.startPage);
    const svIDTAB opened = textKeys(ids.startPage);
    ASSERT_EQ(opened.ID_01, 0) << "no German page texts yet";

    ASSERT_EQ(ExportLanguageTexts(doc.get(), 1), 0);
    prompts.answerText(doc->GetProjectFolder() + QStringLiteral("LNGU_Demo_0.mdb"));
    prompts.answer(Answer::Yes);
    ASSERT_EQ(ImportLanguageTexts(doc.get(), 2), 0);
    const qint32 german = textKeys(ids.startPage).ID_01;
    ASSERT_GT(german, 0);
    const long germanRows = textRows(german);

    view->page().setModified();
    ASSERT_EQ(view->StorePage(), 0);
    EXPECT_EQ(textKeys(ids.startPage).ID_01, german);
    EXPECT_EQ(textKeys(ids.startPage).ID_00, opened.ID_00);
    EXPECT_EQ(textRows(german), germanRows);

    // German removed while a second editor holds its key: the store leaves it removed.
    auto second = open(ids.startPage);
    installLanguageTexts();
    ASSERT_EQ(exchangeServices().DeleteLanguageTexts(doc.get(), 2, 0), 0);
    ASSERT_EQ(textKeys(ids.startPage).ID_01, 0);
    second->page().setModified();
    ASSERT_EQ(second->StorePage(), 0);
    EXPECT_EQ(textKeys(ids.startPage).ID_01, 0);
    EXPECT_EQ(textKeys(ids.startPage).ID_00, opened.ID_00);
}

// Help pages chosen for the page and for a field move their uses at once; No on closing
// gives back every move made since the last store, and only those.
TEST_F(PageKeptStateTest, HelpPagesChosenAndDiscardedGiveTheirUsesBack)
{
    installPageEditor();
    const qint32 first = helpPage(QStringLiteral("Help one"));
    const qint32 second = helpPage(QStringLiteral("Help two"));
    auto view = open(ids.startPage);
    const qint32 storedHelp = pageRow(ids.startPage).HelpID;
    CDrawDynField* field = firstField(*view);
    ASSERT_NE(field, nullptr);

    choose(QStringLiteral("Help one"));
    view->OnHelpPage();
    EXPECT_EQ(view->page().pageRecord().HelpID, first);
    view->SelectObject(field);
    choose(QStringLiteral("Help two"));
    view->OnHelpPage();
    EXPECT_EQ(field->m_recField.HelpID, second);
    EXPECT_EQ(uses(first), 1);
    EXPECT_EQ(uses(second), 1);

    prompts.answer(Answer::No);
    EXPECT_TRUE(view->QueryClose());
    EXPECT_EQ(uses(first), 0);
    EXPECT_EQ(uses(second), 0);
    EXPECT_EQ(pageRow(ids.startPage).HelpID, storedHelp);

    // Stored, a choice stays counted; a later one, discarded, goes back alone.
    auto again = open(ids.startPage);
    choose(QStringLiteral("Help one"));
    again->OnHelpPage();
    ASSERT_EQ(again->StorePage(), 0);
    choose(QStringLiteral("Help two"));
    again->OnHelpPage();
    EXPECT_EQ(uses(first), 0);
    EXPECT_EQ(uses(second), 1);
    prompts.answer(Answer::No);
    EXPECT_TRUE(again->QueryClose());
    EXPECT_EQ(uses(first), 1);
    EXPECT_EQ(uses(second), 0);
    EXPECT_EQ(pageRow(ids.startPage).HelpID, first);
}

}  // namespace
