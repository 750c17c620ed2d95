// Shapes stored, read back and deleted in a project database made in code.
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawRect.h"
#include "ColorTable.h"
#include "Database.h"
#include "DrawObjFixture.h"
#include "EditorDocument.h"
#include "ProjectSchema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture is itself the document its shapes work with: SetUp points view.document at it, and
// the overrides hand out the recordset, the colour sets and new ids.
class ShapeRowsTest : public ::testing::Test, public EditorDocument {
protected:
    void SetUp() override
    {
        InitPalette256();
        ASSERT_TRUE(dir.isValid());
        dao::Error error;
        db = dao::Database::create(dir.filePath(QStringLiteral("shapes.mdb")), &error);
        // A failed ASSERT leaves SetUp at once, so no recordset is built on a null database.
        ASSERT_TRUE(db) << error.message.toStdString();
        lines = std::make_unique<CDaoUserRecordset>(VSTALINE_Def, db.get());
        colors = std::make_unique<CDAOColorSet>(db.get());
        view.document = this;
    }
    CDaoUserRecordset* recordset(EditorTable table) override
    {
        return table == EditorTable::StaLine ? lines.get() : nullptr;
    }
    CDAOColorSet* colorSet() override { return colors.get(); }
    // Incremented before use: the first id is 1001, and no id repeats within a test.
    qint32 newMasterId() override { return ++lastId; }

    std::unique_ptr<CDrawRect> shape(int code, const QRect& pos, int line, int fill)
    {
        auto s = std::make_unique<CDrawRect>(pos);
        s->m_nShape = code;
        s->setView(&view);
        s->SetLineColorIndex(line, false);
        s->SetFillColorIndex(fill, false);
        return s;
    }
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void; after a failed
    // load the caller still gets an object to compare.
    std::unique_ptr<CDrawRect> loadFirst(long key)
    {
        auto s = std::make_unique<CDrawRect>();
        s->setView(&view);
        EXPECT_EQ(s->LoadFromDatabase(key), 0);
        return s;
    }

    // Members are destroyed in reverse order, so recordsets and database go before the directory
    // that holds their file.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<CDaoUserRecordset> lines;
    std::unique_ptr<CDAOColorSet> colors;
    qint32 lastId = 1000;
    FakeDrawView view;
};

TEST_F(ShapeRowsTest, FillPatternsRoundTrip)
{
    const struct {
        bool fill;
        int style, hatch;
    } fills[] = {{true, 0, 0}, {false, 0, 0}, {true, 2, 0}, {true, 2, 1},
                 {true, 2, 2}, {true, 2, 3}, {true, 2, 4}, {true, 2, 5}};
    // Raised before each store, so the eight cases use keys 11 to 18 and loadFirst finds the row
    // of its own case.
    long page = 10;
    for (const auto& f : fills) {
        // The corners run right to left and bottom to top, so a rectangle normalised on the way
        // would fail the comparison below.
        auto s = shape(ShapeRoundRect, corners(40, 30, 10, 20), 3, 12);
        s->m_bFill = f.fill;
        s->m_FillBrush.style = f.style;
        s->m_FillBrush.hatch = f.hatch;
        s->m_LinePen.style = 3;
        s->m_LinePen.width = QPoint(2, 2);
        ++page;
        ASSERT_EQ(s->StoreToDatabase(page), 0);
        EXPECT_TRUE(view.shapesWritten);
        auto back = loadFirst(page);
        EXPECT_EQ(back->m_bFill, f.fill);
        // For the unfilled case just the flag has to come back; its brush is not compared.
        if (f.fill) {
            EXPECT_EQ(back->m_FillBrush.style, f.style);
            EXPECT_EQ(back->m_FillBrush.hatch, f.hatch);
        }
        EXPECT_EQ(back->m_nShape, ShapeRoundRect);
        EXPECT_EQ(back->m_rcPos, corners(40, 30, 10, 20));  // kept as stored
        EXPECT_EQ(back->m_nRadiusX, 16);
        EXPECT_EQ(back->m_LinePen.style, 3);
        EXPECT_EQ(back->m_LinePen.width, QPoint(2, 2));
        EXPECT_EQ(back->m_nLineColor, 3);
        EXPECT_EQ(back->m_nFillColor, 12);
        EXPECT_EQ(back->m_FillBrush.color, c_color256[12]);
        EXPECT_EQ(back->m_nRecordId, s->m_nRecordId);
    }
}

TEST_F(ShapeRowsTest, EqualColoursShareOneSet)
{
    auto a = shape(ShapeRectangle, corners(0, 0, 10, 10), 4, 9);
    auto b = shape(ShapeEllipse, corners(20, 0, 30, 10), 4, 9);
    ASSERT_EQ(a->StoreToDatabase(7), 0);
    ASSERT_EQ(b->StoreToDatabase(7), 0);
    EXPECT_EQ(a->m_nColorId, b->m_nColorId);
    const qint32 shared = a->m_nColorId;
    // The set is still in use by a, so b has to move to another one. Changing the shared set in
    // place would turn a's fill from 9 to 10 as well.
    b->SetFillColorIndex(10, false);
    ASSERT_EQ(b->StoreToDatabase(7), 0);
    EXPECT_NE(b->m_nColorId, shared);
    auto first = loadFirst(7);
    EXPECT_EQ(first->m_nColorId, shared);
    EXPECT_EQ(first->m_nFillColor, 9);
    auto second = std::make_unique<CDrawRect>();
    second->setView(&view);
    // Key -1 goes on to the next row of the key loadFirst was given, so the order of the loads
    // matters. Once both rows are read, the next call returns 1.
    ASSERT_EQ(second->LoadFromDatabase(-1), 0);
    EXPECT_EQ(second->m_nFillColor, 10);
    CDrawRect none;
    none.setView(&view);
    EXPECT_EQ(none.LoadFromDatabase(-1), 1);
}

TEST_F(ShapeRowsTest, DeleteMarksTheRowAndCopiesGetNewRows)
{
    auto a = shape(ShapeLine, corners(50, 5, 10, 40), 0, 15);
    ASSERT_EQ(a->StoreToDatabase(3), 0);
    const qint32 first = a->m_nRecordId;
    // Without its ids the object is stored as a new row; a now stands for the second row, and the
    // delete below leaves the first one alone.
    a->ResetIds();
    ASSERT_EQ(a->StoreToDatabase(3), 0);
    EXPECT_NE(a->m_nRecordId, first);
    ASSERT_EQ(a->DeleteFromDatabase(), 0);
    auto kept = loadFirst(3);
    EXPECT_EQ(kept->m_nRecordId, first);
    CDrawRect after;
    after.setView(&view);
    EXPECT_EQ(after.LoadFromDatabase(-1), 1);
    svSTALINE row;
    ASSERT_EQ(lines->Read(-3, &row), 0);  // walk the table: the deleted row is still there
    // Never stored and without a view: there is no row to delete, and that still counts as
    // success.
    CDrawRect unsaved;
    EXPECT_EQ(unsaved.DeleteFromDatabase(), 0);
}

}  // namespace
