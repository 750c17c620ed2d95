#pragma once
// Connects the project document to the application and its main window: opening a
// project file makes a document with its browser window, the active document answers
// for the current device and is marked modified by every record write.
#include "OpenDocuments.h"

class CVisuDoc;

void installDocumentHooks();
// Closes one document with all its windows (nothing is asked or saved).
void closeDocument(CVisuDoc* document);
// Closes every document; the program calls it before it ends.
void releaseDocuments();
