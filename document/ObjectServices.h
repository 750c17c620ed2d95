#pragma once
// What the document asks of the object copy, delete and cross-reference part.
#include <functional>

class CVisuDoc;

// The where-used dialog of a document registers itself while it is open; the document
// closes it when it goes.
class WhereUsedWindow {
public:
    virtual ~WhereUsedWindow() = default;
    virtual void DestroyWindow() = 0;
};

struct ObjectServices {
    // The tidy-up's first step: removes unreferenced variable lists.
    std::function<void(CVisuDoc*)> DeleteUnused;
    // The where-used dialog for the document's current object (CCrossRefDlg): the
    // object's where-used code (23 analog variable, ...). It stays open by itself.
    std::function<void(CVisuDoc*, int)> ShowCrossReference;
};

ObjectServices& objectServices();
