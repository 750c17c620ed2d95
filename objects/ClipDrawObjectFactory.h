#pragma once
// What the paste of page-editor objects asks of the page editor: the draw object of the
// records it has just inserted. The page editor implements it; this folder knows draw
// objects only as pointers, which the caller owns.
#include "SchemaPages.h"

class CDrawObj;

class ClipDrawObjectFactory {
public:
    virtual ~ClipDrawObjectFactory() = default;
    // Loaded from the rows inserted under the parent key; null when none could be made.
    virtual CDrawObj* makeShape(qint32 parentKey) = 0;
    virtual CDrawObj* makeBitmap(qint32 parentKey) = 0;
    virtual CDrawObj* makeField(qint32 parentKey) = 0;
    // A static text from its row and colours: its rows are written when the page is stored.
    virtual CDrawObj* makeText(const svSTAPAG& text, const svColor& colour) = 0;
};
