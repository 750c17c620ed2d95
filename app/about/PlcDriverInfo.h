#pragma once
// The program information's rows of the PLC driver plug-ins. The plug-in registry
// installs its source; until then there are no rows.
#include <QStringList>

class PlcDriverInfoSource {
public:
    virtual ~PlcDriverInfoSource() = default;
    // Five texts of the next plug-in: 0 while more follow, -1 for the last one, -2 when
    // there is none.
    virtual int GetNextInfoLine(QStringList* texts) = 0;
    // Starts the walk again.
    virtual void ResetInfoLines() = 0;
};

// Null without plug-ins.
PlcDriverInfoSource* plcDriverInfoSource();
void setPlcDriverInfoSource(PlcDriverInfoSource* source);
