#pragma once
// The objects of a base page, drawn under a page's own objects, hatched and never
// selected. The page editor keeps one while its page has a base page.
//
//     CDrawItemList base(view, document);
//     if (base.Load(basePageId) == 0) base.Draw(painter);
#include "ProjectSchema.h"

#include <memory>
#include <vector>

class CDrawObj;
class DrawObjectView;
class EditorDocument;
class QPainter;

class CDrawItemList {
public:
    CDrawItemList(DrawObjectView* view, EditorDocument* document);
    ~CDrawItemList();
    CDrawItemList(const CDrawItemList&) = delete;
    CDrawItemList& operator=(const CDrawItemList&) = delete;

    // Reads the page and its shapes and texts; -1 (and no items) when the page cannot be read.
    int Load(qint32 pageId);
    // Clears, loads and repaints the view.
    int Reload(qint32 pageId);
    // Paints every item, then hatches it in 0xC0C0C0 (lines excepted).
    void Draw(QPainter& painter) const;
    void Clear();

    qint32 pageId() const { return m_recPage.CommonID; }
    const svFTAST& pageRecord() const { return m_recPage; }
    const std::vector<std::unique_ptr<CDrawObj>>& items() const { return m_items; }

private:
    DrawObjectView* m_pView;
    EditorDocument* m_pDoc;
    std::vector<std::unique_ptr<CDrawObj>> m_items;
    svFTAST m_recPage;
    svIDTAB m_recTextKey;
};
