#include "PageRenderService.h"

#include "CPageRenderView.h"
#include "CVisuDoc.h"
#include "DocumentEditor.h"
#include "DrawPrintRecord.h"
#include "EditorServices.h"
#include "FontNaming.h"

#include <QPainter>

namespace {

// A white picture of the size. The last one is reused once its caller let go of it: fresh
// memory of this size costs more to touch than the page costs to draw.
QImage& whitePicture(QSize size)
{
    static thread_local QImage last;
    if (last.size() != size || !last.isDetached())
        last = QImage(size, QImage::Format_ARGB32);
    last.fill(Qt::white);
    return last;
}

}  // namespace

QImage RenderEditorPageImage(EditorDocument* editor, qint32 pageId)
{
    if (!editor)
        return {};
    CPageRenderView view(editor);
    const QSize size = view.GetPageSize();
    if (size.isEmpty())
        return {};
    QImage& image = whitePicture(size);
    // A page that could not be read whole is drawn with what was loaded.
    view.LoadPage(pageId);
    QPainter painter(&image);
    view.DrawPage(painter);
    painter.end();
    return image;
}

QImage RenderPageImage(CVisuDoc* document, qint32 pageId)
{
    if (!document)
        return {};
    DocumentEditor editor(document);
    return RenderEditorPageImage(&editor, pageId);
}

QImage RenderPrintRecordImage(CVisuDoc* document, qint32 printRecordId)
{
    if (!document)
        return {};
    DocumentEditor editor(document);
    DrawPrintRecord record(&editor, document->recordset(TabPrintRecord));
    QSize size;
    // A record that could not be read whole is drawn with what was loaded.
    record.AttachDocument(printRecordId, &size, FontNamingFlag(document) != 0);
    if (size.isEmpty())
        return {};
    QImage& image = whitePicture(size);
    QPainter painter(&image);
    record.RenderPage(painter);
    painter.end();
    return image;
}

void installPageRenderer()
{
    editorServices().renderPage = RenderPageImage;
    editorServices().renderPrintRecord = RenderPrintRecordImage;
}
