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
};

ObjectServices& objectServices();
