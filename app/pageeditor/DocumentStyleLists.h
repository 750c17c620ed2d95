#pragma once
// The style bar's lists over a project document.
#include "StyleListSource.h"

class CVisuDoc;

std::unique_ptr<StyleListSource> makeDocumentStyleLists(CVisuDoc* document);
