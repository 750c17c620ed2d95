// A stand-in for another PLC plug-in of the program folder: it serves one protocol type and
// reports its version; FOREIGN_VERSION and FOREIGN_TYPE are set per build. Being asked for
// its protocols leaves a mark in the environment, so a test sees whether it was asked.
#include <QString>

#include <cstdlib>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT const char* ModuleVersion() { return FOREIGN_VERSION; }

EXPORT int GetProtocolName(int index, QString* name)
{
    setenv("TABULA_FOREIGN_ASKED_" FOREIGN_MARK, "1", 1);
    if (index != 0)
        return -1;
    *name = QStringLiteral("Foreign");
    return FOREIGN_TYPE;
}
