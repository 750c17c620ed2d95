#pragma once
// Pages drawn off screen for the report and the page preview (editorServices().renderPage).
#include <QImage>

class CVisuDoc;
class EditorDocument;

// The page at page size, its base page underneath; null without a device or page size.
QImage RenderPageImage(CVisuDoc* document, qint32 pageId);
QImage RenderEditorPageImage(EditorDocument* editor, qint32 pageId);
// A print record drawn off screen at (width + 1) x (height + 1) pixels; null without a document.
QImage RenderPrintRecordImage(CVisuDoc* document, qint32 printRecordId);
void installPageRenderer();
