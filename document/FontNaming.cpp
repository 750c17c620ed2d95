#include "FontNaming.h"

#include "DocumentSideTables.h"

#include <map>

namespace {

std::map<const CVisuDoc*, int>& namingFlags()
{
    // Never destroyed, as a document may close while statics are torn down; a closed
    // document's entry goes with it, so no later document inherits it.
    static auto* flags = new std::map<const CVisuDoc*, int>;
    static const bool forgets = (addDocumentForgetter([](const CVisuDoc* doc) { flags->erase(doc); }), true);
    (void)forgets;
    return *flags;
}

}  // namespace

int FontNamingFlag(const CVisuDoc* doc)
{
    const auto it = namingFlags().find(doc);
    return it == namingFlags().end() ? 0 : it->second;
}

void SetFontNamingFlag(const CVisuDoc* doc, int flag)
{
    if (flag == 0)
        namingFlags().erase(doc);
    else
        namingFlags()[doc] = flag;
}
