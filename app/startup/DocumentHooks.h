#pragma once
// Connects the project document to the application and its main window: opening a
// project file makes a document with its browser window, the active document answers
// for the current device and is marked modified by every record write.
#include <QList>

class CVisuDoc;

void installDocumentHooks();
// The open project documents, in the order they were opened.
QList<CVisuDoc*> openDocuments();
// Closes one document with all its windows (nothing is asked or saved).
void closeDocument(CVisuDoc* document);
// Closes every document; the program calls it before it ends.
void releaseDocuments();
