#pragma once
// Context help and the rename dialog's number mode reach the rest of the program: the
// help of error boxes, the Help Index command, the start-number editor and the device
// library name that help reads of the active project.
void installContextHelpHooks();
