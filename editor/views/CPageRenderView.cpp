#include "CPageRenderView.h"

#include "CDAOColorSet.h"
#include "CDrawItemList.h"
#include "CDaoUserRecordset.h"
#include "CDrawObj.h"
#include "ColorTable.h"
#include "EditorDocument.h"

#include <QPainter>

CPageRenderView::CPageRenderView(EditorDocument* document) : m_doc(document), m_page(document) {}

CPageRenderView::~CPageRenderView() = default;

QSize CPageRenderView::GetPageSize() const
{
    const QRect r = m_doc ? m_doc->deviceWindowRect(1) : QRect();
    return QSize(std::max(0, r.right() - r.left()), std::max(0, r.bottom() - r.top()));
}

int CPageRenderView::LoadPage(qint32 pageId)
{
    CDaoUserRecordset* pages = m_doc ? m_doc->recordset(EditorTable::Ftast) : nullptr;
    svFTAST page;
    if (!pages || pageId <= 0 || pages->Read(pageId, &page) != 0 || page.CommonID != pageId)
        return -1;
    svColor colour;
    CDAOColorSet* colours = m_doc->colorSet();
    if (!colours || colours->Read(page.ColorID, &colour) != 0)
        return -1;
    if (page.BPageID > 0) {
        svFTAST base;
        if (pages->Read(page.BPageID, &base) != 0 || base.CommonID != page.BPageID)
            return -1;
    }
    // The page state loads the base page's objects first and the page's own after them.
    m_page.Open(5, pageId);
    m_nFgColor = colour.FgColor;
    m_nBgColor = colour.BgColor;
    m_page.setPageColor(colorOfIndex(m_nBgColor));
    return 0;
}

void CPageRenderView::DrawPage(QPainter& painter)
{
    painter.fillRect(QRect(QPoint(0, 0), GetPageSize()), colorOfIndex(m_nBgColor));
    // Nothing is edited here: the base page's objects are drawn plain, not hatched.
    if (const CDrawItemList* base = m_page.basePage()) {
        for (const auto& object : base->items()) {
            object->setView(&m_page);
            object->Paint(painter);
        }
    }
    for (CDrawObj* object : m_page.objects())
        object->Paint(painter);
}
