#include "FieldPreview.h"

#include "DocumentSideTables.h"

#include <unordered_map>

FieldPreview& fieldPreview(const CVisuDoc* document)
{
    // Node-based: a reference handed out stays valid as documents are added. Never
    // destroyed, like the list that forgets a closed document's entry.
    static auto* previews = new std::unordered_map<const CVisuDoc*, FieldPreview>;
    static const bool forgets = (addDocumentForgetter([](const CVisuDoc* doc) { previews->erase(doc); }), true);
    (void)forgets;
    return (*previews)[document];
}
