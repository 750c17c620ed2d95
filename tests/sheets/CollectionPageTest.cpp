// The collection page embedded in an owner (multiplex record, unnamed list or named
// collection) and stand-alone, with the use counts it moves, on the demo project.
#include "SheetFixture.h"

#include "CollectionPageModel.h"
#include "CRecipeStructExport.h"
#include "CSheetCollection.h"
#include "InstallPropertySheets.h"
#include "ModalDialogs.h"
#include "PropertyEntries.h"
#include "QStringPrint.h"
#include "ViewFixture.h"

namespace {

// The button codes given to prompts.answer(); they are the values of IDNO and IDYES on Windows.
constexpr int No = 7, Yes = 6;

// The rows filed under one list id. Both lists run in parallel: entry i of each comes from the
// same row.
struct CollectionRows {
    qint32 parent;
    QList<qint16> indexes;
    QList<qint32> elements;
};

// The entry's sheet is a window: the binary's application comes first.
struct CollectionPageApplicationFirst {
    CollectionPageApplicationFirst() { viewTestApp(); }
};

// Base classes are constructed in the order written here, so the application exists before
// SheetFixture is built. Changing the order would break this.
class CollectionPageTest : private CollectionPageApplicationFirst, public SheetFixture {
protected:
    long countCollections()
    {
        dao::Error error;
        // Rows with an id of 0 or below are not counted. If the statement cannot be prepared or
        // gives no row, the result is -1.
        auto st = doc->GetDatabase()->privateStatement("SELECT COUNT(*) FROM VCOLLECTION WHERE CommonID > 0", &error);
        return st && st->step() == SQLITE_ROW ? long(st->columnInt(0)) : -1;
    }
    void SetUp() override
    {
        SheetFixture::SetUp();
        // Reserves an id without writing a multiplex record for it, so the first page read for
        // this owner starts with an empty, unnamed list.
        owner = doc->GetNewMasterID();
        for (const char* name : {"Level1", "Level2", "Level3", "Level4"})
            variables.append(addAnalog(QString::fromLatin1(name)));
    }
    // The id is that of the owner, not of a collection; the page finds its list through the
    // owner's multiplex record. Init comes before Read, since it gives the page its document and
    // the element type.
    std::unique_ptr<CollectionPageModel> embedded(qint32 id)
    {
        auto page = std::make_unique<CollectionPageModel>(rows);
        page->Init(doc.get(), false, 'A');
        EXPECT_EQ(page->Read(id), 0);
        return page;
    }
    // Here the id is that of the collection itself, and 0 starts a new one.
    std::unique_ptr<CollectionPageModel> standAlone(qint32 id)
    {
        auto page = std::make_unique<CollectionPageModel>(rows);
        page->Init(doc.get(), true, 'A');
        EXPECT_EQ(page->Read(id), 0);
        return page;
    }
    // The type letter selects the set that keeps the count: 'A' and 'D' for variables, 'N' for
    // collections.
    int counter(char type, qint32 id) { return doc->GetStructSetForType(type)->GetCounter(id); }
    CollectionRows elementRows(qint32 parent)
    {
        CollectionRows out{parent, {}, {}};
        svMibList row;
        CDaoUserRecordset* set = doc->recordset(TabMibList);
        // Reading with the list id gives the first row, and reading with -1 goes on to the next
        // until the result is no longer 0. The recordset keeps the position, so no other read on
        // it may come in between.
        for (int rc = set->Read(parent, &row); rc == 0; rc = set->Read(-1, &row)) {
            out.indexes.append(row.Index);
            out.elements.append(row.MibID);
        }
        return out;
    }
    svMULTIPLEX multiplexOf(qint32 id)
    {
        svMULTIPLEX row;
        EXPECT_EQ(doc->recordset(TabMultiplex)->Read(id, &row), 0);
        return row;
    }
    QString lastCaption() const { return prompts.prompts().isEmpty() ? QString() : prompts.prompts().last().caption; }

    // Handed to the pages made by the two helpers above. As a fixture member it outlives the
    // pages, which are local to the tests.
    MibListRows rows;
    qint32 owner = 0;
    QList<qint32> variables;
};

}  // namespace

TEST_F(CollectionPageTest, UnnamedListThenNamedCollectionUnderAnOwner)
{
    const long collections = countCollections();
    auto page = embedded(owner);
    EXPECT_EQ(page->name, QString()) << "an owner without a multiplex record starts an unnamed list";
    // Temperature may already be in use in the demo project, so its expected count is relative.
    // The Level variables are new and can be checked for exactly 1.
    const int temperatureUses = counter('A', ids.temperature) + 1;
    page->AddElements(variables.mid(0, 3));
    page->SetIndexVariable(ids.temperature);
    ASSERT_TRUE(page->CheckData());
    ASSERT_EQ(page->Store(owner), 0);

    svMULTIPLEX mux = multiplexOf(owner);
    // State 0 marks an unnamed list, whose rows are filed under the owner's own id. Once the list
    // is named, State is 1 and MuxTabID leads to the collection instead.
    EXPECT_EQ(mux.State, 0);
    EXPECT_EQ(mux.MuxCount, 3);
    EXPECT_EQ(mux.MuxTabID, owner);
    EXPECT_EQ(mux.MibID, ids.temperature);
    CollectionRows list = elementRows(owner);
    // The elements are numbered from 0 without gaps, in the order they were added.
    EXPECT_EQ(list.indexes, (QList<qint16>{0, 1, 2}));
    EXPECT_EQ(list.elements, variables.mid(0, 3));
    EXPECT_EQ(countCollections(), collections);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counter('A', variables[i]), 1);
    EXPECT_EQ(counter('A', ids.temperature), temperatureUses);

    // Reading it back gives the same list; naming it makes a collection of it.
    page = embedded(owner);
    EXPECT_EQ(page->elements().GetCount(), 3);
    page->SetName(QStringLiteral("Tanks"));
    ASSERT_EQ(page->Store(owner), 0);
    mux = multiplexOf(owner);
    EXPECT_EQ(mux.State, 1);
    const qint32 tanks = mux.MuxTabID;
    EXPECT_NE(tanks, owner);
    EXPECT_EQ(countCollections(), collections + 1);
    EXPECT_EQ(elementRows(owner).elements, QList<qint32>()) << "the unnamed list is soft-deleted";
    EXPECT_EQ(elementRows(tanks).elements, variables.mid(0, 3));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counter('A', variables[i]), 1) << "the elements moved, their uses with them";
    // The owner is the one user of the new collection. The collection in turn holds the uses of
    // its elements, so these are not counted a second time for the owner.
    EXPECT_EQ(counter('N', tanks), 1);
    EXPECT_EQ(counter('A', ids.temperature), temperatureUses);

    // Removing the first element moves the collection's default.
    page = embedded(owner);
    EXPECT_EQ(page->name, QStringLiteral("Tanks"));
    // The argument is a position in the list, not the id of a variable.
    EXPECT_EQ(page->RemoveElements({0}), 1);
    ASSERT_EQ(page->Store(owner), 0);
    svCOLLECTION stored;
    ASSERT_EQ(doc->recordset(TabCollection)->Read(tanks, &stored), 0);
    // The default is the first element. With Level1 gone from Level1, Level2, Level3 it moves on
    // to Level2.
    EXPECT_EQ(stored.DefaultID, variables[1]);
    EXPECT_EQ(stored.DefaultType, 'A');
    EXPECT_EQ(stored.MIBListID, tanks);
    EXPECT_EQ(stored.UseCount, 1);
    EXPECT_EQ(counter('A', variables[0]), 0);
    // The remaining elements had the numbers 1 and 2 and are numbered anew as 0 and 1.
    EXPECT_EQ(elementRows(tanks).indexes, (QList<qint16>{0, 1}));
    char type = 0;
    qint32 first = 0;
    page->GetFirstElement(&type, &first);
    EXPECT_EQ(type, 'A');
    EXPECT_EQ(first, variables[1]);
}

// A data field multiplexed over a named collection gives the recipe structure export the
// collection's elements, as the page stored them.
TEST_F(CollectionPageTest, TheRecipeExportTakesTheMembersOfANamedCollection)
{
    auto page = embedded(owner);
    // Takes Level2 and Level3 and leaves Level1 out, so that the export can also be checked for an
    // element it must not list.
    page->AddElements(variables.mid(1, 2));
    page->SetIndexVariable(ids.temperature);
    page->SetName(QStringLiteral("Tanks"));
    ASSERT_TRUE(page->CheckData());
    ASSERT_EQ(page->Store(owner), 0);
    ASSERT_EQ(multiplexOf(owner).State, 1);

    // Builds the chain the export has to follow: the Ddib row names the field by its ParentID and
    // the owner's multiplex record by MultiplexID, and that record leads to the collection.
    svFIELD field;
    field.ParentID = doc->GetNewMasterID();
    field.Type = 'S';
    field.MibType = 'A';
    // Writing with id 0 adds a row, whereas a write with an existing id replaces that row.
    ASSERT_EQ(doc->recordset(TabField)->Write(0, &field), 0);
    svDDIB ddib;
    ddib.ParentID = doc->GetNewMasterID();
    ddib.FieldID = field.ParentID;
    ddib.MultiplexID = owner;
    ASSERT_EQ(doc->recordset(TabDdib)->Write(0, &ddib), 0);
    // Cleared before the run, so that a value above 0 afterwards can come from this export alone.
    doc->projectInfo().Anker02ID = 0;
    CRecipeStructExport(doc.get()).Run();

    const qint32 anchor = doc->projectInfo().Anker02ID;
    ASSERT_GT(anchor, 0);
    QList<qint32> listed;
    svMibList row;
    CDaoUserRecordset* lists = doc->recordset(TabMibList);
    // The list is filed under the anchor id, and the same loop as for a collection reads it.
    for (int rc = lists->Read(anchor, &row); rc == 0; rc = lists->Read(-1, &row))
        listed.append(row.MibID);
    EXPECT_TRUE(listed.contains(variables[1]) && listed.contains(variables[2])) << testing::PrintToString(listed);
    EXPECT_FALSE(listed.contains(variables[0]));
}

TEST_F(CollectionPageTest, CancelTakesTheEditsUsesBack)
{
    // The demo's details page already uses the collection once.
    const int readingsUses = counter('N', ids.readings);
    auto page = embedded(owner);
    page->AddElements(variables.mid(0, 2));
    ASSERT_EQ(page->Store(owner), 0);
    page = embedded(owner);
    // Three edits that are not stored: Level4 is added, the first element is removed, and the
    // whole list is exchanged for the demo's collection. Cancel has to undo the uses of all three
    // together.
    page->AddElements({variables[3]});
    page->RemoveElements({0});
    page->Reload(ids.readings);
    // Taking over a collection counts it at once, before any store, which is why Cancel has
    // something to take back.
    EXPECT_EQ(counter('N', ids.readings), readingsUses + 1);
    page->Cancel();
    EXPECT_EQ(counter('A', variables[0]), 1);
    EXPECT_EQ(counter('A', variables[1]), 1);
    EXPECT_EQ(counter('A', variables[3]), 0);
    EXPECT_EQ(counter('N', ids.readings), readingsUses);
    EXPECT_EQ(page->elements().GetCount(), 2);
}

TEST_F(CollectionPageTest, IndexVariableAndEmptyListChecks)
{
    auto page = embedded(owner);
    // Receives the id of the control a failed check points to.
    int control = 0;
    // An empty list is refused outright, without a question that could let it pass.
    EXPECT_FALSE(page->CheckData(&control));
    EXPECT_EQ(control, CollectionPageModel::IdElements);
    EXPECT_TRUE(lastCaption().contains(QStringLiteral("51495")));

    page->ChangeIndexType('D');
    EXPECT_TRUE(lastCaption().contains(QStringLiteral("51501")));
    page->SetIndexVariable(ids.pumpOn);
    page->AddElements(variables.mid(0, 3));
    // The answer is laid down before the call that asks. A 'D' index over three elements is
    // questioned and not forbidden: No stops at the index type, Yes lets the same data through.
    prompts.answer(No);
    EXPECT_FALSE(page->CheckData(&control));
    EXPECT_EQ(control, CollectionPageModel::IdIndexType);
    EXPECT_TRUE(lastCaption().contains(QStringLiteral("51496")));
    prompts.answer(Yes);
    EXPECT_TRUE(page->CheckData(&control));
    // Taken after SetIndexVariable and still one short of the count after the store. The index
    // variable is counted when the page is stored, whereas elements are counted as soon as they
    // are added.
    const int pumpUses = counter('D', ids.pumpOn);
    ASSERT_EQ(page->Store(owner), 0);
    EXPECT_EQ(counter('D', ids.pumpOn), pumpUses + 1);
    EXPECT_EQ(multiplexOf(owner).MibType, 'D');
}

TEST_F(CollectionPageTest, AFailedStoreLeavesNoRowAndNoCount)
{
    auto page = embedded(owner);
    page->AddElements(variables.mid(0, 3));
    page->SetName(QStringLiteral("Failing"));
    // Counted after the edit, since adding elements and setting a name write no list or collection
    // rows before the store.
    const long lists = countRows("VMIBLIST"), collections = countCollections();
    dao::Error error;
    // Makes the insert of the multiplex record fail, so that list and collection rows written by
    // the same store have to be taken back with it.
    ASSERT_TRUE(doc->GetDatabase()->execute(
        "CREATE TEMP TRIGGER inject BEFORE INSERT ON VMULTIPLEX BEGIN SELECT RAISE(ABORT, 'injected'); END", &error));
    EXPECT_EQ(page->Store(owner), -1);
    ASSERT_TRUE(doc->GetDatabase()->execute("DROP TRIGGER temp.inject", &error));
    EXPECT_EQ(countRows("VMIBLIST"), lists);
    EXPECT_EQ(countCollections(), collections);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counter('A', variables[i]), 1) << "the uses the edit added stay until Cancel or store";
    // The same page stores once the fault is gone, and Cancel would have taken them back.
    ASSERT_EQ(page->Store(owner), 0);
    // The second store writes the three elements once. Had the failed one left rows behind, the
    // count would be higher.
    EXPECT_EQ(countRows("VMIBLIST"), lists + 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counter('A', variables[i]), 1);
}

TEST_F(CollectionPageTest, StandAloneCollection)
{
    auto page = standAlone(0);
    EXPECT_FALSE(page->name.isEmpty()) << "a new collection gets a default name";
    EXPECT_FALSE(page->CheckData());
    EXPECT_TRUE(lastCaption().contains(QStringLiteral("51495")));
    page->name = QStringLiteral("Four");
    page->AddElements(variables);
    // The caller reserves the id and passes it to Store; the collection and its list are then both
    // found under it.
    const qint32 id = doc->GetNewMasterID();
    ASSERT_EQ(page->Store(id), 0);
    EXPECT_EQ(elementRows(id).elements, variables);
    for (qint32 v : variables)
        EXPECT_EQ(counter('A', v), 1);
    // A second collection typed with the same name is counted up.
    MibListRows secondRows;
    // Needs rows of its own, because the first page is still alive and works on the fixture's.
    auto second = std::make_unique<CollectionPageModel>(secondRows);
    second->Init(doc.get(), true, 'A');
    ASSERT_EQ(second->Read(0), 0);
    second->name = QStringLiteral("Four");
    second->AddElements({ids.pressure});
    const qint32 secondId = doc->GetNewMasterID();
    ASSERT_EQ(second->Store(secondId), 0);
    svCOLLECTION other;
    ASSERT_EQ(doc->recordset(TabCollection)->Read(secondId, &other), 0);
    // The second "Four" is made unique at the store by an appended number and becomes "Four_0".
    EXPECT_EQ(other.Name, QStringLiteral("Four_0"));

    // Changing the element type asks; Yes empties the list and its uses go at the store.
    page = standAlone(id);
    EXPECT_TRUE(page->elementTypeEnabled());
    prompts.answer(No);
    // With No the call returns false and the list keeps its four elements.
    EXPECT_FALSE(page->ChangeElementType('D'));
    EXPECT_EQ(page->elements().GetCount(), 4);
    prompts.answer(Yes);
    EXPECT_TRUE(page->ChangeElementType('D'));
    EXPECT_TRUE(lastCaption().contains(QStringLiteral("51502")));
    EXPECT_EQ(page->elements().GetCount(), 0);
    page->AddElements({ids.pumpOn});
    // Taken after the element was added, so it already contains the use that is not stored yet;
    // Cancel brings it down by one.
    const int pumpUses = counter('D', ids.pumpOn);
    page->Cancel();
    EXPECT_EQ(counter('D', ids.pumpOn), pumpUses - 1);
    // The type change emptied the list on the page alone. Without a store the four variables keep
    // the uses of the stored collection.
    for (qint32 v : variables)
        EXPECT_EQ(counter('A', v), 1);

    // A collection in use keeps its element type.
    svCOLLECTION row;
    ASSERT_EQ(doc->recordset(TabCollection)->Read(id, &row), 0);
    // Written straight into the row, which saves the test from building owners that really use the
    // collection.
    row.UseCount = 2;
    ASSERT_EQ(doc->recordset(TabCollection)->Write(id, &row), 0);
    page = standAlone(id);
    EXPECT_FALSE(page->elementTypeEnabled());
}

TEST_F(CollectionPageTest, EntryServesPropertiesNewAndEditOnly)
{
    installPropertySheets();
    // Takes the place of running the dialog: it returns at once, as if the user had pressed
    // Cancel.
    SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    doc->setCurrentObjectId(ids.readings);
    // These commands also return 0, so the entry's result does not distinguish a command it does
    // not serve from a cancelled sheet.
    for (int command : {SheetCommand::CopyAs, SheetCommand::Clear, SheetCommand::WhereUsed}) {
        doc->setCurrentCommand(command);
        EXPECT_EQ(OnPropertyCollection(doc.get()), 0) << command;
    }
    for (int command : {SheetCommand::Properties, SheetCommand::Edit, SheetCommand::New}) {
        doc->setCurrentCommand(command);
        EXPECT_EQ(OnPropertyCollection(doc.get()), 0) << "cancelled without a store: " << command;
    }
    // The document reaches it by the kind letter, as the tree and the list do.
    EXPECT_EQ(doc->EditObject('N', ids.readings), 0);
    // Every sheet opened so far must have been taken off the document's count again, cancelled
    // ones included.
    EXPECT_EQ(doc->sheetDepth(), 0);
    EXPECT_EQ(OnPropertyCollection(nullptr), -1) << "no sheet without a document";

    // A collection whose element rows cannot be read is not shown.
    bool shown = false;
    // From here on the runner records that a sheet got as far as being run. It accepts, so a sheet
    // shown by mistake would not look like a cancelled one.
    SetModalRunner([&](QDialog&) {
        shown = true;
        return int(QDialog::Accepted);
    });
    dao::Error error;
    // With the table under another name the collection row can still be read but its elements
    // cannot. That failure gives -1, in contrast to the 0 of a cancelled sheet.
    ASSERT_TRUE(doc->GetDatabase()->execute("ALTER TABLE VMIBLIST RENAME TO VMIBLIST_away", &error));
    doc->setCurrentCommand(SheetCommand::Edit);
    EXPECT_EQ(OnPropertyCollection(doc.get()), -1);
    ASSERT_TRUE(doc->GetDatabase()->execute("ALTER TABLE VMIBLIST_away RENAME TO VMIBLIST", &error));
    EXPECT_FALSE(shown);
    EXPECT_EQ(doc->sheetDepth(), 0);
    // The runner holds a reference to the local variable above, so it has to be removed before the
    // test returns.
    SetModalRunner(nullptr);
}
