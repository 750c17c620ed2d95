#pragma once
// Registers the bar graph/pointer instrument, curve and window sheets with the document.
void installInstrumentSheets();
