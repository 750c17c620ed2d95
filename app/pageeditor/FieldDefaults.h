#pragma once
// The page editor's current field colours of a project (palette indices, at first 2, 10
// and 14) and its bar-or-pointer flag (0 bar graph, 1 pointer instrument): the defaults
// the property sheets of new fields start from. Kept per document.
class CVisuDoc;

struct FieldDefaults {
    int color[3] = {2, 10, 14};
    int barOrPointer = 0;
};

FieldDefaults& fieldDefaults(const CVisuDoc* document);
