// Pictures on a page: the bitmap tool with its choice dialog, the copy and paste of a
// picture, and the demo's start page with its tank.
#include "PageEditorFixtures.h"

#include "CDlgBitmapChoice.h"
#include "CFileNameCombo.h"
#include "CDragSourceListBox.h"
#include "CDrawBitmap.h"
#include "ClipboardFormats.h"
#include "ModalRunner.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Drives the bitmap tool through a real drag and a real choice dialog, then checks the object on
// the page, its stored row and the reopened page. The modal runner set in SetUp stands in for the
// user: it cancels or picks Tank.png depending on the flag that a test sets before it draws. The
// copy test reuses the same drawing helper and then works over the clipboard, which all tests of
// the process share and which is therefore emptied before and after each one. The demo test at the
// end uses the plain page fixture, without the runner.
class PagePicturesTest : public PageToolsTest {
protected:
    void SetUp() override
    {
        PageToolsTest::SetUp();
        QGuiApplication::clipboard()->clear();
        setModalRunner([this](QDialog& dialog) {
            auto* choice = qobject_cast<CDlgBitmapChoice*>(&dialog);
            if (!choice || !chosen)
                return int(QDialog::Rejected);
            // The choice starts in the program's pictures; the tank is the project's own.
            choice->folderCombo()->setCurrentIndex(choice->folderCombo()->ProjectEntry());
            choice->OnFolderChanged();
            const auto found = choice->fileList()->findItems(QStringLiteral("Tank.png"), Qt::MatchExactly);
            if (found.isEmpty())
                return int(QDialog::Rejected);
            choice->fileList()->setCurrentItem(found.first());
            // With the size check off, the object takes the picture's own size instead of the
            // dragged one. A click rather than setChecked also emits the button's clicked signal.
            if (choice->sizeCheck()->isChecked())
                choice->sizeCheck()->click();
            return choice->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it must be gone before the fixture is.
        setModalRunner({});
        QGuiApplication::clipboard()->clear();
        PageToolsTest::TearDown();
    }
    // Gives nullptr after a cancelled choice, but also when the last object is no bitmap.
    CDrawBitmap* drawPicture()
    {
        view->runCommand(32825);
        drag({16, 16}, {48, 40});
        return view->objects().isEmpty() ? nullptr : dynamic_cast<CDrawBitmap*>(view->objects().last());
    }

    bool chosen = false;
};

TEST_F(PagePicturesTest, TheBitmapToolOpensTheChoiceAndCancelRemovesTheObject)
{
    chosen = false;
    EXPECT_EQ(drawPicture(), nullptr);
    EXPECT_TRUE(view->objects().isEmpty());

    chosen = true;
    CDrawBitmap* tank = drawPicture();
    ASSERT_NE(tank, nullptr);
    EXPECT_FALSE(tank->m_bMissing);
    // The drag spans 32 x 24, from (16, 16) to (48, 40); the tank is 48 x 64, so the corner ends
    // at (64, 80) and the row's Right at 64.
    EXPECT_EQ(normal(tank), QRect(QPoint(16, 16), QPoint(16 + 48, 16 + 64))) << "the picture's own size";
    EXPECT_EQ(g_nCurrentTool, Tool::Select);
    ASSERT_EQ(view->page().StorePage(), 0);
    EXPECT_EQ(pageRow(pageId).StagrafID, pageId);
    svSTAGRAF row;
    ASSERT_EQ(doc->recordset(TabStaGraf)->Read(pageId, &row), 0);
    EXPECT_EQ(row.BMPFile, QStringLiteral("Tank.png"));
    EXPECT_EQ(row.Right, 64);

    // Opened again, the page shows it.
    view.reset();
    view = open(pageId);
    ASSERT_EQ(view->objects().size(), 1);
    auto* again = dynamic_cast<CDrawBitmap*>(view->objects().first());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->m_bMissing);
}

TEST_F(PagePicturesTest, ACopiedPicturePastesAsAnObject)
{
    chosen = true;
    ASSERT_NE(drawPicture(), nullptr);
    view->SelectAll();
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(g_cfDrawSample));
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(view->objects().size(), 2);
    auto* pasted = dynamic_cast<CDrawBitmap*>(view->objects().last());
    ASSERT_NE(pasted, nullptr);
    EXPECT_FALSE(pasted->m_bMissing);
    EXPECT_EQ(normal(pasted), normal(view->objects().first()));
    ASSERT_EQ(view->page().StorePage(), 0);
    int rows = 0;
    svSTAGRAF row;
    // The first read takes the page's key, the later ones -1 to go on from there; a nonzero result
    // ends the count.
    for (long key = pageId; doc->recordset(TabStaGraf)->Read(key, &row) == 0; key = -1)
        ++rows;
    EXPECT_EQ(rows, 2);
}

TEST_F(PageEditorTest, TheDemoStartPageShowsItsTank)
{
    qint32 start = 0;
    CDaoUserRecordset* pages = doc->recordset(TabFtast);
    svFTAST page;
    // Here -2 starts the walk over all pages and -3 continues it; start stays 0 if no page has the
    // name.
    for (long key = -2; pages->Read(key, &page) == 0; key = -3)
        if (page.Name == QStringLiteral("Start"))
            start = page.CommonID;
    ASSERT_GT(start, 0);
    auto view = open(start);
    int pictures = 0;
    for (CDrawObj* object : view->objects())
        if (auto* bitmap = dynamic_cast<CDrawBitmap*>(object)) {
            ++pictures;
            EXPECT_FALSE(bitmap->m_bMissing);
            EXPECT_EQ(bitmap->m_Picture.GetImageWidth(), 48);
        }
    EXPECT_EQ(pictures, 1);
}

}  // namespace
