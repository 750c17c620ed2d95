#include "PageRenderService.h"

#include "CPageRenderView.h"
#include "CVisuDoc.h"
#include "DocumentEditor.h"
#include "DrawPrintRecord.h"
#include "EditorServices.h"

#include <QPainter>

QImage RenderPageImage(CVisuDoc* document, qint32 pageId)
{
    if (!document)
        return {};
    DocumentEditor editor(document);
    CPageRenderView view(&editor);
    const QSize size = view.GetPageSize();
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // A page that could not be read whole is drawn with what was loaded.
    view.LoadPage(pageId);
    QPainter painter(&image);
    view.DrawPage(painter);
    return image;
}

QImage RenderPrintRecordImage(CVisuDoc* document, qint32 printRecordId)
{
    if (!document)
        return {};
    DocumentEditor editor(document);
    DrawPrintRecord record(&editor, document->recordset(TabPrintRecord));
    QSize size;
    // A record that could not be read whole is drawn with what was loaded.
    record.AttachDocument(printRecordId, &size);
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    record.RenderPage(painter);
    return image;
}

void installPageRenderer()
{
    editorServices().renderPage = RenderPageImage;
    editorServices().renderPrintRecord = RenderPrintRecordImage;
}
