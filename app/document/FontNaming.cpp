/*
 * Keeps an integer flag per document, in a table keyed by the document's address.
 */
#include "FontNaming.h"

#include <map>

namespace {

std::map<const CVisuDoc*, int>& namingFlags()
{
    static std::map<const CVisuDoc*, int> flags;
    return flags;
}

}  // namespace

int FontNamingFlag(const CVisuDoc* doc)
{
    const auto it = namingFlags().find(doc);
    return it == namingFlags().end() ? 0 : it->second;
}

void SetFontNamingFlag(const CVisuDoc* doc, int flag)
{
    // Zero is kept as no entry, so a document reset to 0 leaves nothing behind in the table.
    if (flag == 0)
        namingFlags().erase(doc);
    else
        namingFlags()[doc] = flag;
}
