#pragma once
// Puts the dynamic-field and touch-field sheets into the page editor's field-sheet registry.
void installFieldSheets();
