// Removal of variable lists that nothing refers to.
#include "DeleteFixture.h"

#include "CDeleteUnused.h"
#include "ObjectServices.h"
#include "ProgramOptions.h"

namespace objdelete_test {
namespace {

// Checks that CDeleteUnused detaches the variable lists no live row refers to and leaves the
// others alone. A list is the set of VMIBLIST rows sharing one ParentID, and detaching it negates
// that key. SetUp first clears the demo project's own leftovers, so each test sees only the lists
// it creates. The debug option is global, so it is saved before it is changed and put back in
// TearDown.
class DeleteUnusedTest : public DeleteFixture {
protected:
    void SetUp() override
    {
        DeleteFixture::SetUp();
        debug = programOptions().debug;
        // Lists the demo leaves unused go first, so that each test counts only its own.
        programOptions().debug = 0;
        // If this fails, the test body is skipped but TearDown still runs, so the debug value must
        // already be saved by now.
        ASSERT_EQ(CDeleteUnused().Run(project.get()), 0);
    }
    void TearDown() override
    {
        programOptions().debug = debug;
        // The last test installs this global service; clearing it keeps it from reaching later
        // tests.
        objectServices().DeleteUnused = nullptr;
        DeleteFixture::TearDown();
    }
    // Creates a list with nothing referring to it and returns its key; list(3) writes rows with
    // Index 0, 1 and 2. The count must be at least 1, because a list exists only through its rows.
    qint32 list(int entries = 2)
    {
        const qint32 id = newId();
        for (int i = 0; i < entries; ++i) {
            svMibList entry;
            entry.Index = qint16(i);
            child(130, id, entry);
        }
        return id;
    }
    bool kept(qint32 listId) { return rows("VMIBLIST", "ParentID", listId) > 0; }
    // Both conditions are needed: a list with some rows moved and some left behind is not
    // detached.
    bool detached(qint32 listId) { return rows("VMIBLIST", "ParentID", -listId) > 0 && !kept(listId); }

    int debug = 0;
};

TEST_F(DeleteUnusedTest, OnlyListsNothingLiveRefersToGo)
{
    // One list for each place that can refer to one, plus one with no reference at all, so a
    // forgotten place shows up as its list being lost.
    const qint32 byMultiplex = list(), byDeletedMessage = list(), byAnchor = list(), byRecipe = list(),
                 byRecipeList = list(), byTrend = list(), byCollection = list(), unused = list(3);
    svMULTIPLEX mux;
    mux.State = 1;  // a collection multiplex names its list all the same
    mux.MuxTabID = byMultiplex;
    child(132, newId(), mux);
    svERRORMSG message;
    message.DDIBID = byDeletedMessage;
    const qint32 deleted = add('E', message);
    // A soft delete: the message row still exists and still names the list, but a detached row
    // must not keep a list alive.
    ASSERT_EQ(set('E')->Del(deleted, 0, false), 0);
    // This reference sits in the document's project info, not in a row added by the test.
    doc->projectInfo().Anker02ID = byAnchor;
    svRECIPE recipe;
    recipe.MIBListID = byRecipe;
    // A recipe can hold two lists, and each of the two fields must count by itself.
    recipe.RecipeListID = byRecipeList;
    add('R', recipe);
    svHMIB trend;
    trend.SetValueGraphicID = byTrend;
    add('H', trend);
    svCOLLECTION collection;
    collection.MIBListID = byCollection;
    add('N', collection);

    programOptions().debug = 0;
    CDeleteUnused unused0;
    EXPECT_EQ(unused0.Run(project.get()), 0);
    EXPECT_EQ(unused0.GetResult(), 0);
    for (const qint32 id : {byMultiplex, byAnchor, byRecipe, byRecipeList, byTrend, byCollection})
        EXPECT_TRUE(kept(id)) << id;
    EXPECT_TRUE(detached(byDeletedMessage));
    EXPECT_TRUE(detached(unused));
    // All three entries moved, so the list is still complete under its negated key.
    EXPECT_EQ(rows("VMIBLIST", "ParentID", -unused), 3);
    EXPECT_TRUE(output.lines.isEmpty());
}

TEST_F(DeleteUnusedTest, WithDebugOneLineCountsTheLists)
{
    // Two entries here and one in the next list make three rows, but the message must say 2: it
    // counts lists, not rows.
    list();
    list(1);
    programOptions().debug = 1;
    CDeleteUnused unused;
    EXPECT_EQ(unused.Run(project.get()), 0);
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_EQ(output.lines.first(), QStringLiteral("From the table 'VMIBLIST', 2 unused elements were removed"));
    // A second run finds nothing more and says nothing.
    output.lines.clear();
    // Detached lists sit under negative keys and are not picked up again.
    EXPECT_EQ(unused.Run(project.get()), 0);
    EXPECT_TRUE(output.lines.isEmpty());
}

// A document that has no collection and no trend table.
class WithoutTables final : public ObjectDeleteDocument {
public:
    // Borrows the wrapped document and forwards to it, so that one must outlive the wrapper.
    explicit WithoutTables(ObjectDeleteDocument* inner) : m_inner(inner) {}
    dao::Database* GetProjectDatabase() override { return m_inner->GetProjectDatabase(); }
    CDaoUserRecordset* GetRecordsetForType(int code) override
    {
        // Only the recordsets of these two codes are withheld; the struct sets are still passed
        // through.
        return code == 'N' || code == 'H' ? nullptr : m_inner->GetRecordsetForType(code);
    }
    CDAOStructSet* GetStructSetForType(int code) override { return m_inner->GetStructSetForType(code); }
    CNameList* GetNameListForType(int code) override { return m_inner->GetNameListForType(code); }
    CDaoUserRecordset* GetRecipeListSet() override { return m_inner->GetRecipeListSet(); }
    CDaoUserRecordset* GetRecipePagesSet() override { return m_inner->GetRecipePagesSet(); }
    svCommon* GetProjectInfo() override { return m_inner->GetProjectInfo(); }
    std::unique_ptr<ObjectUseCounts> NewUseCounts() override { return m_inner->NewUseCounts(); }
    bool ActivateViewForPage(qint32 id) override { return m_inner->ActivateViewForPage(id); }
    int DeleteLanguageTexts(int language, bool ask) override { return m_inner->DeleteLanguageTexts(language, ask); }
    int DeletePlcVariable(qint32 id, bool interactive) override { return m_inner->DeletePlcVariable(id, interactive); }

private:
    ObjectDeleteDocument* m_inner;
};

TEST_F(DeleteUnusedTest, MissingTablesAreSkippedAndNoDocumentIsAnError)
{
    // The recipe's reference must still be honoured when other tables are absent; otherwise its
    // list would be taken for unused.
    const qint32 byRecipe = list();
    svRECIPE recipe;
    recipe.MIBListID = byRecipe;
    add('R', recipe);
    WithoutTables partial(project.get());
    EXPECT_EQ(CDeleteUnused().Run(&partial), 0);
    EXPECT_TRUE(kept(byRecipe));

    EXPECT_EQ(CDeleteUnused().Run(nullptr), -1);
    // A wrapper around no document must fail just like a null pointer.
    DocumentObjectDelete closed(nullptr);
    EXPECT_EQ(CDeleteUnused().Run(&closed), -1);
}

// Goes through the installed service, which takes the document itself instead of the project
// wrapper the other tests pass.
TEST_F(DeleteUnusedTest, TheDocumentsTidyUpServiceRunsIt)
{
    const qint32 unused = list();
    installObjectDeleteServices();
    ASSERT_TRUE(objectServices().DeleteUnused);
    objectServices().DeleteUnused(doc.get());
    EXPECT_TRUE(detached(unused));
}

}  // namespace
}  // namespace objdelete_test
