#include "CDrawItemList.h"

#include "CDaoUserRecordset.h"
#include "CDrawObj.h"
#include "DrawObjectView.h"
#include "EditorDocument.h"
#include "PageRows.h"

#include <QPainter>

CDrawItemList::CDrawItemList(DrawObjectView* view, EditorDocument* document) : m_pView(view), m_pDoc(document) {}

CDrawItemList::~CDrawItemList() = default;

void CDrawItemList::Clear()
{
    m_items.clear();
    m_recPage = svFTAST();
    m_recTextKey = svIDTAB();
}

int CDrawItemList::Load(qint32 pageId)
{
    CDaoUserRecordset* pages = m_pDoc ? m_pDoc->recordset(EditorTable::Ftast) : nullptr;
    svFTAST page;
    if (!pages || pageId < 1 || pages->Read(pageId, &page) != 0 || page.CommonID != pageId)
        return -1;
    m_recPage = page;
    const PageRowsRead read = LoadPageRows(m_recPage, m_pView, m_pDoc, false, m_items);
    m_recTextKey = read.textKeyRecord;
    return 0;
}

int CDrawItemList::Reload(qint32 pageId)
{
    Clear();
    const int rc = Load(pageId);
    if (m_pView)
        m_pView->invalidateArea(QRect());
    return rc;
}

void CDrawItemList::Draw(QPainter& painter) const
{
    // What cannot be edited here is hatched, lines excepted: they would vanish under it.
    const QBrush hatch(QColor(0xC0, 0xC0, 0xC0), Qt::DiagCrossPattern);
    for (const auto& object : m_items) {
        object->setView(m_pView);
        object->Paint(painter);
        if (object->isLine())
            continue;
        const QRect n = normalisedRect(object->m_rcPos);
        painter.save();
        painter.setBrushOrigin(0, 0);
        painter.fillRect(QRect(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top()), hatch);
        painter.restore();
    }
}
