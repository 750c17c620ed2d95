#pragma once
// The saved docking state of the toolbars counts its bars in "Toolbar-Summary"/"Bars";
// a count above the bar sections really stored makes restoring the state fail, so it
// is checked before the state is loaded.
#include <QString>

class PrivateProfile;

// Section of bar i of the state saved under prefix ("Toolbar-Bar0", ...).
QString ToolbarBarSection(const QString& prefix, int bar);

// Walks bars 0 .. Bars-1; at the first whose section holds no "BarID", rewrites "Bars"
// with the number of bars that passed. Returns the count that is valid afterwards.
int RepairToolbarSummary(PrivateProfile& ini, const QString& prefix = QStringLiteral("Toolbar"));
