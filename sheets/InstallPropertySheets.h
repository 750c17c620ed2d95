#pragma once
// Fills the document's PropertyEntries with the sheets built so far and puts the
// exported entries into the host function table. Called once at program start.
void installPropertySheets();
