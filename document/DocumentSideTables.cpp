#include "DocumentSideTables.h"

#include <vector>

namespace {

std::vector<std::function<void(const CVisuDoc*)>>& forgetters()
{
    // Never destroyed: a document may still go while statics are torn down.
    static auto* list = new std::vector<std::function<void(const CVisuDoc*)>>;
    return *list;
}

}  // namespace

void addDocumentForgetter(std::function<void(const CVisuDoc*)> forget)
{
    if (forget)
        forgetters().push_back(std::move(forget));
}

void forgetDocument(const CVisuDoc* doc)
{
    for (const auto& forget : forgetters())
        forget(doc);
}
