// Static texts stored, read back and deleted beside shapes in a project database made in code.
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "ColorTable.h"
#include "Database.h"
#include "DrawObjFixture.h"
#include "EditorDocument.h"
#include "ProjectSchema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Serves as the document for texts and shapes alike, with a recordset for each and one colour set
// table for both, so that tests can see how their rows and colours relate.
class TextRowsTest : public ::testing::Test, public EditorDocument {
protected:
    void SetUp() override
    {
        InitPalette256();
        ASSERT_TRUE(dir.isValid());
        dao::Error error;
        db = dao::Database::create(dir.filePath(QStringLiteral("texts.mdb")), &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        lines = std::make_unique<CDaoUserRecordset>(VSTALINE_Def, db.get());
        texts = std::make_unique<CDaoUserRecordset>(VSTAPAG_Def, db.get());
        colors = std::make_unique<CDAOColorSet>(db.get());
        view.document = this;
        // Texts are stored under the view's key: the tests pass 0 to StoreToDatabase and find the
        // rows under 500.
        view.key = 500;
    }
    CDaoUserRecordset* recordset(EditorTable table) override
    {
        // Every table other than StaLine is answered with the text recordset.
        return table == EditorTable::StaLine ? lines.get() : texts.get();
    }
    CDAOColorSet* colorSet() override { return colors.get(); }
    qint32 newMasterId() override { return ++lastId; }

    std::unique_ptr<CDrawText> text(const QString& s, QPoint at, int line, int fill)
    {
        // The rectangle starts as a single point; Remeasure then gives it the size of the text.
        auto t = std::make_unique<CDrawText>(corners(at.x(), at.y(), at.x(), at.y()), s);
        t->setView(&view);
        t->Remeasure(false);
        t->SetLineColorIndex(line, false);
        t->SetFillColorIndex(fill, false);
        return t;
    }

    // Has to stay the first of these members: it is destroyed last, after the recordsets and the
    // database have let go of the file in it.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<CDaoUserRecordset> lines;
    std::unique_ptr<CDaoUserRecordset> texts;
    std::unique_ptr<CDAOColorSet> colors;
    qint32 lastId = 2000;
    FakeDrawView view;
};

TEST_F(TextRowsTest, StoreLoadAndSoftDelete)
{
    // The umlaut and the degree sign show that characters beyond ASCII survive the way to the
    // table and back.
    auto a = text(QStringLiteral("Kessel Ä°C"), QPoint(8, 16), 1, 14);
    a->m_nCharSet = 2;
    ASSERT_EQ(a->StoreToDatabase(0), 0);
    EXPECT_TRUE(view.textsWritten);
    auto b = text(QStringLiteral("Second"), QPoint(8, 48), 1, 14);
    ASSERT_EQ(b->StoreToDatabase(0), 0);
    EXPECT_EQ(a->m_nColorId, b->m_nColorId);

    CDrawText first;
    first.setView(&view);
    ASSERT_EQ(first.LoadFromDatabase(500), 0);
    EXPECT_EQ(first.m_strText, QStringLiteral("Kessel Ä°C"));
    EXPECT_EQ(first.m_nCharSet, 2);
    EXPECT_EQ(first.m_rcPos, a->m_rcPos);
    EXPECT_EQ(first.m_nRecordId, a->m_nRecordId);
    EXPECT_EQ(first.m_nParentId, 500);
    EXPECT_EQ(first.m_nLineColor, 1);
    EXPECT_EQ(first.m_nFillColor, 14);
    EXPECT_EQ(first.m_nShape, ShapeText);
    EXPECT_FALSE(first.m_bEditing);
    CDrawText second;
    second.setView(&view);
    // Continues after the row read with key 500; the two texts come in the order they were stored,
    // and a third call returns 1.
    ASSERT_EQ(second.LoadFromDatabase(-1), 0);
    EXPECT_EQ(second.m_strText, QStringLiteral("Second"));
    CDrawText none;
    none.setView(&view);
    EXPECT_EQ(none.LoadFromDatabase(-1), 1);

    // An edit rewrites the same row; a deleted text is no longer read, its row stays.
    first.m_strText = QStringLiteral("Boiler");
    // The loaded object carries the record id of a, so this store changes that row and adds none.
    ASSERT_EQ(first.StoreToDatabase(0), 0);
    ASSERT_EQ(b->DeleteFromDatabase(), 0);
    CDrawText again;
    again.setView(&view);
    ASSERT_EQ(again.LoadFromDatabase(500), 0);
    EXPECT_EQ(again.m_strText, QStringLiteral("Boiler"));
    // With b deleted, no second text is left under the key.
    EXPECT_EQ(again.LoadFromDatabase(-1), 1);
    svSTAPAG row;
    ASSERT_EQ(texts->Read_ID(b->m_nRecordId, &row), 0);
    // Deleting turns the parent key negative, 500 to -500. A search for 500 passes the row by,
    // while its own id still finds it.
    EXPECT_EQ(row.ParentID, -500);
    // A text that was never stored has nothing to mark, and deleting it returns 0.
    CDrawText unsaved;
    EXPECT_EQ(unsaved.DeleteFromDatabase(), 0);
}

TEST_F(TextRowsTest, TextAndShapeNeverShareAColourSet)
{
    // The same two indexes as the shape below. Two shapes or two texts with equal colours would
    // share a set, so the differing ids come from the kind of object.
    auto t = text(QStringLiteral("T"), QPoint(0, 0), 4, 9);
    CDrawRect r(corners(0, 0, 10, 10));
    r.setView(&view);
    r.SetLineColorIndex(4, false);
    r.SetFillColorIndex(9, false);
    // Stored first, so a set with these colours already exists when the text looks for its own.
    ASSERT_EQ(r.StoreToDatabase(77), 0);
    ASSERT_EQ(t->StoreToDatabase(0), 0);
    EXPECT_NE(t->m_nColorId, r.m_nColorId);
    svColor set;
    ASSERT_EQ(colors->Read(t->m_nColorId, &set), 0);
    EXPECT_EQ(set.State, 128);
    // The line index is kept as the foreground and the fill index as the background.
    EXPECT_EQ(set.FgColor, 4);
    EXPECT_EQ(set.BgColor, 9);
}

}  // namespace
