// Binding a project, master ids, views and paths of the document.
#include "EventWait.h"
#include "DocumentFixture.h"
#include "FrameFixtures.h"

#include "CDAOColorSet.h"
#include "Company.h"
#include "CDAOConditionSet.h"
#include "CDAOStructSet.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CTextList.h"
#include "Database.h"
#include "DocumentViews.h"
#include "NewProjekt.h"
#include "SchemaPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QFileInfo>

namespace {

// Drives a CVisuDoc against project databases in the fixture's folder and checks the state it
// leaves behind: bound sets and name lists, paths, the master id counter and attached views. Tests
// that need a filled project start from openDemo() and address its objects through ids; others
// build their own document. Stored values are read back through the recordsets, so that the row is
// compared with what the document holds in memory. The two recording views log the calls the
// document makes on them, and the tests compare those logs as ordered lists.
TEST_F(DocumentFixture, ANewProjectDatabaseBindsEverySetAndNameList)
{
    std::unique_ptr<dao::Database> db;
    ASSERT_EQ(NewProjekt(dir.filePath(QStringLiteral("Fresh.mdb")), db), 1);
    // The raw pointer is taken before the move below. Ownership then lies with the document and db
    // is empty, so this is what the identity checks compare with.
    dao::Database* raw = db.get();
    CVisuDoc doc(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_TRUE(doc.AttachProject(std::move(db)));
    EXPECT_EQ(doc.GetDatabase(), raw);
    EXPECT_TRUE(doc.IsProjectLoaded());
    EXPECT_TRUE(doc.GetProjectInfoSet()->IsOpen());

    int counting = 0, named = 0;
    // The loop walks the table enum by number, so a table added to it is covered at once, but the
    // totals checked after the loop must then be adjusted.
    for (int t = 0; t < DocTableCount; ++t) {
        const DocTableInfo& info = docTableInfo(DocTable(t));
        CDaoUserRecordset* set = doc.recordset(DocTable(t));
        // Names the table in a failure message, as all rounds share the same lines.
        SCOPED_TRACE(str(info.definition->tableName()));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->GetDefinition(), info.definition);
        EXPECT_EQ(set->GetDatabase(), raw);
        switch (info.kind) {
        case DocSetKind::Counting: {
            // The cast looks at the class really created, so a table whose declared kind and set
            // class disagree fails here.
            auto* counted = dynamic_cast<CDAOStructSet*>(set);
            ASSERT_NE(counted, nullptr);
            // VRECTEMP counts nothing although its set is a counting one.
            EXPECT_EQ(counted->UseCountIndex() >= 0, t != TabRecTemp);
            ++counting;
            break;
        }
        case DocSetKind::Condition:
            EXPECT_NE(dynamic_cast<CDAOConditionSet*>(set), nullptr);
            break;
        case DocSetKind::Colour:
            EXPECT_NE(dynamic_cast<CDAOColorSet*>(set), nullptr);
            break;
        case DocSetKind::Plain:
            // A plain table must not get the counting class either, which catches a wrong kind in
            // the other direction.
            EXPECT_EQ(dynamic_cast<CDAOStructSet*>(set), nullptr);
            break;
        }
        CNameList* list = doc.nameList(DocTable(t));
        // Compared both ways: a missing list fails, and so does a list on a table that declares
        // none.
        EXPECT_EQ(list != nullptr, info.hasNameList);
        if (list) {
            ++named;
            // -1 is a list that is bound but not read yet; a list without a database reports -2,
            // as the last test of this file shows.
            EXPECT_EQ(list->GetState(), -1);
            // The list opens its table on first use (created when the project lacks it).
            EXPECT_EQ(list->GetList(), 0);
        }
    }
    // The loop only compares the table with itself. These totals notice a kind or a name list flag
    // that changed together with the object made from it.
    EXPECT_EQ(counting, 23);
    EXPECT_EQ(named, 24);
    ASSERT_NE(doc.GetTextList(), nullptr);
    EXPECT_EQ(doc.GetTextList()->GetLanguage(), 1);
    EXPECT_EQ(doc.GetTextList()->GetList(), 0);

    // Paths follow the database; the project folder is made.
    EXPECT_EQ(doc.GetProjectName(), QStringLiteral("Fresh"));
    EXPECT_EQ(doc.GetProjectFolder(), dir.filePath(QStringLiteral("Fresh/")));
    EXPECT_TRUE(QFileInfo(doc.GetProjectFolder()).isDir());
    EXPECT_EQ(doc.GetBackupPath(), dir.filePath(g_strBackupPrefix + QStringLiteral("Fresh.mdb")));
    // A project without a usable target opens with a warning and no device.
    EXPECT_EQ(doc.currentDevice(), nullptr);
    EXPECT_EQ(prompts.prompts().size(), 1);
}

TEST_F(DocumentFixture, TheDemoProjectOpensOnItsPanelModel)
{
    auto doc = openDemo();
    ASSERT_NE(doc->currentDevice(), nullptr);
    EXPECT_EQ(doc->currentDevice()->GetModelName(), QStringLiteral("QP-51"));
    EXPECT_EQ(doc->projectInfo().TargetDLL, QStringLiteral("dev___graphic.so"));
    QString product;
    g_GetProductName(&product);
    // Checked first, because two empty strings would satisfy the comparison below.
    EXPECT_FALSE(product.trimmed().isEmpty());
    // The stored tool name holds at most 30 characters; left(30) returns a shorter product name
    // whole.
    EXPECT_EQ(doc->projectInfo().ToolName, product.left(30));
    EXPECT_EQ(doc->deviceFamily(), 2);
    EXPECT_EQ(doc->targetDeviceText(), QStringLiteral("QP-51"));
    EXPECT_FALSE(doc->deviceWindowRect(1).isEmpty());
    EXPECT_EQ(doc->GetPathName(), QFileInfo(demoPath()).absoluteFilePath());
    EXPECT_TRUE(prompts.prompts().isEmpty());
    // The objects the builder wrote are found by name.
    EXPECT_EQ(doc->GetNameListForType('A')->FindInList(QStringLiteral("Pressure")), ids.pressure);
    EXPECT_EQ(doc->GetNameListForType('P')->FindInList(QStringLiteral("Start")), ids.startPage);
}

TEST_F(DocumentFixture, TheDemoBuildsOnABasePageOfTheBasePageKindWithFourFontSlots)
{
    auto doc = openDemo();
    svFTAST base, start;
    // Both reads must succeed, or the checks below would judge the default values of the records.
    ASSERT_EQ(doc->GetRecordsetForType('P')->Read(ids.basePage, &base), 0);
    ASSERT_EQ(doc->GetRecordsetForType('P')->Read(ids.startPage, &start), 0);
    // The base-page picker lists only kind 0x40; the pages built on Frame must find it there.
    EXPECT_EQ(base.State, 0x40);
    EXPECT_EQ(start.BPageID, ids.basePage);
    EXPECT_EQ(start.State, 0);
    // The language pages enable as many fonts as the panel has character-set slots.
    EXPECT_EQ(doc->currentDevice()->GetDescInt720(), 4);
}

TEST_F(DocumentFixture, AFileThatIsNoProjectIsRefusedWithItsPathAndLeftAlone)
{
    const QString other = dir.filePath(QStringLiteral("Other.mdb"));
    {
        // The inner scope closes this handle before the document tries the same file.
        dao::Error error;
        auto db = dao::Database::create(other, &error);
        ASSERT_TRUE(db);
        // The file is a valid database with a table of its own, so the refusal has to come from
        // the project tables it lacks.
        ASSERT_TRUE(db->execute("CREATE TABLE \"Other\" (\"x\" INTEGER)", &error));
    }
    const QString missing = dir.filePath(QStringLiteral("Missing.mdb"));
    for (const QString& path : {missing, other}) {
        // Cleared per path, so that exactly one prompt can be demanded for each refusal.
        prompts.clear();
        CVisuDoc doc(QStringLiteral(VISTREL_BIN_DIR));
        EXPECT_FALSE(doc.OpenDatabase(path));
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.prompts().front().text.contains(QDir::toNativeSeparators(path)));
        EXPECT_EQ(doc.GetDatabase(), nullptr);
        EXPECT_FALSE(doc.IsProjectLoaded());
    }
    dao::Error error;
    auto db = dao::Database::open(other, &error);
    ASSERT_TRUE(db);
    // Opening must not have turned the foreign file into a project by creating this table.
    EXPECT_FALSE(db->tableExists(u"VCOMMON", &error));
}

TEST_F(DocumentFixture, MasterIdsAreConsecutivePersistedAndSurviveReopening)
{
    // Declared outside the scope below, since the value is needed after the first document is
    // gone.
    qint32 last = 0;
    {
        auto doc = openDemo();
        // Cleared so that the modified flag checked below can only come from giving out ids.
        doc->SetModifiedFlag(false);
        const qint32 first = doc->GetNewMasterID();
        const qint32 second = doc->GetNewMasterID();
        EXPECT_GT(first, ids.startPage);
        EXPECT_EQ(second, first + 1);
        // The counter holds the next id to give, not the last one given: after ids 120 and 121 it
        // stands at 122.
        EXPECT_EQ(doc->projectInfo().MasterID, second + 1);
        EXPECT_TRUE(doc->IsModified());
        svCommon stored;
        // Key -2 addresses the project information row. Reading it shows that the counter was
        // stored, not just advanced in memory.
        ASSERT_EQ(doc->GetProjectInfoSet()->Read(-2, &stored), 0);
        EXPECT_EQ(stored.MasterID, second + 1);
        last = second;
    }
    auto again = reopen();
    EXPECT_EQ(again->projectInfo().MasterID, last + 1);
    EXPECT_EQ(again->GetNewMasterID(), last + 1);
}

TEST_F(DocumentFixture, AMasterIdCounterThatCannotGiveAnIdHandsOutNone)
{
    auto doc = openDemo();
    // 0 and -5 are no usable ids, and the largest qint32 cannot be counted up without overflowing.
    for (const qint32 broken : {0, -5, std::numeric_limits<qint32>::max()}) {
        svCommon info = doc->projectInfo();
        info.MasterID = broken;
        ASSERT_EQ(doc->GetProjectInfoSet()->Write(-2, &info), 0);
        EXPECT_EQ(doc->GetNewMasterID(), -1) << broken;
        svCommon stored;
        ASSERT_EQ(doc->GetProjectInfoSet()->Read(-2, &stored), 0);
        // A refusal leaves the stored counter as it was.
        EXPECT_EQ(stored.MasterID, broken);
    }
    // One line in the output per refused id, for the three values tried.
    EXPECT_EQ(linesWith(loadText(53701)), 3);
}

TEST_F(DocumentFixture, ABlockOfIdsStoresTheCounterOnceAsItStoodAtTheLastKeep)
{
    auto doc = openDemo();
    // Reads the row afresh on each call; -1 stands for a failed read.
    const auto stored = [&] {
        svCommon info;
        return doc->GetProjectInfoSet()->Read(-2, &info) == 0 ? info.MasterID : -1;
    };
    const qint32 start = stored();
    doc->beginMasterIdBlock();
    EXPECT_TRUE(doc->endMasterIdBlock()) << "a block that gave no id writes nothing";
    EXPECT_EQ(stored(), start);

    doc->beginMasterIdBlock();
    for (qint32 i = 0; i < 3; ++i)
        EXPECT_EQ(doc->GetNewMasterID(), start + i);
    // Marks the counter as it stands now, start + 3, as the value the end of the block will store.
    doc->keepMasterIds();
    EXPECT_EQ(stored(), start) << "the row waits for the end of the block";
    // Ids of an object that was taken back after the last keep are handed out again.
    EXPECT_EQ(doc->GetNewMasterID(), start + 3);
    // With start at 100: ids 100 to 102 are given and 103 is kept. Id 103 then moves the counter
    // in memory to 104, but the block stores 103, so 103 is given again.
    EXPECT_EQ(doc->projectInfo().MasterID, start + 4);
    EXPECT_TRUE(doc->endMasterIdBlock());
    EXPECT_EQ(stored(), start + 3);
    EXPECT_EQ(doc->GetNewMasterID(), start + 3);
    EXPECT_EQ(stored(), start + 4) << "after the block every id is stored at once";

    // A counter at its end refuses further ids within a block too.
    svCommon info = doc->projectInfo();
    // Leaves room for one last id: giving it moves the counter to the maximum, and the next
    // request is refused.
    info.MasterID = std::numeric_limits<qint32>::max() - 1;
    ASSERT_EQ(doc->GetProjectInfoSet()->Write(-2, &info), 0);
    doc->beginMasterIdBlock();
    EXPECT_EQ(doc->GetNewMasterID(), std::numeric_limits<qint32>::max() - 1);
    EXPECT_EQ(doc->GetNewMasterID(), -1);
    doc->keepMasterIds();
    EXPECT_TRUE(doc->endMasterIdBlock());
    EXPECT_EQ(stored(), std::numeric_limits<qint32>::max());
    EXPECT_EQ(linesWith(loadText(53701)), 1);
}

TEST_F(DocumentFixture, EveryRecordWriteMarksTheActiveDocumentModified)
{
    auto doc = openDemo();
    appContext().activeDocument = doc.get();
    // The handler gets no argument, so it finds the document through the application context. The
    // cast yields null when no document is active, and nothing is marked then.
    CDaoUserRecordset::SetModifiedHandler([] {
        if (auto* active = dynamic_cast<CVisuDoc*>(appContext().activeDocument))
            active->SetModifiedFlag(true);
    });
    doc->SetModifiedFlag(false);
    svGROUP group;
    group.CommonID = 500;
    group.Name = QStringLiteral("Extra");
    ASSERT_EQ(doc->GetRecordsetForType('X')->Write(500, &group), 0);
    EXPECT_TRUE(doc->IsModified());
}

// Logs what the document asks of a list view, with the arguments, in one ordered list. The queries
// answer from public fields that a test sets beforehand. setDatabase() is not logged; only the
// latest pointer is kept.
class RecordingList final : public ProjectListView {
public:
    void setDatabase(dao::Database* db) override { database = db; }
    int objectType() const override { return type; }
    bool loadsIncrementally() const override { return incremental; }
    int loadingMode() const override { return mode; }
    void setLoadPosition(int position) override { calls << QStringLiteral("position %1").arg(position); }
    void OpenListStructTable() override { calls << QStringLiteral("open"); }
    void FillObjectList(int t) override { calls << QStringLiteral("fill %1").arg(t); }
    void LoadMoreItems() override { calls << QStringLiteral("more"); }
    void ShowProjectInfo(bool browser) override { calls << QStringLiteral("info %1").arg(browser); }
    dao::Database* database = nullptr;
    // 65 is the character code of 'A'.
    int type = 65;
    bool incremental = false;
    int mode = 0;
    QStringList calls;
};

// Counterpart of RecordingList for the tree: it logs refills and selections and keeps the latest
// database pointer.
class RecordingTree final : public ProjectTreeView {
public:
    void setDatabase(dao::Database* db) override { database = db; }
    void FillTree(CVisuDoc*) override { calls << QStringLiteral("fill"); }
    int SelectFirstItem() override
    {
        calls << QStringLiteral("first");
        return 0;
    }
    dao::Database* database = nullptr;
    QStringList calls;
};

TEST_F(DocumentFixture, ViewsAreRefreshedOnlyWithADatabase)
{
    // This document never gets a database, so neither refresh may reach the views.
    CVisuDoc empty(QStringLiteral(VISTREL_BIN_DIR));
    RecordingList list;
    RecordingTree tree;
    empty.setListView(&list);
    empty.setTreeView(&tree);
    empty.RefreshViews();
    empty.RefreshListView();
    EXPECT_TRUE(list.calls.isEmpty());
    EXPECT_TRUE(tree.calls.isEmpty());

    auto doc = openDemo();
    doc->setListView(&list);
    doc->setTreeView(&tree);
    // Attaching a view hands it the open database at once, without a refresh.
    EXPECT_EQ(list.database, doc->GetDatabase());
    EXPECT_EQ(tree.database, doc->GetDatabase());
    doc->RefreshViews();
    EXPECT_EQ(list.calls, QStringList{QStringLiteral("open")});
    // The tree is refilled later, by the event loop, never in the call.
    EXPECT_TRUE(tree.calls.isEmpty());
    testApp();  // the refill waits for the event loop
    doc->RefreshViews();
    QSignalSpy refill(&doc->treeRefillTimer(), &QTimer::timeout);
    ASSERT_TRUE(refill.wait(EventWaitMs));
    // Delivers whatever the timeout queued instead of running directly, before the log is
    // compared.
    QCoreApplication::processEvents();
    // RefreshViews() has run twice on this document, yet one refill is expected.
    EXPECT_EQ(tree.calls, QStringList{QStringLiteral("fill")});
    doc->setTreeView(nullptr);
}

TEST_F(DocumentFixture, TheListIsRefreshedByItsLoadingMode)
{
    // Views go after their document (they detach from it when they close).
    RecordingList list;
    auto doc = openDemo();
    doc->setListView(&list);
    // Type 0 gets no call. A list that does not load incrementally is filled; an incremental one
    // follows its mode: 1 fills, 2 sets the position to -1 and then loads more, 3 does nothing.
    // The order in mode 2 is part of the check.
    struct Case {
        int type;
        bool incremental;
        int mode;
        QStringList calls;
    };
    const Case cases[] = {
        {0, false, 0, {}},
        {65, false, 0, {QStringLiteral("fill 65")}},
        {65, true, 1, {QStringLiteral("fill 65")}},
        {65, true, 2, {QStringLiteral("position -1"), QStringLiteral("more")}},
        {65, true, 3, {}},
    };
    for (const Case& c : cases) {
        list.calls.clear();
        list.type = c.type;
        list.incremental = c.incremental;
        list.mode = c.mode;
        doc->RefreshListView();
        EXPECT_EQ(list.calls, c.calls) << c.type << ' ' << c.incremental << ' ' << c.mode;
    }
}

TEST_F(DocumentFixture, TheProjectSummaryShowsTheProjectInformationAgain)
{
    RecordingList list;
    RecordingTree tree;
    auto doc = openDemo();
    list.type = 0;
    doc->setListView(&list);
    doc->setTreeView(&tree);
    doc->SetModifiedFlag(false);
    doc->OnProjectSummary();
    // The summary sheet is not there yet: said in the output window.
    EXPECT_EQ(linesWith(QStringLiteral("The project summary is not available")), 1);
    EXPECT_TRUE(doc->IsModified());
    // The argument false is logged as 0.
    EXPECT_EQ(list.calls, QStringList{QStringLiteral("info 0")});
    EXPECT_EQ(tree.calls, QStringList{QStringLiteral("first")});
}

TEST_F(DocumentFixture, ASaveShowsTheProjectInformationAgainWhereTheListShowsIt)
{
    RecordingList list;
    auto doc = openDemo();
    doc->setListView(&list);
    // A list of objects stays as it is.
    list.type = 65;
    ASSERT_EQ(doc->DoFileSave(), 1);
    EXPECT_TRUE(list.calls.isEmpty());
    // The project information shows the date and version the save stamped.
    list.type = 0;
    // The log was still empty after the first save, so the entry below comes from this one.
    ASSERT_EQ(doc->DoFileSave(), 1);
    EXPECT_EQ(list.calls, QStringList{QStringLiteral("info 0")});
    doc->setListView(nullptr);
}

TEST_F(DocumentFixture, NameListsAreReadAgainWhileTheProjectIsLoaded)
{
    auto doc = openDemo();
    CNameList* variables = doc->GetNameListForType('A');
    CNameList* collections = doc->GetNameListForType('N');
    // Both lists are read once first, so that the counts taken below are a baseline from which a
    // further read shows.
    ASSERT_EQ(variables->GetList(), 0);
    ASSERT_EQ(collections->GetList(), 0);
    const int variableReads = variables->GetReadCount();
    const int collectionReads = collections->GetReadCount();
    EXPECT_EQ(doc->ReloadNameLists(), 0);
    EXPECT_EQ(variables->GetReadCount(), variableReads + 1);
    // Collections are not in the reload.
    EXPECT_EQ(collections->GetReadCount(), collectionReads);

    doc->setProjectLoaded(false);
    // Without a loaded project the call still returns 0; only the unchanged read count tells that
    // it did nothing.
    EXPECT_EQ(doc->ReloadNameLists(), 0);
    EXPECT_EQ(variables->GetReadCount(), variableReads + 1);
}

TEST_F(DocumentFixture, ClosingTheDatabaseLeavesTheSetsUnusable)
{
    RecordingList list;
    auto doc = openDemo();
    doc->setListView(&list);
    svAMIB amib;
    // This read has to work, so that the failing one at the end can be put down to the closing.
    ASSERT_EQ(doc->GetRecordsetForType('A')->Read(ids.temperature, &amib), 0);
    doc->CloseRecordsets();
    // The set object stays reachable after closing; it is just no longer open.
    EXPECT_FALSE(doc->GetRecordsetForType('A')->IsOpen());
    doc->CloseDatabase();
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    EXPECT_EQ(list.database, nullptr);
    // The name lists are unbound again rather than left on the closed database.
    EXPECT_EQ(doc->GetNameListForType('A')->GetState(), -2);
    EXPECT_EQ(doc->GetNameListForType('A')->GetList(), -1);
    EXPECT_NE(doc->GetRecordsetForType('A')->Read(ids.temperature, &amib), 0);
}

}  // namespace
