#pragma once
// The start page's fields gain conditions a user finds in their sheets: the temperature
// set value hides while the pump is off, the pressure reading turns red above 100.
#include "DemoProject.h"

class CVisuDoc;

bool addStartPageConditions(CVisuDoc& doc, const DemoProjectIds& ids);
