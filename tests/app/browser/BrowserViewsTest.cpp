#include "CDeviceDll.h"
#include "CDlgInPlaceName.h"
#include "CListViewEx.h"
#include "FittedText.h"
#include "LanguageEvents.h"
#include "TreeNodes.h"
#include "TargetSystemChoice.h"
#include "ViewFixture.h"

#include "ListItemHelpers.h"
#include "TreeNodeIcons.h"
#include <QTreeWidgetItemIterator>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

namespace {

using BrowserViewsTest = ViewFixture;

TEST_F(BrowserViewsTest, TreeShowsTheKindsOfTheProjectsPanelAndTheListFollowsIt)
{
    // The demo project targets a graphic panel: no page menu tree, every screen object.
    EXPECT_EQ(tree->itemOfNode(7), nullptr);
    ASSERT_NE(tree->itemOfNode(18), nullptr);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Demo.mdb"));
    EXPECT_EQ(tree->itemOfNode(23)->text(0), QStringLiteral("Analog variables"));
    EXPECT_EQ(tree->itemOfNode(23)->parent(), tree->itemOfNode(21));
    // After the fill the root is selected: the project information.
    EXPECT_EQ(list->listMode(), CBaseListView::PropertyMode);
    EXPECT_EQ(list->model()->rowCount(), 10);
    EXPECT_EQ(list->model()->index(6, 1).data().toString(), QStringLiteral("QP-51"));

    selectNode(23);
    EXPECT_EQ(tree->currentNodeType(), 23);
    EXPECT_EQ(tree->itemFlags(), 0x08);
    EXPECT_EQ(list->objectType(), 23);
    EXPECT_EQ(list->model(), list->objectModel());
    // "!NZ" is the recipes' counter.
    EXPECT_EQ(listColumn(0), QStringList({"!NZ", "Pressure", "Temperature"}));

    // A group node lists its entries; opening one shows that kind and selects its node.
    selectNode(21);
    EXPECT_EQ(list->listMode(), CBaseListView::GroupMode);
    EXPECT_EQ(listColumn(0), QStringList({"Digital variables", "Analog variables", "Curves", "String variables",
                                          "Collections"}));
    list->OpenItem(3);  // string variables
    EXPECT_EQ(list->objectType(), 25);
    EXPECT_EQ(tree->currentNodeType(), 25);
    EXPECT_EQ(listColumn(0), QStringList({"BatchName"}));
}

// A language picked in the language dialog shows at once in the tree and in every header of
// the list, the project information's included, before its choice is confirmed.
TEST_F(BrowserViewsTest, TreeAndListHeadersFollowALanguageSwitchAtOnce)
{
    auto headers = [this] {
        QStringList titles;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            titles << list->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    };
    auto german = std::make_shared<LanguagePack>();
    ASSERT_TRUE(german->load(QStringLiteral(VISTREL_BIN_DIR "/LNGD.lng")));
    ASSERT_EQ(list->listMode(), CBaseListView::PropertyMode);
    const QStringList english = headers();

    setCurrentLanguagePack(german);
    LanguageEvents::instance().notifyLanguageChanged();
    EXPECT_EQ(headers(), QStringList({german->text(51243), german->text(51244)}));
    EXPECT_NE(headers(), english);
    EXPECT_EQ(tree->itemOfNode(23)->text(0), TreeNodeLabelText(23));
    EXPECT_NE(tree->itemOfNode(23)->text(0), QStringLiteral("Analog variables"));

    selectNode(23);
    EXPECT_TRUE(headers().contains(QStringLiteral("Kommentar"))) << str(headers().join(u','));
}

TEST_F(BrowserViewsTest, EveryNodeShowsThePictureOfItsTypeOpenOrClosed)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        EXPECT_FALSE((*it)->icon(0).isNull()) << str((*it)->text(0));
        const int type = CBaseTreeView::nodeTypeOf(*it);
        EXPECT_EQ((*it)->data(0, TreeSelectedImageRole).toInt(), type) << str((*it)->text(0));
    }
    // Kinds of one family share their picture, other kinds differ.
    EXPECT_NE(TreeNodeIconName(22), TreeNodeIconName(23));
    EXPECT_EQ(TreeNodeIconName(15), TreeNodeIconName(16));
    EXPECT_EQ(TreeNodeIconName(31), TreeNodeIconName(37));

    // A group keeps its one picture whether it is open, closed or selected.
    for (const int group : {1, 12, 21, 29, 52}) {
        QTreeWidgetItem* item = tree->itemOfNode(group);
        if (!item)
            continue;
        item->setExpanded(false);
        const qint64 closed = item->icon(0).cacheKey();
        item->setExpanded(true);
        tree->setCurrentItem(item);
        EXPECT_EQ(item->icon(0).cacheKey(), closed) << group;
        item->setExpanded(false);
        EXPECT_EQ(item->icon(0).cacheKey(), closed) << group;
    }
    ASSERT_NE(tree->itemOfNode(52), nullptr);
}

// As a user's mouse does it: a press, then the double click on the group's row.
TEST_F(BrowserViewsTest, ADoubleClickOnAGroupRowOpensThatKind)
{
    selectNode(21);
    ASSERT_EQ(list->listMode(), CBaseListView::GroupMode);
    const QPoint analog = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, analog);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, analog);
    EXPECT_EQ(tree->currentNodeType(), 23);
    EXPECT_EQ(list->objectType(), 23);
    QTest::qWait(600);  // past the slow-click time: no rename starts on the new list
    EXPECT_EQ(tree->currentNodeType(), 23);
    EXPECT_EQ(list->objectType(), 23);
}

TEST_F(BrowserViewsTest, OpeningAnObjectGoesThroughTheDocumentsEditor)
{
    QList<qint32> edited;
    propertyEntries().OnPropertyAMIB = [&](CVisuDoc* d, const QString*) {
        edited << d->currentObjectId();
        return 0;
    };
    selectNode(23);
    const int row = list->objectModel()->rowOfKey(ids.temperature);
    ASSERT_GE(row, 0);
    list->selectRow(row);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(edited, QList<qint32>({ids.temperature}));
    // Kinds whose editors are not there yet do nothing visible and do not fail.
    selectNode(25);  // string variables: no editor registered
    list->selectRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(BrowserViewsTest, NodeActionsCallTheEditorsOfTheirKinds)
{
    QStringList calls;
    propertyEntries().OnPropertyAMIB = [&](CVisuDoc* d, const QString*) {
        calls << QStringLiteral("AMIB %1 %2").arg(d->currentCommand()).arg(d->currentObjectType());
        return 5;
    };
    propertyEntries().OnPropertyStation = [&](CVisuDoc*, int, int, int) {
        calls << QStringLiteral("station");
        return 0;
    };
    selectNode(23);
    EXPECT_EQ(tree->DoNodeAction(32898), 5);
    selectNode(30);
    EXPECT_EQ(tree->itemFlags(), 0x28);
    tree->DoNodeAction(32898);
    EXPECT_EQ(calls, QStringList({"AMIB 32898 23", "station"}));
    // Nodes whose dialogs are not there yet do nothing.
    selectNode(57);
    EXPECT_EQ(tree->DoNodeAction(32898), 0);
}

TEST_F(BrowserViewsTest, GraphicObjectNodesCallTheirEditorsWithTheirVariant)
{
    QStringList calls;
    const auto record = [&](const char* entry) {
        return [&calls, entry](CVisuDoc* d, const QString*) {
            calls << QStringLiteral("%1 type %2 pointer %3 size %4")
                         .arg(QLatin1String(entry))
                         .arg(d->currentObjectType())
                         .arg(d->pointerVariant())
                         .arg(d->newGraphicListSize().width());
            return 0;
        };
    };
    propertyEntries().OnPropertyTMIB = record("TMIB");
    propertyEntries().OnPropertySemigrafic = record("Semigrafic");
    propertyEntries().OnPropertyGMIB = record("GMIB");
    propertyEntries().OnPropertyBMIB = record("BMIB");
    const struct {
        int node;
        const char* call;
    } cases[] = {
        {14, "Semigrafic type 14 pointer 0 size -1"}, {15, "GMIB type 15 pointer 0 size 24"},
        {16, "GMIB type 16 pointer 0 size 24"},      {17, "BMIB type 17 pointer 0 size 24"},
        {18, "BMIB type 18 pointer 1 size 24"},      {17, "BMIB type 17 pointer 0 size 24"},
    };
    for (const auto& c : cases) {
        calls.clear();
        tree->SelectNode(c.node);
        ASSERT_EQ(tree->currentNodeType(), c.node);
        tree->DoNodeAction(32898);
        EXPECT_EQ(calls, QStringList{QString::fromLatin1(c.call)}) << c.node;
    }
}

TEST_F(BrowserViewsTest, TargetSystemChangeAdaptsTheProject)
{
    QFile areas(doc->GetProjectFolder() + QStringLiteral("MemoryAreas.sys"));
    ASSERT_TRUE(areas.open(QIODevice::WriteOnly));
    areas.close();
    // The sheet picks the panel PC.
    transferServices().RunTargetSystemSheet = [](CVisuDoc* d, int mode) {
        EXPECT_EQ(mode, TargetSheetPropertiesMode);
        d->deviceList().BindAll();
        d->deviceList().SelectDevice(QStringLiteral("dev___ipc.so"), QStringLiteral("rv-14"));
        return 1;
    };
    selectNode(53);
    EXPECT_EQ(tree->DoNodeAction(32937), -1);
    EXPECT_FALSE(QFile::exists(doc->GetProjectFolder() + QStringLiteral("MemoryAreas.sys")));
    ASSERT_NE(doc->currentDevice(), nullptr);
    EXPECT_EQ(doc->currentDevice()->GetDeviceType(), 4);
    // The same model again changes nothing.
    ASSERT_TRUE(areas.open(QIODevice::WriteOnly));
    areas.close();
    tree->DoNodeAction(32937);
    EXPECT_TRUE(QFile::exists(doc->GetProjectFolder() + QStringLiteral("MemoryAreas.sys")));
}

TEST_F(BrowserViewsTest, HeaderClicksSortAndTypeAheadFindsValues)
{
    selectNode(23);
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ObjectListModel* model = list->objectModel();
    EXPECT_EQ(model->sortColumn(), 0);
    list->horizontalHeader()->sectionClicked(0);
    EXPECT_TRUE(model->sortDescending());
    EXPECT_EQ(listColumn(0), QStringList({"Temperature", "Pressure", "!NZ"}));
    list->horizontalHeader()->sectionClicked(0);
    EXPECT_FALSE(model->sortDescending());

    list->setFocus();
    QTest::keyClicks(list, QStringLiteral("te"));
    EXPECT_EQ(list->selectedRow(), 2);
    // A character the column cannot take starts the search over.
    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClicks(list, QStringLiteral("p"));
    EXPECT_EQ(list->selectedRow(), 1);
    // With several rows selected typing does nothing.
    list->selectAll();
    QTest::keyClicks(list, QStringLiteral("t"));
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 3);
}

TEST_F(BrowserViewsTest, ColumnWidthsAreStoredWhenTheListLosesTheFocus)
{
    selectNode(23);
    const int first = list->columnWidth(0);
    EXPECT_EQ(first, 80);  // the built-in layout's width
    list->setFocus();
    list->setColumnWidth(0, 140);
    tree->setFocus();
    QApplication::processEvents();
    svListStruct stored;
    bool fromProject = false;
    ASSERT_TRUE(list->layoutStore().read(5, &stored, &fromProject));
    EXPECT_TRUE(fromProject);
    EXPECT_TRUE(stored.FieldSize.startsWith(QStringLiteral("140,80,120,")));
    EXPECT_EQ(stored.FieldName, loadText(41833));

    selectNode(25);
    selectNode(23);
    EXPECT_EQ(list->columnWidth(0), 140);
    // Back to the built-in layouts.
    list->RebuildListStructTable();
    EXPECT_EQ(list->columnWidth(0), 80);
    ASSERT_TRUE(list->layoutStore().read(5, &stored, &fromProject));
    EXPECT_FALSE(fromProject);
}

TEST_F(BrowserViewsTest, LookingAtAListStoresNoWidthsAndChangesNothing)
{
    // A column the header holds wider than its layout asks (its minimum section size)
    // is no change of the user's.
    int writes = 0;
    CDaoUserRecordset::SetModifiedHandler([&writes] { ++writes; });
    for (int node : {5, 6, 10, 23}) {
        selectNode(node);
        list->setFocus();
        tree->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(writes, 0) << node;
    }
    CDaoUserRecordset::SetModifiedHandler(nullptr);
}

TEST_F(BrowserViewsTest, RenameInPlace)
{
    selectNode(23);
    ObjectListModel* model = list->objectModel();
    const int row = model->rowOfKey(ids.pressure);
    CDlgInPlaceName* editor = list->StartRename(row);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Pressure"));
    EXPECT_EQ(model->cellText(row, 0), QString());  // covered by the editor
    EXPECT_EQ(editor->maxLength(), 31);
    editor->setText(QStringLiteral("Temperature"));  // taken: the editor stays
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(prompts.prompts().size(), 1);
    editor->setText(QStringLiteral("Flow"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(model->cellText(row, 0), QStringLiteral("Flow"));
    svAMIB amib;
    ASSERT_EQ(doc->GetRecordsetForType('A')->Read(ids.pressure, &amib), 0);
    EXPECT_EQ(amib.Name, QStringLiteral("Flow"));

    // Escape puts the old name back and stores nothing.
    editor = list->StartRename(row);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Other"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(model->cellText(row, 0), QStringLiteral("Flow"));
    ASSERT_EQ(doc->GetRecordsetForType('A')->Read(ids.pressure, &amib), 0);
    EXPECT_EQ(amib.Name, QStringLiteral("Flow"));
    // Nodes without names of their own cannot be renamed in place.
    selectNode(53);
    EXPECT_EQ(list->StartRename(0), nullptr);
}

TEST_F(BrowserViewsTest, RowsWrittenElsewhereShowOnTheNextTick)
{
    selectNode(23);
    svAMIB amib;
    amib.CommonID = doc->GetNewMasterID();
    amib.Name = QStringLiteral("Level");
    ASSERT_EQ(doc->GetRecordsetForType('A')->Write(0, &amib), 0);
    list->OnRefreshTick();
    EXPECT_EQ(listColumn(0), QStringList({"!NZ", "Pressure", "Temperature", "Level"}));
    // While a sheet is open the list leaves the record sets alone.
    ASSERT_EQ(doc->GetRecordsetForType('A')->Del(amib.CommonID, 0, true), 0);
    appContext().activeDocument = nullptr;
    list->OnRefreshTick();
    EXPECT_EQ(list->model()->rowCount(), 4);
    appContext().activeDocument = doc.get();
    list->OnRefreshTick();
    EXPECT_EQ(list->model()->rowCount(), 3);
}

TEST_F(BrowserViewsTest, PasswordListShowsAFixedMask)
{
    QFile file(doc->GetProjectFolder() + QStringLiteral("PASSWORD.DAT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    passwordFileAccess().load = [](const QString&) {
        return std::optional<std::vector<PasswordUser>>(
            {{QStringLiteral("anna"), QStringLiteral("x"), 3, QDate(2030, 5, 7)},
             {QStringLiteral("bert"), QStringLiteral("a much longer password"), 12, QDate(1999, 1, 1)},
             {QStringLiteral("carl"), QStringLiteral("y"), 9, QDate()}});
    };
    passwordFileAccess().isSetupDate = [](int year, int, int) { return year == 1999; };
    selectNode(54);
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(listColumn(1), QStringList({kPasswordMask, kPasswordMask, kPasswordMask}));
    EXPECT_EQ(listColumn(2), QStringList({"3 - Level 3", "12", "9 - Level 9"}));
    // A null date is no setup date.
    EXPECT_EQ(listColumn(3), QStringList({"07.05.2030", "Never", "Never"}));
    EXPECT_EQ(list->commandMask(), 0);

    // Opening a user opens the user management on that row; the row is reset afterwards.
    int opened = -2;
    browserServices().ShowUserManagement = [&](CVisuDoc* d) { opened = d->currentListRow(); };
    list->OpenItem(2);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(doc->currentListRow(), -1);
}

TEST(FittedTextTest, LongTextsEndInDotsAndLoseTheirAlignment)
{
    viewTestApp();
    const QFontMetrics metrics(QApplication::font());
    const QString text = QStringLiteral("A rather long cell text");
    const int full = metrics.horizontalAdvance(text);
    EXPECT_FALSE(FitText(text, full + 12, 12, metrics).shortened);
    const FittedText fitted = FitText(text, full / 2, 12, metrics);
    EXPECT_TRUE(fitted.shortened);
    EXPECT_TRUE(fitted.text.endsWith(QStringLiteral("...")));
    EXPECT_LE(metrics.horizontalAdvance(fitted.text) + 12, full / 2);
    // At least one character stays.
    EXPECT_EQ(FitText(text, 1, 12, metrics).text, QStringLiteral("A..."));
}

// A double-click on a column's edge fits it to its caption and its longest text, the
// rows out of sight included.
TEST(ListColumnFit, ADoubleClickOnTheEdgeFitsTheLongestText)
{
    viewTestApp();
    QStandardItemModel model(300, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Comment")});
    for (int row = 0; row < 300; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("Var%1").arg(row)));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("c")));
    }
    const QString longest = QStringLiteral("Temperature of the second boiler, far below");
    model.item(280, 0)->setText(longest);
    CListViewEx view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    view.setColumnWidth(0, 80);
    view.setColumnWidth(1, 400);

    emit view.horizontalHeader()->sectionHandleDoubleClicked(0);
    EXPECT_GE(view.columnWidth(0), QFontMetrics(view.font()).horizontalAdvance(longest));
    emit view.horizontalHeader()->sectionHandleDoubleClicked(1);
    EXPECT_LT(view.columnWidth(1), 120);  // narrowed to its caption
    EXPECT_GE(view.columnWidth(1), QFontMetrics(view.font()).horizontalAdvance(QStringLiteral("Comment")));
    emit view.horizontalHeader()->sectionHandleDoubleClicked(5);  // no such column: nothing happens
}

}  // namespace
