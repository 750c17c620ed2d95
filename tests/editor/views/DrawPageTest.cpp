// The open page without a window: its size by kind and device, the grid fitted to the
// device's raster, and what storing writes into the page row, on a database made in code.
#include "CDAOColorSet.h"
#include "CDrawItemList.h"
#include "CDaoUserRecordset.h"
#include "CDrawRect.h"
#include "ColorTable.h"
#include "Database.h"
#include "CDrawDynField.h"
#include "DrawPage.h"
#include "EditorDocument.h"
#include "ProgramGlobals.h"
#include "ProjectSchema.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Runs DrawPage and CDrawItemList against a database created for each test. The fixture is itself
// the EditorDocument handed to them: its overrides supply recordsets, ids, device windows, raster
// and object limits, and a test changes family, hasRaster or limitGroups before opening a page to
// play another device. The usual path is to write a page row, open it, add objects and store, then
// to read the row again or open the page in a second DrawPage. Ids come from a counter in memory,
// so a rollback of the database does not turn it back.
QRect windowCorners(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); }

class DrawPageTest : public ::testing::Test, public EditorDocument {
protected:
    void SetUp() override
    {
        InitPalette256();
        // Saved before the first assertion, because TearDown also runs when SetUp fails and then
        // puts these values back. The order must match the std::tie there.
        savedGrid = {g_nBildGrid, g_BildGrid, g_nHelpGrid, g_HelpGrid, g_GraficGrid, g_ZoomFaktor};
        g_nBildGrid = 3;
        g_BildGrid = QSize(16, 16);
        g_GraficGrid = QSize(8, 8);
        ASSERT_TRUE(dir.isValid());
        dao::Error error;
        db = dao::Database::create(dir.filePath(QStringLiteral("pages.mdb")), &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        sets[EditorTable::StaLine] = std::make_unique<CDaoUserRecordset>(VSTALINE_Def, db.get());
        sets[EditorTable::StaPag] = std::make_unique<CDaoUserRecordset>(VSTAPAG_Def, db.get());
        sets[EditorTable::Ftast] = std::make_unique<CDaoUserRecordset>(VFTAST_Def, db.get());
        sets[EditorTable::IdTab] = std::make_unique<CDaoUserRecordset>(VIDTAB_Def, db.get());
        sets[EditorTable::Window] = std::make_unique<CDaoUserRecordset>(VWINDOW_Def, db.get());
        colors = std::make_unique<CDAOColorSet>(db.get());
    }
    void TearDown() override
    {
        std::tie(g_nBildGrid, g_BildGrid, g_nHelpGrid, g_HelpGrid, g_GraficGrid, g_ZoomFaktor) = savedGrid;
    }

    CDaoUserRecordset* recordset(EditorTable table) override { return sets[table].get(); }
    CDAOColorSet* colorSet() override { return colors.get(); }
    qint32 newMasterId() override { return ++lastId; }
    dao::Database* database() override { return db.get(); }
    int deviceFamily() const override { return family; }
    // Pages sized by a device window use the difference of its corners, so window 1 stands for 320
    // x 240 and the others for 200 x 100, though QRect::width() would say 321 and 201. Rows of
    // VWINDOW count their last pixel instead: 0 to 99 is 100 wide.
    QRect deviceWindowRect(int window) const override
    {
        return window == 1 ? windowCorners(0, 0, 320, 240) : windowCorners(10, 20, 210, 120);
    }
    bool deviceRaster(int* textStep, int* graphicStep) const override
    {
        *textStep = rasterText;
        *graphicStep = rasterGraphic;
        return hasRaster;
    }
    int deviceObjectLimit(char group, int pageKind) const override
    {
        // Limits are asked for the kind of page being opened.
        return pageKind == limitPageKind && limitGroups.contains(QChar(group)) ? 10 : 0;
    }

    // Writes the row directly, without a DrawPage, so that a test can start from a State that
    // storing would change, such as 7, which becomes 0 for kind 5.
    qint32 addPage(quint8 state, qint32 flags = 0)
    {
        svFTAST page;
        page.CommonID = ++lastId;
        page.Name = QStringLiteral("P%1").arg(page.CommonID);
        page.State = state;
        page.Flags = flags;
        EXPECT_EQ(sets[EditorTable::Ftast]->Write(page.CommonID, &page), 0);
        return page.CommonID;
    }
    void addWindow(qint32 row, int l, int t, int r, int b)
    {
        svWINDOW window;
        window.CommonID = row;
        window.Left = qint16(l), window.Top = qint16(t), window.Right = qint16(r), window.Bottom = qint16(b);
        ASSERT_EQ(sets[EditorTable::Window]->Write(row, &window), 0);
    }
    svFTAST pageRow(qint32 id)
    {
        svFTAST row;
        EXPECT_EQ(sets[EditorTable::Ftast]->Read(id, &row), 0);
        return row;
    }

    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    // Members are destroyed in reverse order, so the recordsets and the colour set, which were
    // given a plain pointer to the database, go before it, and the directory with the file goes
    // last.
    std::map<EditorTable, std::unique_ptr<CDaoUserRecordset>> sets;
    std::unique_ptr<CDAOColorSet> colors;
    qint32 lastId = 100;
    int family = 2;
    bool hasRaster = true;
    int rasterText = 8, rasterGraphic = 1;
    QString limitGroups;
    int limitPageKind = 5;
    std::tuple<int, QSize, int, QSize, QSize, int> savedGrid;
};

TEST_F(DrawPageTest, PageSizeByKindAndDevice)
{
    // Dialog pages choose their window row by the window kind in [Flags] bits 4-7.
    const int rows[] = {9, 12, 11, 11, 13, 10};
    // Window kinds 2 and 3 share row 11, so the second write stands, 0 to 102, and both kinds give
    // a page 103 wide.
    for (int kind = 0; kind < 6; ++kind)
        addWindow(rows[kind], 0, 0, 99 + kind, 49);  // row 11 ends at 103 (kind 3)
    const struct {
        int family, kind;
        quint8 state;
        qint32 flags;
        QSize size;
    } cases[] = {
        {2, 5, 0, 0, {320, 240}},       {2, 6, 64, 0, {320, 240}},
        {2, 8, 32, 0, {200, 100}},      {1, 9, 96, 0, {200, 100}},   // TEXT, GRAPHIC: device window 5
        {3, 8, 32, 0, {200, 100}},      // another family: VWINDOW row 5, missing: window 5
        {3, 58, 1, 0x00, {100, 50}},    {3, 58, 1, 0x10, {101, 50}}, {3, 58, 1, 0x20, {103, 50}},
        {3, 58, 1, 0x30, {103, 50}},    {3, 58, 1, 0x40, {104, 50}}, {3, 58, 1, 0x50, {105, 50}},
    };
    for (const auto& c : cases) {
        family = c.family;
        DrawPage page(this);
        EXPECT_TRUE(page.Open(c.kind, addPage(c.state, c.flags)));
        EXPECT_EQ(page.pageSize(), c.size) << c.kind << " " << c.flags;
    }
    // The family is still 3 from the last case. With row 5 present the page takes it instead of
    // the device window: 5 to 84 is 80 wide, 5 to 44 is 40 high.
    addWindow(5, 5, 5, 84, 44);
    DrawPage help(this);
    help.Open(8, addPage(32));
    EXPECT_EQ(help.pageSize(), QSize(80, 40));

    // Window kind 6 has no window: an empty page that stores nothing.
    DrawPage none(this);
    EXPECT_FALSE(none.Open(58, addPage(1, 0x60)));
    EXPECT_EQ(none.pageSize(), QSize());
    EXPECT_TRUE(none.objects().isEmpty());
    EXPECT_FALSE(none.isModified());
}

// A step is the largest multiple of the device's step that fits the wanted grid, 16 for texts and
// 8 for graphics as set in SetUp: a text step of 6 gives 12, a graphic step of 3 gives 6. A device
// step larger than the grid is used as it is, 32 instead of 16.
TEST_F(DrawPageTest, GridFitsTheDevice)
{
    const struct {
        int family;
        bool raster;
        int text, graphic;
        int bildGrid;
        QSize wantText, wantGraphic;
        bool wantSnap;
    } cases[] = {
        {2, true, 8, 1, 3, {16, 16}, {8, 8}, true},    // multiples of the device's steps
        {2, true, 6, 3, 3, {12, 12}, {6, 6}, true},
        {2, true, 32, 16, 3, {32, 32}, {16, 16}, true}, // never below one step
        {2, false, 8, 1, 3, {16, 16}, {8, 8}, false},  // no raster: no snapping
        {2, true, 8, 0, 3, {8, 8}, {1, 1}, true},      // no graphic raster: the device's steps
        {2, true, 8, 1, 2, {16, 16}, {8, 8}, false},   // snapping off in the grid mode
        {1, true, 1, 1, 2, {7, 15}, {8, 8}, true},     // TEXT: 7 x 15, snapping on
    };
    for (const auto& c : cases) {
        family = c.family;
        hasRaster = c.raster;
        rasterText = c.text;
        rasterGraphic = c.graphic;
        g_nBildGrid = c.bildGrid;
        DrawPage page(this);
        page.Open(5, addPage(0));
        EXPECT_EQ(page.textStep(), c.wantText) << c.text << "/" << c.graphic;
        EXPECT_EQ(page.graphicStep(), c.wantGraphic) << c.text << "/" << c.graphic;
        EXPECT_EQ(page.snapToGrid(), c.wantSnap) << c.text << "/" << c.graphic;
        // Bit 1 of the grid mode shows the grid and bit 0 makes objects snap; mode 2 therefore
        // shows without snapping, except on the TEXT device.
        EXPECT_EQ(page.gridShown(), (c.bildGrid & 2) != 0);
        // The lines keep their own spacing of 8 x 8 even where graphicStep is 6, 16 or 1.
        EXPECT_EQ(page.gridLineStep(), c.family == 1 ? QSize(7, 15) : QSize(8, 8));
    }
}

// The kind passed to Open decides the State written over a 0: 6 gives 64, 8 gives 32, 9 gives 96
// and 58 gives 1. For kind 5 the old value matters too: 1 is kept, 7 becomes 0.
TEST_F(DrawPageTest, StoreWritesStateAndGroupKeysInOneGo)
{
    const struct {
        int kind;
        quint8 stored, written;
    } cases[] = {{5, 0, 0}, {5, 1, 1}, {5, 7, 0}, {6, 0, 64}, {8, 0, 32}, {9, 0, 96}, {58, 0, 1}};
    for (const auto& c : cases) {
        const qint32 id = addPage(c.stored);
        DrawPage page(this);
        page.Open(c.kind, id);
        ASSERT_EQ(page.StorePage(), 0) << c.kind;
        const svFTAST row = pageRow(id);
        EXPECT_EQ(row.State, c.written) << c.kind << " " << int(c.stored);
        // Nothing written: the shapes' key is 0, the texts' key the page id.
        EXPECT_EQ(row.StalineID, 0);
        EXPECT_EQ(row.StapagID, id);
    }

    // A shape gives its group the page id; its row lands under the page.
    const qint32 id = addPage(0);
    DrawPage page(this);
    page.Open(5, id);
    QRect corners;
    corners.setCoords(8, 8, 40, 40);
    page.AddObject(std::make_unique<CDrawRect>(corners));
    ASSERT_EQ(page.StorePage(), 0);
    EXPECT_EQ(pageRow(id).StalineID, id);
    // A second DrawPage has to load the shape from the database, so finding it proves that the row
    // was written.
    DrawPage again(this);
    again.Open(5, id);
    ASSERT_EQ(again.objects().size(), 1);
    EXPECT_EQ(again.objects()[0]->m_rcPos, corners);
    EXPECT_EQ(again.ObjectAt(QPoint(8, 8)), again.objects()[0]);
    EXPECT_EQ(again.ObjectAt(QPoint(41, 41)), nullptr);
}

// The project's id counter lives in the database and rolls back with a failed store: the
// objects stored before the failure must not keep the ids the next store hands out again.
TEST_F(DrawPageTest, AStoreThatFailsOnItsLastObjectLeavesNoIdTwice)
{
    const qint32 id = addPage(0);
    DrawPage page(this);
    page.Open(5, id);
    const auto addRect = [&](int i) {
        QRect corners;
        corners.setCoords(8 + 40 * i, 8, 40 + 40 * i, 40);
        page.AddObject(std::make_unique<CDrawRect>(corners));
    };
    addRect(0);
    ASSERT_EQ(page.StorePage(), 0);
    const qint32 stored = static_cast<CDrawRect*>(page.objects()[0])->m_recLine.ID;
    ASSERT_GT(stored, 0);
    for (int i = 1; i <= 3; ++i)
        addRect(i);
    // The third new line is refused: everything the store wrote rolls back.
    dao::Error error;
    // The stored rectangle and two new ones make three rows, so the insert after them aborts.
    // RAISE(ABORT) undoes just the failing statement in SQLite; taking back the two earlier
    // inserts is left to the store's own rollback.
    ASSERT_TRUE(db->execute("CREATE TRIGGER third BEFORE INSERT ON VSTALINE "
                            "WHEN (SELECT COUNT(*) FROM VSTALINE WHERE ParentID > 0) >= 3 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                            &error));
    const qint32 counter = lastId;
    EXPECT_LT(page.StorePage(), 0);
    const QList<CDrawObj*> objects = page.objects();
    EXPECT_EQ(static_cast<CDrawRect*>(objects[0])->m_recLine.ID, stored);
    for (int i = 1; i <= 3; ++i) {
        // Two of these objects had been written before the third was refused. Had they kept their
        // ids, the next store would give the same numbers to other objects.
        EXPECT_EQ(static_cast<CDrawRect*>(objects[i])->m_recLine.ID, 0) << i;
        EXPECT_EQ(objects[i]->m_nRecordId, 0) << i;
    }
    ASSERT_TRUE(db->execute("DROP TRIGGER third", &error));
    lastId = counter;  // as the rolled-back counter gives them again
    ASSERT_EQ(page.StorePage(), 0);
    QSet<qint32> rowIds;
    for (CDrawObj* object : page.objects())
        rowIds.insert(static_cast<CDrawRect*>(object)->m_recLine.ID);
    EXPECT_EQ(rowIds.size(), 4);
    DrawPage again(this);
    again.Open(5, id);
    EXPECT_EQ(again.objects().size(), 4);
}

// Each 0 in the lists is a separator that closes a group, and a group without tools leaves none
// behind. Text, 32815, needs no limit; B alone adds 32816, while A and H together add 32819, 32825
// and the four tools 32771 to 32774.
TEST_F(DrawPageTest, ToolListFollowsTheDeviceLimits)
{
    const struct {
        int family;
        const char* groups;
        int pageKind, limitKind;
        QList<int> tools;
    } cases[] = {
        // Nothing allowed: text only; TEXT and GRAPHIC devices add their text tool 33148.
        {3, "", 5, 5, {32815, 0}},
        {1, "", 5, 5, {32815, 0, 33148, 0}},
        {2, "ABCDEFGHIJ", 5, 5,
         {32816, 32817, 32818, 32815, 32915, 0, 32819, 33143, 32820, 33148, 0, 32825, 32914, 51716, 34167, 0, 32771,
          32772, 32773, 32774, 0}},
        // A gauge without the text tool 33148 still ends its group with a separator.
        {3, "AH", 5, 5, {32815, 0, 32819, 0, 32825, 0, 32771, 32772, 32773, 32774, 0}},
        {3, "B", 8, 8, {32816, 32815, 0}},
        // Limits of another kind of page do not count.
        {3, "AB", 8, 5, {32815, 0}},
    };
    for (const auto& c : cases) {
        family = c.family;
        limitGroups = QString::fromLatin1(c.groups);
        limitPageKind = c.limitKind;
        DrawPage page(this);
        page.Open(c.pageKind, addPage(c.pageKind == 8 ? 32 : 0));
        EXPECT_EQ(page.toolCommands(), c.tools) << c.family << " " << c.groups;
    }
    family = 2;
    limitGroups = QStringLiteral("AF");
    limitPageKind = 5;
    DrawPage page(this);
    page.Open(5, addPage(0));
    EXPECT_TRUE(page.toolAvailable(4));   // text
    EXPECT_TRUE(page.toolAvailable(11));  // graphic lists
    EXPECT_TRUE(page.toolAvailable(13));  // lines
    EXPECT_FALSE(page.toolAvailable(1));
    EXPECT_FALSE(page.toolAvailable(15));
}

// Load fills the list with the objects of one page; Reload replaces them, so the size stays 1
// after the change from the first page to the second. An id without a page gives -1 and an empty
// list.
TEST_F(DrawPageTest, BasePageItemsLoadAndReload)
{
    auto pageWithShape = [this](QRect corners, qint32 flags) {
        const qint32 id = addPage(0, flags);
        DrawPage page(this);
        page.Open(5, id);
        page.AddObject(std::make_unique<CDrawRect>(corners));
        EXPECT_EQ(page.StorePage(), 0);
        return id;
    };
    QRect first, second;
    first.setCoords(0, 0, 20, 20);
    second.setCoords(40, 40, 60, 60);
    const qint32 baseA = pageWithShape(first, 1);
    const qint32 baseB = pageWithShape(second, 0);

    DrawPage owner(this);
    CDrawItemList items(&owner, this);
    EXPECT_EQ(items.Load(9999), -1);
    EXPECT_TRUE(items.items().empty());
    ASSERT_EQ(items.Load(baseA), 0);
    ASSERT_EQ(items.items().size(), 1u);
    ASSERT_EQ(items.Reload(baseB), 0);
    ASSERT_EQ(items.items().size(), 1u);
    EXPECT_EQ(items.items()[0]->m_rcPos, second);
    EXPECT_EQ(items.pageId(), baseB);

    // A page on base page A shows its frame.
    svFTAST row = pageRow(addPage(0));
    // Base page A was stored with flag 1 and this page's own flags are 0, so the frame reported
    // below comes from the base page.
    row.BPageID = baseA;
    ASSERT_EQ(sets[EditorTable::Ftast]->Write(row.CommonID, &row), 0);
    DrawPage page(this);
    page.Open(5, row.CommonID);
    ASSERT_NE(page.basePage(), nullptr);
    EXPECT_TRUE(page.hasWindowFrame());
    // Base objects are drawn, never picked.
    EXPECT_EQ(page.ObjectAt(QPoint(10, 10)), nullptr);
}

}  // namespace

namespace {

// One page is opened for a GRAPHIC device, then for TEXT, then for GRAPHIC again. On the TEXT
// device the pointer field is counted in hiddenFieldCount instead of appearing in objects(), and
// the store made there must not delete its row: the last opening finds both fields, the pointer
// first as it was added.
TEST_F(DrawPageTest, PointerFieldsOffGraphicDevicesAreKeptUnseen)
{
    sets[EditorTable::Ddib] = std::make_unique<CDaoUserRecordset>(VDDIB_Def, db.get());
    sets[EditorTable::Field] = std::make_unique<CDaoUserRecordset>(VFIELD_Def, db.get());
    const qint32 id = addPage(0);
    {
        DrawPage page(this);
        page.Open(5, id);
        for (int kind : {ShapePointer, ShapeActualValue}) {
            auto field = std::make_unique<CDrawDynField>(this, QRect(QPoint(16, 16), QPoint(48, 64)), kind);
            field->setView(&page);
            field->LoadFromDatabase(0);
            field->InitForKind();
            page.AddObject(std::move(field));
        }
        ASSERT_EQ(page.StorePage(), 0);
        EXPECT_EQ(pageRow(id).DDIBID, id);
    }
    family = 1;
    {
        DrawPage page(this);
        page.Open(5, id);
        ASSERT_EQ(page.objects().size(), 1);
        EXPECT_EQ(page.objects().first()->m_nShape, ShapeActualValue);
        EXPECT_EQ(page.hiddenFieldCount(), 1);
        page.setModified();
        ASSERT_EQ(page.StorePage(), 0);
    }
    family = 2;
    DrawPage page(this);
    page.Open(5, id);
    ASSERT_EQ(page.objects().size(), 2);
    EXPECT_EQ(page.objects().first()->m_nShape, ShapePointer);
}

}  // namespace
