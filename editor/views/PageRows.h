#pragma once
// Reading a page's objects from their rows: shapes keyed by the page, texts keyed by the
// language's text key of the page's text-key row. Shared by the open page and the list
// of its base page's objects.
#include "ProjectSchema.h"

#include <memory>
#include <vector>

class CDrawObj;
class DrawObjectView;
class EditorDocument;

struct PageRowsRead {
    // Shapes whose rectangle is a single point, left out when asked to.
    int skippedShapes = 0;
    // The page's text-key row and the key of the language being edited (0: no texts).
    svIDTAB textKeyRecord;
    qint32 textKey = 0;
    // Dynamic fields the device cannot show (pointer instruments off GRAPHIC devices):
    // kept, unseen, so that storing the page keeps their rows.
    std::vector<std::unique_ptr<CDrawObj>> hiddenFields;
};

// Appends the page's shapes, pictures, dynamic fields, then its texts, each made for view, to list.
PageRowsRead LoadPageRows(const svFTAST& page, DrawObjectView* view, EditorDocument* document, bool skipSinglePoints,
                          std::vector<std::unique_ptr<CDrawObj>>& list);
