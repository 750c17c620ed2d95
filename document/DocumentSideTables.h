#pragma once
// Tables kept beside the document, keyed by its address. Each registers how it forgets a
// document; the document's destructor calls them all, so a document made later at the
// same address starts without the old entries.
#include <functional>

class CVisuDoc;

void addDocumentForgetter(std::function<void(const CVisuDoc*)> forget);
void forgetDocument(const CVisuDoc* doc);
