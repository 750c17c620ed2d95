#pragma once
// The details page shows the boiler trend and a multiplexed reading: the trend's two
// curves record one curve object each, and the reading picks its value from the
// collection's list by the pressure; a panel key opens the page.
#include "DemoProject.h"

class CVisuDoc;

bool addTrendTables(CVisuDoc& doc, const DemoProjectIds& ids);
