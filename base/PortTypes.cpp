#include "PortTypes.h"

int g_GetPortType(int nodeType)
{
    if (nodeType >= 30 && nodeType <= 37)
        return nodeType - 29;
    if (nodeType >= 40 && nodeType <= 43)
        return 500 + nodeType - 40;
    if (nodeType >= 45 && nodeType <= 48)
        return 600 + nodeType - 45;
    switch (nodeType) {
    case 38: return 100;
    case 39: return 101;
    case 44: return 200;
    default: return 0;
    }
}
