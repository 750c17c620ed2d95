#pragma once
// What the dynamic-field sheet tells the bar-graph and trend sheets it opens: while the
// document's field-preview flag is set their previews draw in the colours of the last bar
// field (foreground, background) and the last trend field (background). Kept per document,
// with the document's preview background, which a trend preview takes under the override.
class CVisuDoc;

struct FieldPreview {
    int barForeground = 2;
    int barBackground = 10;
    int trendBackground = 14;
    int previewBackground = 14;
};

FieldPreview& fieldPreview(const CVisuDoc* document);
