#include "FieldDefaults.h"

#include "DocumentSideTables.h"

#include <QHash>

namespace {
QHash<const CVisuDoc*, FieldDefaults>& table()
{
    // Never destroyed, like the list that forgets a closed document's entry.
    static auto* defaults = new QHash<const CVisuDoc*, FieldDefaults>;
    static const bool forgets = (addDocumentForgetter([](const CVisuDoc* doc) { defaults->remove(doc); }), true);
    (void)forgets;
    return *defaults;
}
}  // namespace

FieldDefaults& fieldDefaults(const CVisuDoc* document) { return table()[document]; }
