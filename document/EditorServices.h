#pragma once
// What the document asks of the page editor.
#include "CCharSet.h"

#include <QImage>

#include <functional>
#include <memory>

class CVisuDoc;

struct EditorServices {
    // A character set for the document; unset: a CCharSet on the program's font list.
    std::function<std::unique_ptr<CCharSet>()> makeCharSet;
    // A page with its base page drawn off screen at page size (ARGB32); null when the
    // document has no device.
    std::function<QImage(CVisuDoc* document, qint32 pageId)> renderPage;
    // A print record drawn off screen at its size; unset: its background and a frame.
    std::function<QImage(CVisuDoc* document, qint32 printRecordId)> renderPrintRecord;
};

EditorServices& editorServices();
// A new character set from the page editor, or the plain one.
std::unique_ptr<CCharSet> makeCharSet();
