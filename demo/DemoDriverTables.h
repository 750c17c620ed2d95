#pragma once
// The serial driver gets its station PLC_Boiler, and PC_Boiler goes onto it, so that the
// generated connection, station and driver-line tables hold the boiler's connection.
#include "DemoProject.h"

class CVisuDoc;

bool addDemoDriverStation(CVisuDoc& doc, const DemoProjectIds& ids);
