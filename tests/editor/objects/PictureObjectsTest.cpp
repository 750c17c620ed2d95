// Picture objects of a page: bitmaps in VSTAGRAF and the pictures of graphic lists.
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawBitmap.h"
#include "CDrawGraficList.h"
#include "ColorTable.h"
#include "Database.h"
#include "DrawObjFixture.h"
#include "EditorDocument.h"
#include "PictureFolders.h"
#include "ProjectSchema.h"
#include "TestApplication.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture acts as the document of the picture objects and hands them its three tables, the
// colours and the picture folders. Tests write image files and rows with the helpers, load an
// object and compare its state with the stored rows.
class PictureObjectsTest : public ::testing::Test, public EditorDocument {
protected:
    void SetUp() override
    {
        testApplication();
        InitPalette256();
        ASSERT_TRUE(dir.isValid());
        dao::Error error;
        db = dao::Database::create(dir.filePath(QStringLiteral("pictures.mdb")), &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        pictures = std::make_unique<CDaoUserRecordset>(VSTAGRAF_Def, db.get());
        lists = std::make_unique<CDaoUserRecordset>(VGMIB_Def, db.get());
        entries = std::make_unique<CDaoUserRecordset>(VGMIBTAB_Def, db.get());
        colors = std::make_unique<CDAOColorSet>(db.get());
        view.document = this;
        // These are just paths at this point. The folders come into being when picture() writes a
        // file below them.
        project = dir.filePath(QStringLiteral("project"));
        program = dir.filePath(QStringLiteral("program"));
    }
    CDaoUserRecordset* recordset(EditorTable table) override
    {
        switch (table) {
        case EditorTable::StaGraf: return pictures.get();
        case EditorTable::Gmib: return lists.get();
        case EditorTable::GmibTab: return entries.get();
        default: return nullptr;
        }
    }
    CDAOColorSet* colorSet() override { return colors.get(); }
    qint32 newMasterId() override { return ++lastId; }
    // The order matters: the project's folder is given first and wins when both hold a picture of
    // the same name.
    QStringList pictureFolders() const override { return PictureFolders(project, program); }

    void picture(const QString& base, const QString& name, QSize size)
    {
        const QString path = base + QStringLiteral("/Grafic/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // QImage::save() does not create folders, hence the mkpath() above. A failed ASSERT leaves
        // this helper but not the test that called it.
        ASSERT_TRUE(image.save(path));
    }
    svSTAGRAF row(qint32 page, const QString& name, int l, int t, int r, int b)
    {
        svSTAGRAF g;
        g.ParentID = page;
        g.Left = qint16(l), g.Top = qint16(t), g.Right = qint16(r), g.Bottom = qint16(b);
        g.BMPFile = name;
        // Key 0 adds a row, so several pictures can share one page as ParentID.
        EXPECT_EQ(pictures->Write(0, &g), 0);
        return g;
    }
    std::unique_ptr<CDrawBitmap> load(long key)
    {
        auto b = std::make_unique<CDrawBitmap>(this);
        b->setView(&view);
        // EXPECT rather than ASSERT, because the function returns a value. The object comes back
        // even when loading failed.
        EXPECT_EQ(b->LoadFromDatabase(key), 0);
        return b;
    }
    int rowCount(long key)
    {
        int n = 0;
        svSTAGRAF g;
        // The first Read() looks up the page, and -1 then steps to its next row until a read
        // fails. With two rows the calls are 7, -1, -1, and the third one ends the count at 2.
        for (long k = key; pictures->Read(k, &g) == 0; k = -1)
            ++n;
        return n;
    }

    QTemporaryDir dir;
    QString project, program;
    // Declared before the record sets, so it is destroyed after them.
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<CDaoUserRecordset> pictures, lists, entries;
    std::unique_ptr<CDAOColorSet> colors;
    FakeDrawView view;
    qint32 lastId = 100;
};

TEST_F(PictureObjectsTest, TheProjectFolderWinsAndNamesStayInside)
{
    // The two files of one name differ in width, 4 and 8, so the loaded width tells which folder
    // was used.
    picture(project, QStringLiteral("Pump.png"), QSize(4, 2));
    picture(program, QStringLiteral("Pump.png"), QSize(8, 8));
    picture(program, QStringLiteral("Only.png"), QSize(5, 5));
    // A file just outside the project's picture folder.
    QImage outsideImage(5, 5, QImage::Format_RGB32);
    outsideImage.fill(Qt::red);
    // Works because picture() has already created the project folder. The file really exists, so
    // the load of row 9 must fail because of where it lies, not because it is absent.
    ASSERT_TRUE(outsideImage.save(project + QStringLiteral("/Outside.png")));
    // The stored name differs from the file's in case and still has to be found, also on a file
    // system that tells the two apart.
    row(7, QStringLiteral("PUMP.PNG"), 10, 10, 14, 12);
    row(8, QStringLiteral("only.png"), 0, 0, 5, 5);
    row(9, QStringLiteral("..\\Outside.png"), 0, 0, 5, 5);

    auto pump = load(7);
    EXPECT_FALSE(pump->m_bMissing);
    EXPECT_TRUE(pump->m_strPath.startsWith(project)) << pump->m_strPath.toStdString();
    EXPECT_EQ(pump->m_Picture.GetImageWidth(), 4);
    EXPECT_EQ(load(8)->m_Picture.GetImageWidth(), 5) << "the program's folder after the project's";
    auto outside = load(9);
    EXPECT_TRUE(outside->m_bMissing);
    EXPECT_TRUE(outside->IsEmptyObject());
    EXPECT_EQ(outside->m_rcPos, corners(0, 0, 5, 5)) << "a missing picture keeps its place";
}

TEST_F(PictureObjectsTest, AZeroWidthRowLoadsThreeWide)
{
    picture(project, QStringLiteral("Dot.png"), QSize(1, 1));
    // Left equals Right and Top equals Bottom. Loading adds 3 both ways, 20 + 3 = 23 and 30 + 3 =
    // 33, whatever the size of the 1 by 1 picture.
    row(7, QStringLiteral("Dot.png"), 20, 30, 20, 30);
    auto dot = load(7);
    EXPECT_EQ(dot->m_rcPos, corners(20, 30, 23, 33));
    EXPECT_EQ(dot->m_nShape, ShapeBitmap);
    EXPECT_TRUE(dot->IsKindOf(CDrawObj::Kind::OleObj));
    EXPECT_FALSE(dot->IsKindOf(CDrawObj::Kind::Rect));
}

TEST_F(PictureObjectsTest, OnlyChangedBitmapsAreWrittenButEveryStoreIsReported)
{
    picture(project, QStringLiteral("Pump.png"), QSize(4, 2));
    row(7, QStringLiteral("Pump.png"), 10, 10, 14, 12);
    auto pump = load(7);
    pump->SetPosition(pump->m_rcPos);
    EXPECT_FALSE(pump->m_bChanged) << "the same rectangle is no change";
    svSTAGRAF before;
    ASSERT_EQ(pictures->Read(7, &before), 0);
    EXPECT_EQ(pump->StoreToDatabase(7), 0);
    // The view is told about the store even though the bitmap was unchanged and its row was left
    // as it was.
    EXPECT_TRUE(view.bitmapsWritten);
    svSTAGRAF after;
    ASSERT_EQ(pictures->Read(7, &after), 0);
    EXPECT_EQ(after.Right, before.Right);

    pump->SetPosition(corners(20, 10, 28, 14));
    EXPECT_TRUE(pump->m_bChanged);
    EXPECT_EQ(pump->StoreToDatabase(7), 0);
    EXPECT_FALSE(pump->m_bChanged);
    ASSERT_EQ(pictures->Read(7, &after), 0);
    EXPECT_EQ(after.Left, 20);
    EXPECT_EQ(after.Right, 28);
    // The changed bitmap went back into its own row. A count of 2 would mean that the store had
    // added a copy.
    EXPECT_EQ(rowCount(7), 1);

    // A new one gets a row of its own; deleting marks it deleted.
    auto fresh = std::make_unique<CDrawBitmap>(this, corners(0, 0, 4, 2));
    fresh->setView(&view);
    fresh->m_recGraf.BMPFile = QStringLiteral("Pump.png");
    // Filling the record directly does not raise the flag, and a store skips bitmaps that are not
    // marked as changed.
    fresh->m_bChanged = true;
    EXPECT_EQ(fresh->StoreToDatabase(7), 0);
    EXPECT_GT(fresh->m_recGraf.ID, 0);
    EXPECT_EQ(rowCount(7), 2);
    EXPECT_EQ(fresh->DeleteFromDatabase(), 0);
    // Reading passes over deleted rows, so the count falls back to the one pump.
    EXPECT_EQ(rowCount(7), 1);
}

TEST_F(PictureObjectsTest, PropertiesTakeTheChosenPictureOrLeaveTheObject)
{
    picture(project, QStringLiteral("Wide.png"), QSize(100, 50));
    CDrawBitmap bitmap(this, corners(10, 20, 10, 20));
    bitmap.setView(&view);
    // No row was written in this test. Key 0 still loads with result 0 and leaves a new, sizable
    // object.
    ASSERT_EQ(bitmap.LoadFromDatabase(0), 0);
    EXPECT_TRUE(bitmap.m_bSizable);
    // A chooser that returns false stands for a cancelled choice: the result is 0 and the page
    // stays unmodified.
    view.chooseBitmap = [](svSTAGRAF*) { return false; };
    EXPECT_EQ(bitmap.EditProperties(), 0);
    EXPECT_FALSE(view.modified);
    view.chooseBitmap = [](svSTAGRAF* r) {
        r->BMPFile = QStringLiteral("Wide.png");
        // Counts from the record's own corner, so EditProperties() must have put the position
        // there first: 10 + 100 = 110 and 20 + 50 = 70.
        r->Right = qint16(r->Left + 100);
        r->Bottom = qint16(r->Top + 50);
        return true;
    };
    EXPECT_EQ(bitmap.EditProperties(), 1);
    EXPECT_TRUE(view.modified);
    EXPECT_TRUE(bitmap.m_bChanged);
    EXPECT_EQ(bitmap.m_rcPos, corners(10, 20, 110, 70));
}

TEST_F(PictureObjectsTest, GraphicListShowsTheDefaultStateOrTheFirstEntry)
{
    picture(project, QStringLiteral("Off.png"), QSize(6, 4));
    picture(project, QStringLiteral("On.png"), QSize(10, 8));
    svGMIB list;
    list.CommonID = 50;
    list.Name = QStringLiteral("Valve");
    list.Number = 2;
    // The list names two groups of entries by their ParentID: 51 holds its own pictures, 52 the
    // default states.
    list.IndexID = 51;
    list.DefID = 52;
    list.IsSizable = 0;
    ASSERT_EQ(lists->Write(50, &list), 0);
    for (auto [id, file] : {std::pair{61, "Off.png"}, {62, "On.png"}}) {
        svGMIBTAB entry;
        entry.ParentID = 51;
        entry.ID = id;
        entry.BMPFile = QString::fromLatin1(file);
        ASSERT_EQ(entries->Write(0, &entry), 0);
    }
    // The default list has no entry of state 1.
    svGMIBTAB other;
    other.ParentID = 52;
    other.State = 0;
    other.BMPFile = QStringLiteral("On.png");
    ASSERT_EQ(entries->Write(0, &other), 0);

    CDrawGraficList shown(this, false, QStringLiteral("Valve"));
    shown.setView(&view);
    ASSERT_EQ(shown.LoadFromDatabase(50), 0);
    // The default group has just state 0, so the choice falls back to the first entry of group 51.
    EXPECT_EQ(shown.m_recEntry.BMPFile, QStringLiteral("Off.png"));
    EXPECT_EQ(shown.m_nShape, ShapeGraphicList);
    EXPECT_FALSE(shown.m_bSizable);
    EXPECT_EQ(shown.HitTestPoint(2, 2, false), 0) << "a list of fixed size is not hit";

    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    // The target is 30 by 30, much larger than the picture, to show that a list of fixed size is
    // not stretched to it.
    shown.DrawAt(painter, corners(0, 0, 30, 30));
    EXPECT_EQ(shown.m_Picture.displaySize(), QSize(6, 4)) << "it keeps its own size";

    other.State = 1;
    // The first Write() filled in other.ID, so this call updates that row instead of adding
    // another. With state 1 present, the default entry now wins over "Off.png".
    ASSERT_EQ(entries->Write(other.ID, &other), 0);
    // The second argument decides the shape: true gives a touch field, false gave a graphic list
    // above.
    CDrawGraficList touch(this, true, QStringLiteral("Valve"));
    ASSERT_EQ(touch.LoadFromDatabase(50), 0);
    EXPECT_EQ(touch.m_recEntry.BMPFile, QStringLiteral("On.png"));
    EXPECT_EQ(touch.m_nShape, ShapeTouchField);
}

}  // namespace
