// The where-used dialog off-screen on the demo project, its questions scripted.
#include "DocumentFixture.h"

#include "CCrossRefDlg.h"
#include "MaintenanceServices.h"
#include "ObjectServices.h"
#include "TestApplication.h"
#include "WhereUsedObject.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Opens the where-used dialog on the demo project and checks its result list, its lifetime and the
// questions it asks. The open helper makes an object current, creates the dialog for the document
// and runs the search, with prompts answered from a script. Database recounts and main window
// commands go to recorders in the fixture instead of the real services. Dialogs are deleted
// through posted events, so a test has to send those events before it can see one disappear.
class CrossRefDlgTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        doc = openDemo();
        ASSERT_TRUE(doc);
        maintenanceServices().RunUpdateDatabase = [this](CVisuDoc*) {
            ++recounts;
            return 0;
        };
        documentShell().sendMainWindowCommand = [this](int command) { commands.append(command); };
    }
    void TearDown() override
    {
        // The document goes first, which closes its dialog. The deferred deletion is then carried
        // out by hand, as no event loop runs here, and only afterwards are the services reset.
        doc.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        maintenanceServices() = MaintenanceServices();
        objectServices() = ObjectServices();
        DocumentFixture::TearDown();
    }
    CCrossRefDlg* open(qint32 id, int kind = 23)
    {
        doc->setCurrentObjectId(id);
        CCrossRefDlg* dialog = CCrossRefDlg::Create(doc.get(), kind);
        // Create returns null when there is nothing to show, as for id 0, and the helper passes
        // that on.
        if (dialog)
            dialog->RunSearch();
        return dialog;
    }
    // A new analog variable that nothing uses, with a stored use count.
    qint32 lonelyVariable(qint16 useCount)
    {
        svAMIB amib;
        amib.CommonID = doc->GetNewMasterID();
        amib.Name = QStringLiteral("Lonely");
        // The stored count is set independently of real uses, so a test can make the two disagree.
        amib.UseCount = useCount;
        EXPECT_EQ(doc->GetRecordsetForType('A')->Write(amib.CommonID, &amib), 0);
        return amib.CommonID;
    }
    // The project's recipe structure: a list of the given variables.
    void recipeStructure(std::initializer_list<qint32> variables)
    {
        // The entries share this new id as their parent, and the project's anchor points to it.
        const qint32 list = doc->GetNewMasterID();
        for (const qint32 id : variables) {
            svMibList entry;
            entry.ParentID = list;
            entry.MibID = id;
            EXPECT_EQ(doc->recordset(TabMibList)->Write(0, &entry), 0);
        }
        doc->projectInfo().Anker02ID = list;
        // Remembered separately because the anchor is cleared when the structure is removed, and
        // the test still has to look for its entries.
        structureList = list;
    }
    int asked(const QString& part) const
    {
        int n = 0;
        for (const auto& prompt : prompts.prompts())
            n += prompt.text.contains(part);
        return n;
    }

    std::unique_ptr<CVisuDoc> doc;
    ScriptedPrompts prompts;
    int recounts = 0;
    QList<int> commands;
    qint32 structureList = 0;
};

TEST_F(CrossRefDlgTest, DemoTemperatureListsItsUsesUnderTheTitleHeader)
{
    CCrossRefDlg* dialog = open(ids.temperature);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Where used: Temperature"));
    QTreeWidget* list = dialog->resultList();
    EXPECT_EQ(list->headerItem()->text(0), dialog->windowTitle());
    ASSERT_GE(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItemCount(), dialog->resultCount());
    EXPECT_TRUE(list->topLevelItem(0)->text(0).startsWith(QStringLiteral("1. Functions: ")));
    int widest = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->topLevelItem(i)->text(0)));
    // The column has to fit the longest row, otherwise its text would be cut off.
    EXPECT_GE(list->columnWidth(0), widest);
    EXPECT_TRUE(dialog->statusLine()->text().contains(QStringLiteral("\"Temperature\": %1 uses found").arg(dialog->resultCount())));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(CrossRefDlgTest, ASecondObjectTakesThePlaceOfTheFirst)
{
    CCrossRefDlg* first = open(ids.temperature);
    ASSERT_TRUE(first);
    // The dialog is moved first, so that equal geometry means the place was taken over and not
    // just the default used twice.
    first->setGeometry(QRect(120, 140, first->width(), first->height()));
    const QRect place = first->geometry();
    QPointer<CCrossRefDlg> old(first);
    CCrossRefDlg* second = open(ids.pressure);
    ASSERT_TRUE(second);
    // The first dialog is hidden at once but still exists until the deferred deletion below, so
    // reading it here is valid.
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(second->geometry(), place);
    EXPECT_EQ(CCrossRefDlg::OfDocument(doc.get()), second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    // A new object (id 0) shows nothing and still closes the open one.
    QPointer<CCrossRefDlg> last(second);
    EXPECT_EQ(open(0), nullptr);
    EXPECT_EQ(CCrossRefDlg::OfDocument(doc.get()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(last.isNull());
}

TEST_F(CrossRefDlgTest, ClosingTheProjectClosesIt)
{
    QPointer<CCrossRefDlg> dialog(open(ids.temperature));
    ASSERT_TRUE(dialog);
    doc.reset();
    // Destroying the document hides the dialog immediately; the object itself goes with the posted
    // deletion.
    EXPECT_FALSE(dialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(CrossRefDlgTest, AStoredCountWithoutUsesIsRecountedOnce)
{
    // The stored count says 3 while the search finds nothing, and this mismatch raises the
    // question.
    const qint32 id = lonelyVariable(3);
    // Replaces the fixture's recorder with one that really writes a count of 0, returning 1 on
    // success and -1 on failure.
    maintenanceServices().RunUpdateDatabase = [&](CVisuDoc* d) {
        ++recounts;
        return WriteWhereUsedUseCount(d->GetDatabase(), 23, id, 0) == 0 ? 1 : -1;
    };
    prompts.answer(Answer::Yes);
    CCrossRefDlg* dialog = open(id);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->resultCount(), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("use counter is not 0")));
    // The type also carries other flags, so the mask picks out the buttons before comparing.
    EXPECT_EQ(prompts.prompts()[0].type & MessageBox::ButtonMask, MessageBox::YesNo);
    EXPECT_EQ(recounts, 1);
    EXPECT_EQ(dialog->storedUseCount(), 0);
    // The search button asks no more.
    dialog->searchButton()->click();
    EXPECT_EQ(prompts.prompts().size(), 1);
}

TEST_F(CrossRefDlgTest, TheRecipeStructureAsOnlyUseCanBeRemoved)
{
    // With a stored count of 0 the recount question stays away, and the recipe structure is the
    // single use found.
    const qint32 id = lonelyVariable(0);
    recipeStructure({id, ids.pressure});
    prompts.answer(Answer::Yes);
    CCrossRefDlg* dialog = open(id);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(asked(QStringLiteral("recipe structure")), 1);
    // The second button is the default, so pressing Enter does not remove the structure.
    EXPECT_TRUE(prompts.prompts()[0].type & MessageBox::DefaultButton2);
    // Every entry went (the pressure's too), the anchor is cleared, the files are written,
    // the counters recounted and the search ran again.
    svMibList entry;
    EXPECT_NE(doc->recordset(TabMibList)->Read(structureList, &entry), 0);
    EXPECT_EQ(doc->projectInfo().Anker02ID, 0);
    svCommon stored;
    // Reads the project record back from the database, since the check above sees only the copy in
    // memory.
    ASSERT_EQ(doc->GetProjectInfoSet()->Read(-2, &stored), 0);
    EXPECT_EQ(stored.Anker02ID, 0);
    EXPECT_EQ(commands, QList<int>{33006});
    EXPECT_EQ(recounts, 1);
    EXPECT_EQ(dialog->resultCount(), 0);
    EXPECT_EQ(dialog->resultList()->topLevelItemCount(), 0);
}

TEST_F(CrossRefDlgTest, NoRecipeQuestionBesideAnotherUse)
{
    const qint32 id = lonelyVariable(0);
    recipeStructure({id});
    // A second anchor makes two uses. Removing the structure would not free the variable, so
    // nothing is asked.
    doc->projectInfo().Anker04ID = id;
    CCrossRefDlg* dialog = open(id);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->resultCount(), 2);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    doc->projectInfo().Anker04ID = 0;
}

}  // namespace
