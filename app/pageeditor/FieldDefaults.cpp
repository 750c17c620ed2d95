#include "FieldDefaults.h"

#include <QHash>

namespace {
QHash<const CVisuDoc*, FieldDefaults>& table()
{
    static QHash<const CVisuDoc*, FieldDefaults> defaults;
    return defaults;
}
}  // namespace

FieldDefaults& fieldDefaults(const CVisuDoc* document) { return table()[document]; }
