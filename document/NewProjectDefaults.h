#pragma once
// The objects every new project starts with: the fault-page and password variables, the
// popup buttons' graphic lists, the popup window page and (on VISU and IPC panels) the
// alarm page with everything they hold, the system variables for date and time, and
// whatever the device library adds of its own.
class CVisuDoc;

// Writes them into the freshly loaded project of doc under new ids; 1. A failed write
// leaves that object out and the rest is still written.
int SetNewProjectDefaults(CVisuDoc& doc);
