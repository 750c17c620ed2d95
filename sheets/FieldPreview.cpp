#include "FieldPreview.h"

#include <unordered_map>

FieldPreview& fieldPreview(const CVisuDoc* document)
{
    // Node-based: a reference handed out stays valid as documents are added.
    static std::unordered_map<const CVisuDoc*, FieldPreview> previews;
    return previews[document];
}
