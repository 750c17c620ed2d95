// Pages drawn off screen on the demo project: the base page under the page's own objects,
// the background over exactly the device's page, a missing colour record, the document's
// views left alone, and the service the report and the preview call.
#include "DocumentFixture.h"
#include "FrameFixtures.h"

#include "CDAOColorSet.h"
#include "CDrawRect.h"
#include "CPageRenderView.h"
#include "ColorTable.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "EditorServices.h"
#include "PageRenderService.h"
#include "ProjectSchema.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

QRect rendererCorners(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

class PageRendererTest : public DocumentFixture {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        DocumentFixture::SetUp();
        InitPalette256();
        doc = openDemo();
        ASSERT_TRUE(doc);
    }
    void TearDown() override
    {
        editorServices().renderPage = nullptr;
        doc.reset();
        DocumentFixture::TearDown();
    }
    QImage render(qint32 pageId, int* result = nullptr, QSize imageSize = {})
    {
        DocumentEditor editor(doc.get());
        CPageRenderView view(&editor);
        const QSize size = view.GetPageSize();
        QImage image(imageSize.isEmpty() ? size : imageSize, QImage::Format_ARGB32);
        image.fill(qRgb(1, 2, 3));
        const int rc = view.LoadPage(pageId);
        if (result)
            *result = rc;
        QPainter painter(&image);
        view.DrawPage(painter);
        return image;
    }

    std::unique_ptr<CVisuDoc> doc;
};

TEST_F(PageRendererTest, BasePageLiesUnderThePageAndBackgroundCoversThePage)
{
    // A rectangle of the start page over the base page's title bar (4, 4) - (316, 28).
    {
        DocumentEditor editor(doc.get());
        DrawPage page(&editor);
        page.Open(5, ids.startPage);
        auto shape = std::make_unique<CDrawRect>(rendererCorners(200, 8, 240, 24));
        shape->SetFillColorIndex(12, false);
        shape->SetLineColorIndex(12, false);
        page.AddObject(std::move(shape));
        ASSERT_EQ(page.StorePage(), 0);
    }
    const QRect window = doc->deviceWindowRect(1);
    const QSize size(window.right() - window.left(), window.bottom() - window.top());
    int rc = -2;
    const QImage start = render(ids.startPage, &rc, size + QSize(10, 10));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(start.pixelColor(220, 16), colorOfIndex(12));   // the page's own above
    EXPECT_EQ(start.pixelColor(290, 20), colorOfIndex(1));    // the base page beside it, not hatched
    EXPECT_EQ(start.pixelColor(50, 70), colorOfIndex(12));    // a shape of the page
    // The background covers (0, 0) - page size, nothing beyond.
    svFTAST row;
    ASSERT_EQ(doc->recordset(TabFtast)->Read(ids.startPage, &row), 0);
    svColor colour;
    ASSERT_EQ(doc->GetColorSet()->Read(row.ColorID, &colour), 0);
    EXPECT_EQ(start.pixelColor(0, size.height() - 1), colorOfIndex(colour.BgColor));
    EXPECT_EQ(start.pixelColor(size.width() - 1, size.height() - 1), colorOfIndex(colour.BgColor));
    EXPECT_EQ(start.pixel(size.width(), size.height() - 1), qRgb(1, 2, 3));
    EXPECT_EQ(start.pixel(size.width() - 1, size.height()), qRgb(1, 2, 3));

    // The base page has no base page: only its own objects.
    const QImage base = render(ids.basePage, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(base.pixelColor(220, 16), colorOfIndex(1));
    EXPECT_NE(base.pixelColor(50, 70), colorOfIndex(12));

    QDir().mkpath(QStringLiteral(VISTREL_SCREENSHOT_DIR));
    EXPECT_TRUE(render(ids.startPage).save(QStringLiteral(VISTREL_SCREENSHOT_DIR "/renderer-demo.png")));
}

TEST_F(PageRendererTest, MissingRecordsGiveMinusOneAndDrawWhatWasLoaded)
{
    svFTAST row;
    ASSERT_EQ(doc->recordset(TabFtast)->Read(ids.startPage, &row), 0);
    row.ColorID = 987654;
    ASSERT_EQ(doc->recordset(TabFtast)->Write(ids.startPage, &row), 0);
    DocumentEditor editor(doc.get());
    CPageRenderView view(&editor);
    EXPECT_EQ(view.LoadPage(ids.startPage), -1);
    EXPECT_TRUE(view.page().objects().isEmpty());
    QImage image(view.GetPageSize(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.DrawPage(painter);
    EXPECT_EQ(image.pixelColor(5, 5), colorOfIndex(15));

    CPageRenderView missing(&editor);
    EXPECT_EQ(missing.LoadPage(424242), -1);
    // A base page that cannot be read.
    row.ColorID = 0;
    row.BPageID = 424242;
    ASSERT_EQ(doc->recordset(TabFtast)->Write(ids.startPage, &row), 0);
    CPageRenderView orphan(&editor);
    EXPECT_EQ(orphan.LoadPage(ids.startPage), -1);
}

TEST_F(PageRendererTest, RenderersOnStackAndHeapLeaveTheViewsAlone)
{
    const qsizetype views = doc->editorViews().size();
    DocumentEditor editor(doc.get());
    {
        CPageRenderView onStack(&editor);
        auto onHeap = std::make_unique<CPageRenderView>(&editor);
        EXPECT_EQ(onStack.LoadPage(ids.startPage), 0);
        EXPECT_EQ(onHeap->LoadPage(ids.basePage), 0);
        EXPECT_EQ(onStack.pageRecord().Name, QStringLiteral("Start"));
        EXPECT_EQ(doc->editorViews().size(), views);
    }
    EXPECT_EQ(doc->editorViews().size(), views);

    // The service the report and the page preview call.
    installPageRenderer();
    ASSERT_TRUE(editorServices().renderPage);
    const QImage image = editorServices().renderPage(doc.get(), ids.startPage);
    EXPECT_EQ(image.size(), CPageRenderView(&editor).GetPageSize());
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_TRUE(RenderPageImage(nullptr, ids.startPage).isNull());
}

}  // namespace
