#pragma once
// A page drawn without a window, for the page preview and the project report: the page
// editor's page state bound to a document, loading one page with its base page and
// painting it into any painter, one page pixel per unit. It never joins the document's
// views, so it may live on the stack or the heap.
//
//     CPageRenderView view(&editorDocument);
//     QImage image(view.GetPageSize(), QImage::Format_ARGB32);
//     view.LoadPage(pageId);            // -1: what was loaded is still drawn
//     QPainter painter(&image);
//     view.DrawPage(painter);
#include "DrawPage.h"

class CPageRenderView {
public:
    explicit CPageRenderView(EditorDocument* document);
    ~CPageRenderView();
    CPageRenderView(const CPageRenderView&) = delete;
    CPageRenderView& operator=(const CPageRenderView&) = delete;

    // 0 loaded; -1 when the page, its colour record or its base page could not be read.
    int LoadPage(qint32 pageId);
    // Window 1 of the document's device.
    QSize GetPageSize() const;
    // Background over (0, 0) - page size, then the base page's objects and the page's own.
    void DrawPage(QPainter& painter);

    // The loaded page's record (its [Name], for example).
    const svFTAST& pageRecord() const { return m_page.pageRecord(); }
    const ::DrawPage& page() const { return m_page; }
    quint8 foregroundIndex() const { return m_nFgColor; }
    quint8 backgroundIndex() const { return m_nBgColor; }

private:
    EditorDocument* m_doc;
    ::DrawPage m_page;
    quint8 m_nFgColor = 0;
    quint8 m_nBgColor = 15;
};
