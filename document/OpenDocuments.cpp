#include "OpenDocuments.h"

#include "CVisuDoc.h"

std::vector<std::unique_ptr<CVisuDoc>>& ownedDocuments()
{
    static std::vector<std::unique_ptr<CVisuDoc>> list;
    return list;
}

QList<CVisuDoc*> openDocuments()
{
    QList<CVisuDoc*> list;
    for (const auto& document : ownedDocuments())
        list.append(document.get());
    return list;
}
