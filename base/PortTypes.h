#pragma once
// The port type a station node or station table stands for: 30 to 37 give 1 to 8, 38
// gives 100, 39 101, 40 to 43 500 to 503, 44 200, 45 to 48 600 to 603; any other value 0.
int g_GetPortType(int nodeType);
