#include "RecountUses.h"

#include "CUpdateDatabase.h"

int RecountUses(CVisuDoc* doc)
{
    if (!doc)
        return -1;
    CUpdateDatabase update;
    update.SetReportSwitch(0);  // silent: the user asked for a copy, not a report
    return update.Run(doc) < 0 ? -1 : 0;
}
