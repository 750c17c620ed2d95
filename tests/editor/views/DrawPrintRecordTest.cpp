// A print record on the character grid without a window: sections and their geometry,
// cells to pixels and back, keeping objects in their sections, storing the section pages
// and the base record, on a database made in code.
#include "CCharSet.h"
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawRect.h"
#include "ColorTable.h"
#include "Database.h"
#include "DrawPrintRecord.h"
#include "EditorDocument.h"
#include "ProgramGlobals.h"
#include "ProjectSchema.h"
#include "TestApplication.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Runs DrawPrintRecord against a database made for each test, with the fixture as its
// EditorDocument. A print record row names three page rows, head, table and feet, and each
// section's objects are stored under its own page in character cells counted from that section's
// top and the border. Loading turns cells into pixels on one common sheet; storing turns them back
// and writes the page rows. The helpers write records and shapes directly into the tables and read
// them back, so a test can check each direction by itself.
QRect cells(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

class DrawPrintRecordTest : public ::testing::Test, public EditorDocument {
protected:
    // The character sets take a system font, which needs the GUI application.
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        InitPalette256();
        savedGrid = g_nDruproGrid;
        g_nDruproGrid = 3;
        ASSERT_TRUE(dir.isValid());
        dao::Error error;
        db = dao::Database::create(dir.filePath(QStringLiteral("print.mdb")), &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        const std::pair<EditorTable, const TableDefinition*> tables[] = {
            {EditorTable::StaLine, &VSTALINE_Def}, {EditorTable::StaPag, &VSTAPAG_Def},
            {EditorTable::Ftast, &VFTAST_Def},     {EditorTable::IdTab, &VIDTAB_Def}};
        for (const auto& [table, definition] : tables)
            sets[table] = std::make_unique<CDaoUserRecordset>(*definition, db.get());
        prints = std::make_unique<CDaoUserRecordset>(VPRINTRECORD_Def, db.get());
        colors = std::make_unique<CDAOColorSet>(db.get());
        ASSERT_TRUE(set1.CreateCharSetFont(QStringLiteral("IBM437"), 8, 16));
    }
    void TearDown() override { g_nDruproGrid = savedGrid; }

    // Gives null for a table that was not set up. The print records are not among these tables:
    // prints is handed to each DrawPrintRecord separately.
    CDaoUserRecordset* recordset(EditorTable table) override
    {
        const auto it = sets.find(table);
        return it == sets.end() ? nullptr : it->second.get();
    }
    CDAOColorSet* colorSet() override { return colors.get(); }
    qint32 newMasterId() override { return ++lastId; }
    dao::Database* database() override { return db.get(); }
    int deviceFamily() const override { return 2; }
    // Only group A follows shapesAllowed; the other groups keep a limit of 10. With the switch
    // off, shapes get a limit of 0 and their rows are skipped when a record is loaded.
    int deviceObjectLimit(char group, int) const override { return shapesAllowed || group != 'A' ? 10 : 0; }
    CCharSet* charSet(int index) const override { return index == 0 ? const_cast<CCharSet*>(&set1) : nullptr; }

    qint32 addPage(qint16 lines)
    {
        svFTAST page;
        page.CommonID = ++lastId;
        page.Name = QStringLiteral("S%1").arg(page.CommonID);
        page.State = 16;
        page.Lines = lines;
        EXPECT_EQ(sets[EditorTable::Ftast]->Write(page.CommonID, &page), 0);
        return page.CommonID;
    }
    // 80 x 66, border 6 unless told; head and feet lines as given.
    qint32 addRecord(qint16 head, qint16 feet, qint32 base = 0, quint8 state = 0, qint16 columns = 80,
                     qint16 lines = 66, qint16 border = 6)
    {
        svPRINTRECORD record;
        record.CommonID = ++lastId;
        record.Name = QStringLiteral("R%1").arg(record.CommonID);
        record.HeadPageID = addPage(head);
        record.TabPageID = addPage(0);
        record.FeetPageID = addPage(feet);
        record.BPageID = base;
        record.State = state;
        record.Columns = columns;
        record.Lines = lines;
        record.Border = border;
        EXPECT_EQ(prints->Write(record.CommonID, &record), 0);
        return record.CommonID;
    }
    svPRINTRECORD recordRow(qint32 id)
    {
        svPRINTRECORD row;
        EXPECT_EQ(prints->Read(id, &row), 0);
        return row;
    }
    svFTAST pageRow(qint32 id)
    {
        svFTAST row;
        EXPECT_EQ(sets[EditorTable::Ftast]->Read(id, &row), 0);
        return row;
    }
    // A shape row in cells under a section page, its group key set on the page.
    void addShape(qint32 pageId, QRect at, int shape = ShapeRectangle, int fill = 12)
    {
        svColor colour;
        colour.FgColor = 0;
        colour.BgColor = quint8(fill);
        // The colour goes first, because the shape row refers to it by the ParentID that is found
        // in colour after this write.
        ASSERT_EQ(colors->Write(0, &colour), 0);
        svSTALINE line;
        line.ParentID = pageId;
        line.ID = ++lastId;
        line.Type = quint8(shape);
        line.Left = qint16(at.left()), line.Top = qint16(at.top());
        line.Right = qint16(at.right()), line.Bottom = qint16(at.bottom());
        line.ColorID = colour.ParentID;
        ASSERT_EQ(sets[EditorTable::StaLine]->Write(0, &line), 0);
        // The page row is read again and written whole, so its State and Lines keep their values
        // while the key is set.
        svFTAST page = pageRow(pageId);
        page.StalineID = pageId;
        ASSERT_EQ(sets[EditorTable::Ftast]->Write(pageId, &page), 0);
    }
    QList<svSTALINE> shapesOf(qint32 pageId)
    {
        QList<svSTALINE> rows;
        svSTALINE row;
        // The first read looks for the page's key and the following ones, with -1, step on to the
        // next row until Read no longer returns 0.
        for (long key = pageId; sets[EditorTable::StaLine]->Read(key, &row) == 0; key = -1)
            rows.append(row);
        return rows;
    }

    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    std::map<EditorTable, std::unique_ptr<CDaoUserRecordset>> sets;
    std::unique_ptr<CDAOColorSet> colors;
    std::unique_ptr<CDaoUserRecordset> prints;
    CCharSet set1;
    qint32 lastId = 100;
    bool shapesAllowed = true;
    int savedGrid = 0;
};

// With a cell of 8 x 16 the sheet is 80 * 8 = 640 by 66 * 16 = 1056 pixels, and the size reported
// by AttachDocument is one larger each way. The border is 6 * 8 = 48, the table begins under five
// head lines at 5 * 16 = 80 and ends three feet lines above the bottom, 1056 - 48 = 1008, which
// leaves 66 - 5 - 3 = 58 lines.
TEST_F(DrawPrintRecordTest, GeometryFollowsColumnsLinesBorderAndTheFirstCharacterSet)
{
    ASSERT_EQ(set1.cellWidth(), 8);
    ASSERT_EQ(set1.cellHeight(), 16);
    const qint32 id = addRecord(5, 3);
    addShape(recordRow(id).TabPageID, cells(2, 1, 10, 3));
    DrawPrintRecord record(this, prints.get());
    QSize size;
    ASSERT_EQ(record.AttachDocument(id, &size), 0);
    EXPECT_EQ(size, QSize(641, 1057));
    EXPECT_EQ(record.pageSize(), QSize(640, 1056));
    EXPECT_EQ(record.borderWidth(), 48);
    EXPECT_EQ(record.sectionArea(DrawPrintRecord::Table).top(), 80);
    EXPECT_EQ(record.sectionArea(DrawPrintRecord::Table).bottom(), 1008);
    EXPECT_EQ(record.tableLines(), 58);
    EXPECT_EQ(record.currentSection(), int(DrawPrintRecord::NoSection));
    ASSERT_EQ(record.objects().size(), 1);
    const QRect shown = record.objects().first()->m_rcPos;
    EXPECT_EQ(shown.topLeft(), QPoint(64, 96));
    EXPECT_EQ(shown.bottomRight(), QPoint(48 + 80, 80 + 48));

    // Stored back in cells relative to the table; the table's lines reach its lowest object.
    record.setModified();
    ASSERT_EQ(record.StorePage(), 0);
    const QList<svSTALINE> rows = shapesOf(recordRow(id).TabPageID);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(QRect(QPoint(rows[0].Left, rows[0].Top), QPoint(rows[0].Right, rows[0].Bottom)), cells(2, 1, 10, 3));
    EXPECT_EQ(pageRow(recordRow(id).TabPageID).Lines, 3);
    EXPECT_EQ(pageRow(recordRow(id).HeadPageID).State, 16);
    EXPECT_EQ(record.objects().first()->m_rcPos, shown);

    // A record that cannot be read draws nothing and reports (1, 1).
    DrawPrintRecord missing(this, prints.get());
    EXPECT_EQ(missing.AttachDocument(9999, &size), -1);
    EXPECT_EQ(size, QSize(1, 1));

    // The cell is that of the language's first character set.
    ASSERT_TRUE(set1.CreateCharSetFont(QStringLiteral("IBM437"), 10, 20));
    DrawPrintRecord wider(this, prints.get());
    ASSERT_EQ(wider.AttachDocument(id, &size), 0);
    EXPECT_EQ(size, QSize(801, 1321));
}

// With the third argument true the record draws with character sets of its own, named with the
// prefix i_ and having the same cell, so the size does not change. The document's set1 must stay
// as it was, because a record opened without the prefix returns that very object.
TEST_F(DrawPrintRecordTest, TheFacePrefixDrawsWithTheProjectFacesAndWithoutTheFourthSet)
{
    const qint32 id = addRecord(5, 3);
    DrawPrintRecord plain(this, prints.get());
    QSize size;
    ASSERT_EQ(plain.AttachDocument(id, &size), 0);
    EXPECT_EQ(plain.charSet(0), &set1);

    DrawPrintRecord prefixed(this, prints.get());
    ASSERT_EQ(prefixed.AttachDocument(id, &size, true), 0);
    const CCharSet* first = prefixed.charSet(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &set1);
    EXPECT_EQ(first->fontName(), QStringLiteral("i_IBM437"));
    EXPECT_EQ(QSize(first->cellWidth(), first->cellHeight()), QSize(8, 16));
    EXPECT_EQ(size, QSize(641, 1057));
    EXPECT_EQ(prefixed.charSet(3), nullptr);
    EXPECT_EQ(set1.fontName(), QStringLiteral("IBM437"));
}

// The head has 0 lines but still owns a stored rectangle, four cells high. It is loaded and stays
// in objects(), yet it must not be painted, because it would lie over the table, which starts at
// row 0 here.
TEST_F(DrawPrintRecordTest, ASectionWithoutLinesIsNeitherCurrentNorDrawn)
{
    const qint32 id = addRecord(0, 2);
    addShape(recordRow(id).HeadPageID, cells(0, 0, 20, 4), ShapeRectangle, 12);
    DrawPrintRecord record(this, prints.get());
    record.SetupEditor(10);
    ASSERT_EQ(record.LoadPrintRecord(id), 0);
    EXPECT_FALSE(record.sectionHasLines(DrawPrintRecord::Head));
    EXPECT_FALSE(record.SelectSection(DrawPrintRecord::Head));
    EXPECT_EQ(record.currentSection(), int(DrawPrintRecord::Table));
    EXPECT_TRUE(record.SelectSection(DrawPrintRecord::Feet));
    EXPECT_EQ(record.pageRecord().CommonID, recordRow(id).FeetPageID);

    QImage image(record.pageSize() + QSize(1, 1), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    record.Paint(painter, false);
    painter.end();
    // The head's red rectangle would cover the table's first lines.
    const QRect area = normalisedRect(record.objects().first()->m_rcPos);
    EXPECT_NE(image.pixelColor(area.center()), colorOfIndex(12));
}

// Loading itself corrects the head object: cell -4 would be 48 - 32 = 16, left of the border, so
// it is moved to 48 and the record counts as modified.
TEST_F(DrawPrintRecordTest, ObjectsAreKeptInTheirSections)
{
    const qint32 id = addRecord(3, 2);
    const svPRINTRECORD row = recordRow(id);
    addShape(row.HeadPageID, cells(-4, 1, 2, 2));  // left of the border
    addShape(row.TabPageID, cells(1, 0, 5, 1));
    addShape(row.FeetPageID, cells(1, 0, 5, 1));
    DrawPrintRecord record(this, prints.get());
    record.SetupEditor(10);
    ASSERT_EQ(record.LoadPrintRecord(id), 0);
    ASSERT_EQ(record.objects().size(), 3);
    CDrawObj* head = record.objects()[0];
    EXPECT_EQ(normalisedRect(head->m_rcPos).left(), 48);
    EXPECT_TRUE(record.isModified());

    // A head object below the head goes to the top of the sheet.
    head->m_rcPos.moveTop(200);
    record.KeepInSection(head);
    EXPECT_EQ(head->m_rcPos.top(), 0);

    // The head grows by two lines: table and feet objects kept in memory follow it.
    CDrawObj* table = record.objects()[1];
    const int tableTop = table->m_rcPos.top();
    EXPECT_EQ(tableTop, 48);
    svFTAST headPage = pageRow(row.HeadPageID);
    headPage.Lines = 5;
    ASSERT_EQ(sets[EditorTable::Ftast]->Write(headPage.CommonID, &headPage), 0);
    // The head page was changed in the table, not through the record. Loading the same record
    // again keeps its objects, so the pointer stays valid, and moves the table's shape by 2 * 16 =
    // 32 pixels.
    ASSERT_EQ(record.LoadPrintRecord(id), 0);
    EXPECT_EQ(table->m_rcPos.top(), tableTop + 32);
    // A feet object starting below the page moves onto the feet's top.
    CDrawObj* feet = record.objects()[2];
    feet->m_rcPos.moveTop(record.pageHeight() + 5);
    record.KeepInSection(feet);
    EXPECT_EQ(feet->m_rcPos.top(), record.feetTop());
}

// The base record is 40 x 30 cells with a border of 2: 40 * 8 + 1 = 321, 30 * 16 + 1 = 481 and 2 *
// 8 = 16. With State 0 these values, and the base's 4 head and 2 feet lines, replace the record's
// own; with State 1 the record's own 80 x 66 apply.
TEST_F(DrawPrintRecordTest, ABaseRecordLendsItsPaperAndHatchedObjects)
{
    const qint32 base = addRecord(4, 2, 0, 0, 40, 30, 2);
    addShape(recordRow(base).HeadPageID, cells(0, 0, 10, 1));
    const qint32 id = addRecord(1, 1, base);
    addShape(recordRow(id).TabPageID, cells(0, 0, 4, 1));
    for (quint8 state : {quint8(0), quint8(1)}) {
        svPRINTRECORD own = recordRow(id);
        own.State = state;
        ASSERT_EQ(prints->Write(id, &own), 0);
        DrawPrintRecord record(this, prints.get());
        QSize size;
        ASSERT_EQ(record.AttachDocument(id, &size), 0);
        if (state == 1) {
            // Object type 11 has no base record.
            EXPECT_FALSE(record.hasBaseRecord());
            EXPECT_EQ(size, QSize(641, 1057));
            continue;
        }
        EXPECT_TRUE(record.hasBaseRecord());
        EXPECT_EQ(size, QSize(321, 481));
        EXPECT_EQ(record.headLines(), 4);
        EXPECT_EQ(record.feetLines(), 2);
        EXPECT_EQ(record.borderWidth(), 16);
        ASSERT_EQ(record.baseObjects().size(), 1u);
        EXPECT_EQ(record.objects().size(), 1);
        // Base objects are never hit.
        const QRect b = normalisedRect(record.baseObjects().front()->m_rcPos);
        // The point is just inside the base shape; the record's own shape starts at the table, 4 *
        // 16 = 64 pixels down, and cannot be hit here.
        EXPECT_EQ(record.ObjectAt(b.topLeft() + QPoint(1, 1)), nullptr);
    }
}

// With a limit of 0 for group A the stored shape is not loaded, so an empty objects() does not
// mean an empty section. Storing must leave the row and the page's key to it in place, or a later
// opening that allows shapes could not find it.
TEST_F(DrawPrintRecordTest, SkippedRowsKeepTheirSectionKey)
{
    const qint32 id = addRecord(3, 2);
    const qint32 table = recordRow(id).TabPageID;
    addShape(table, cells(1, 0, 5, 1));
    shapesAllowed = false;
    DrawPrintRecord record(this, prints.get());
    record.SetupEditor(10);
    ASSERT_EQ(record.LoadPrintRecord(id), 0);
    EXPECT_TRUE(record.objects().isEmpty());
    record.setModified();
    ASSERT_EQ(record.StorePage(), 0);
    EXPECT_EQ(pageRow(table).StalineID, table);
    EXPECT_EQ(shapesOf(table).size(), 1);
    // A section that never had such rows keeps no key.
    EXPECT_EQ(pageRow(recordRow(id).HeadPageID).StalineID, 0);
}

TEST_F(DrawPrintRecordTest, NewObjectsJoinTheCurrentSectionWhenStored)
{
    const qint32 id = addRecord(3, 2);
    DrawPrintRecord record(this, prints.get());
    record.SetupEditor(10);
    ASSERT_EQ(record.LoadPrintRecord(id), 0);
    ASSERT_TRUE(record.SelectSection(DrawPrintRecord::Feet));
    auto shape = std::make_unique<CDrawRect>(cells(48 + 16, record.feetTop() + 16, 48 + 64, record.feetTop() + 32));
    CDrawRect* made = shape.get();
    record.AddObject(std::move(shape));
    // A new object belongs to no section until it is stored, but it can already be selected;
    // StorePage then gives it the section that is current, here the feet.
    EXPECT_EQ(record.sectionOf(made), int(DrawPrintRecord::NoSection));
    EXPECT_TRUE(record.isSelectable(made));
    record.setModified();
    ASSERT_EQ(record.StorePage(), 0);
    const qint32 feet = recordRow(id).FeetPageID;
    EXPECT_EQ(record.sectionOf(made), int(DrawPrintRecord::Feet));
    const QList<svSTALINE> rows = shapesOf(feet);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(QRect(QPoint(rows[0].Left, rows[0].Top), QPoint(rows[0].Right, rows[0].Bottom)), cells(2, 1, 8, 2));
    EXPECT_EQ(pageRow(feet).StalineID, feet);
    // The table is empty: no lines.
    EXPECT_EQ(pageRow(recordRow(id).TabPageID).Lines, 0);
    // Objects of another section cannot be selected.
    ASSERT_TRUE(record.SelectSection(DrawPrintRecord::Head));
    // Now that the shape belongs to the feet, choosing the head makes it neither selectable nor
    // hit.
    EXPECT_FALSE(record.isSelectable(made));
    EXPECT_EQ(record.ObjectAt(normalisedRect(made->m_rcPos).center()), nullptr);
}

}  // namespace
