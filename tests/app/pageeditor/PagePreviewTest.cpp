// The page preview over the demo's pages: framed thumbnails, columns, zoom steps, the
// placement and zoom kept in the settings, keep-open, refreshing an empty list and
// opening an object through the document.
#include "PageEditorFixtures.h"

#include "ViewDoubles.h"
#include "CDlgPagePreview.h"
#include "CommandIds.h"
#include "EditorServices.h"
#include "PageRenderService.h"
#include "PreviewThumbnails.h"
#include "ProgramSettings.h"

#include <QAction>
#include <QListWidget>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Checks the page preview at two levels: the plain functions that scale, frame, index and pack a
// thumbnail, and the dialog as the document opens it. For the dialog, tree and list doubles take
// the place of the browser views, so a test decides which objects are shown by filling the list
// before it runs the preview command. That same command closes an open preview. Commands meant for
// the main window are only recorded, so opening an object is seen in the recorded command and in
// the document's current object, and no editor appears.
class PreviewTree final : public TreeViewDouble {
public:
    PreviewTree() { node = 5; }
};

class PreviewList final : public ListViewDouble {
public:
    int objectType() const override { return type; }
    int itemCount() const override { return int(items.size()); }
    // An index outside the list gives 0, no object, instead of failing in items.at().
    qint32 itemObjectId(int item) const override { return item >= 0 && item < items.size() ? items.at(item) : 0; }
    QList<qint32> items;
    int type = 5;
};

class PagePreviewTest : public PageEditorTest {
protected:
    void SetUp() override
    {
        PageEditorTest::SetUp();
        installPageRenderer();
        doc->setTreeView(&tree);
        doc->setListView(&list);
        list.items = {ids.startPage, ids.basePage};
        documentShell().sendMainWindowCommand = [this](int command) { sent.append(command); };
        installPagePreview();
    }
    void TearDown() override
    {
        // The document must let go of the two doubles before they are destroyed with this fixture,
        // and the preview closes first while its list is still attached. The check covers a SetUp
        // that ended without a document.
        if (doc) {
            doc->closePagePreview();
            doc->setTreeView(nullptr);
            doc->setListView(nullptr);
        }
        // Windows closed with deleteLater go only when their event is delivered, and no event loop
        // runs here. It happens before the render services are taken away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        editorServices().renderPage = nullptr;
        editorServices().renderPrintRecord = nullptr;
        PageEditorTest::TearDown();
    }
    // Gives nullptr when no preview is open. Fetch it again after each opening, since the dialog
    // goes with its window.
    CDlgPagePreview* preview() const
    {
        auto* window = dynamic_cast<PagePreviewWindow*>(doc->pagePreview());
        return window ? window->dialog() : nullptr;
    }

    PreviewTree tree;
    PreviewList list;
    QList<int> sent;
};

TEST(PreviewThumbnails, FramedScaledAndInColumns)
{
    QImage page(320, 240, QImage::Format_ARGB32);
    page.fill(Qt::white);
    const QImage thumb = PreviewThumbnail(page, page.size(), 0.5f);
    // Half of 320 x 240 is 160 x 120, and the frame adds one pixel on each side, so the last pixel
    // is (161, 121) and the picture itself begins at (1, 1).
    EXPECT_EQ(thumb.size(), QSize(162, 122));
    EXPECT_EQ(thumb.format(), QImage::Format_Indexed8);
    for (QPoint edge : {QPoint(0, 0), QPoint(161, 121), QPoint(0, 60), QPoint(80, 0), QPoint(161, 60), QPoint(80, 121)})
        EXPECT_EQ(thumb.pixelColor(edge), QColor(Qt::black)) << edge.x() << "," << edge.y();
    EXPECT_EQ(thumb.pixelColor(80, 60), QColor(Qt::white));
    EXPECT_EQ(thumb.pixelColor(1, 1), QColor(Qt::white));

    // Three thumbnails of 160 need 480 of the 500, yet only two fit, so a column takes more than
    // the bare thumbnail width. A window too narrow for one gives 0, which a caller must not
    // divide by.
    EXPECT_EQ(PreviewColumns(500, 160), 2);
    EXPECT_EQ(PreviewColumns(100, 160), 0);

    // In twice and out twice: the starting size again; the bounds hold.
    const QSize start = PreviewThumbSize(QSize(800, 480), 1.0f);
    // Sizes are compared, not the factors, because the steps in and out may leave a float slightly
    // off its start.
    float zoom = PreviewZoom::out(PreviewZoom::out(PreviewZoom::in(PreviewZoom::in(1.0f))));
    EXPECT_EQ(PreviewThumbSize(QSize(800, 480), zoom), start);
    zoom = 0.5f;
    zoom = PreviewZoom::out(PreviewZoom::out(PreviewZoom::in(PreviewZoom::in(zoom))));
    EXPECT_EQ(PreviewThumbSize(QSize(320, 240), zoom), QSize(160, 120));
    EXPECT_EQ(PreviewZoom::in(4.0f), 5.0f);
    // A step out from 1.0 gives two thirds; from 0.25 that would be about 0.167, so the result
    // stops at the lower bound 0.2.
    EXPECT_EQ(PreviewZoom::out(0.25f), 0.2f);
}

TEST(PreviewThumbnails, KeptPicturesMatchTheNearestColoursAndSurviveTheRoundTrip)
{
    // Every shade of a ramp, translucent pixels and text edges: the nearest colour as Qt's
    // own conversion picks it.
    QImage page(331, 97, QImage::Format_ARGB32);
    page.fill(Qt::white);
    // The step of 1, 2 or 3 pixels changes from row to row, which leaves white gaps and hard edges
    // in two rows of three. Rows 0 to 9 are half transparent.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); x += 1 + y % 3)
            page.setPixel(x, y, qRgba((x * 7) & 0xFF, (y * 11) & 0xFF, (x * y) & 0xFF, y < 10 ? 128 : 255));
    const QImage indexed = PreviewIndexed(page);
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    QImage overWhite(page.size(), QImage::Format_RGB32);
    overWhite.fill(Qt::white);
    // The temporary painter ends with this statement, so the image is free for the conversion
    // below.
    QPainter(&overWhite).drawImage(0, 0, page);
    // Converting with the same colour table makes the indices of both pictures comparable one by
    // one.
    const QImage reference = overWhite.convertToFormat(QImage::Format_Indexed8, indexed.colorTable());
    int differing = 0;
    // Starts below the translucent rows; opaque pixels have no blend to round and must match
    // exactly.
    for (int y = 10; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            differing += indexed.pixelIndex(x, y) != reference.pixelIndex(x, y);
    EXPECT_EQ(differing, 0);
    // Translucent pixels over white: as near as Qt's pick, but for the rounding of the blend.
    auto apart = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // Row 3 is translucent and has a step of 1, so each of its pixels is coloured. The 3 allows a
    // rounding difference of one per colour channel.
    for (int x = 0; x < page.width(); ++x) {
        const QColor blended = overWhite.pixelColor(x, 3);
        EXPECT_LE(apart(indexed.pixelColor(x, 3), blended), apart(reference.pixelColor(x, 3), blended) + 3) << x;
    }

    const PreviewPicture kept = PackPreviewPicture(page);
    EXPECT_EQ(kept.size, page.size());
    EXPECT_LT(kept.packed.size(), indexed.sizeInBytes());
    EXPECT_EQ(UnpackPreviewPicture(kept), indexed);
    PreviewPicture damaged = kept;
    // Data cut short must give a null picture, not a partly filled one.
    damaged.packed.chop(20);
    EXPECT_TRUE(UnpackPreviewPicture(damaged).isNull());
    EXPECT_TRUE(UnpackPreviewPicture(PreviewPicture()).isNull());
}

TEST_F(PagePreviewTest, ShowsTheListsPagesAndKeepsPlacementAndZoom)
{
    ASSERT_TRUE(doc->runCommand(Cmd::PagePreview));
    ASSERT_TRUE(doc->isPagePreviewOpen());
    CDlgPagePreview* dialog = preview();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->count(), 2);
    EXPECT_EQ(dialog->names(), (QStringList{QStringLiteral("Start"), QStringLiteral("Frame")}));
    EXPECT_EQ(dialog->objectSize(), editorServices().renderPage(doc.get(), ids.startPage).size());
    const QSize full = dialog->thumbnail(0).size();
    EXPECT_EQ(full, dialog->objectSize() + QSize(2, 2));
    EXPECT_TRUE(dialog->windowTitle().endsWith(loadText(9055)));

    dialog->action(PreviewCommand::ZoomOut)->trigger();
    // One step out from the initial zoom of 1.0.
    EXPECT_FLOAT_EQ(dialog->zoom(), float(0.6666666666666666));
    EXPECT_LT(dialog->thumbnail(0).width(), full.width());
    dialog->move(40, 50);
    dialog->resize(500, 400);
    QApplication::processEvents();
    const QRect placed = dialog->geometry();
    ASSERT_TRUE(doc->runCommand(Cmd::PagePreview));
    EXPECT_FALSE(doc->isPagePreviewOpen());
    // The zoom is kept as text with six digits. Read back, 0.666667 lies five float steps from two
    // thirds, more than EXPECT_FLOAT_EQ accepts, so the check after reopening uses the rounded
    // value.
    EXPECT_EQ(ProgramSettings::getString(QStringLiteral("DlgPagePreview"), QStringLiteral("Zoom")),
              QStringLiteral("0.666667"));
    // Deletes the closed window now; the old dialog pointer must not be used until it is fetched
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(doc->runCommand(Cmd::PagePreview));
    dialog = preview();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(dialog->zoom(), float(0.666667));
    EXPECT_EQ(dialog->geometry().size(), placed.size());
}

TEST_F(PagePreviewTest, OpensThroughTheDocumentAndClosesUnlessKeptOpen)
{
    ASSERT_TRUE(doc->runCommand(Cmd::PagePreview));
    CDlgPagePreview* dialog = preview();
    ASSERT_NE(dialog, nullptr);
    dialog->setKeepOpen(true);
    QListWidget* thumbs = dialog->list();
    thumbs->setCurrentRow(1);
    emit thumbs->itemDoubleClicked(thumbs->item(1));
    // The base page is opened with the command for type 5 because the list double reports that
    // type for all its items.
    EXPECT_EQ(sent, (QList<int>{Cmd::OpenPage1}));
    EXPECT_EQ(doc->currentObjectId(), ids.basePage);
    EXPECT_TRUE(doc->isPagePreviewOpen());

    dialog->setKeepOpen(false);
    thumbs->setCurrentRow(0);
    // Without keep-open the key opens the object and closes the preview, so neither dialog nor
    // thumbs may be touched afterwards.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_EQ(doc->currentObjectId(), ids.startPage);
    EXPECT_FALSE(doc->isPagePreviewOpen());
    EXPECT_EQ(doc->pagePreview(), nullptr);
}

TEST_F(PagePreviewTest, RefreshingAnEmptyListClosesIt)
{
    ASSERT_TRUE(doc->runCommand(Cmd::PagePreview));
    ASSERT_NE(preview(), nullptr);
    // With objects still in the list a refresh keeps the window; only the emptied list below
    // closes it.
    doc->RefreshPagePreview();
    EXPECT_TRUE(doc->isPagePreviewOpen());
    list.items.clear();
    doc->RefreshPagePreview();
    EXPECT_FALSE(doc->isPagePreviewOpen());
    EXPECT_EQ(doc->pagePreview(), nullptr);
}

TEST_F(PagePreviewTest, PrintRecordsAreDrawnByTheirLayout)
{
    // Only the list changes to type 10, while the tree double stays at node 5, so the list's type
    // decides what is drawn. Both values must be set before the preview opens.
    list.type = 10;
    list.items = {ids.protocol};
    ASSERT_TRUE(doc->runCommand(Cmd::PagePreview));
    CDlgPagePreview* dialog = preview();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->names(), QStringList{QStringLiteral("Protocol_Boiler")});
    const QImage picture = editorServices().renderPrintRecord(doc.get(), ids.protocol);
    EXPECT_EQ(dialog->objectSize(), picture.size());
    // Two null pictures would also have equal sizes, so the comparison above needs this check.
    EXPECT_FALSE(dialog->objectSize().isEmpty());
}

}  // namespace
