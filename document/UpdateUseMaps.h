#pragma once
// The use maps the consistency update of the generate command leaves for the code
// generator (owners of variable lists, scales and softkey bars, and the multiplex
// objects), kept per document until the next update or the document's close.
#include "GeneratorDocument.h"

#include <vector>

class CVisuDoc;

// The table codes whose maps are kept: 130, 132, 135 and 136.
bool IsKeptUseMap(int tableCode);
void SetUpdateUseMap(const CVisuDoc* doc, int tableCode, std::vector<OwnerMapEntry> entries);
// Empty when no update has run for the document since it was opened.
std::vector<OwnerMapEntry> UpdateUseMap(const CVisuDoc* doc, int tableCode);
