#pragma once
// Binds the PLC driver plug-in registry into the program: the documents' driver lists, the
// PLC answers, the plug-in rows of the program information, the main window's scan
// message and the functions the plug-ins call by name.
void installPlcDriverHooks();
