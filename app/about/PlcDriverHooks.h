#pragma once
// Binds the PLC driver plug-in registry into the program: the documents' driver lists, the
// PLC answers, the plug-in rows of the program information, the main window's scan
// message and the functions the plug-ins call by name.
#include <QtGlobal>

void installPlcDriverHooks();

class QString;

// The plug-in serving a protocol type, for the conversion of an older product's project:
// its binding, the page index of the type and that page's protocol name. False when no
// enabled plug-in serves the type.
bool DescribePlcProtocol(qint32 protocolType, void** binding, qint32* pageIndex, QString* protocolName);
