#pragma once
// The size of a page editor of a text panel: the panel's page at the zoom factor with a
// margin, so that the whole display fits without scrolling.
#include <QSize>

// page: width and height of the device's page rectangle; zoom: the editors' zoom factor.
QSize TextPanelEditorSize(QSize page, int zoom);
// True when the editor would not fit on a screen of that size and opens maximised.
bool TextPanelEditorMaximized(QSize editor, QSize screen);
