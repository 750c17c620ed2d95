#pragma once
// The start page's functions and the details page's soft key function, chosen and filled in
// on the function page and stored by its store, as the page sheet and the softkey sheet
// store them.
#include <QtGlobal>

class CVisuDoc;
struct DemoProjectIds;

// The owner key of the stored functions (the page's [FktID]); 0 on failure.
qint32 addStartPageFunctions(CVisuDoc& doc, const DemoProjectIds& ids);

// The soft key's function "previous page" (PrevPage.fct), as the softkey sheet's function
// page stores it; its owner key (the soft key's [FktID]), 0 on failure.
qint32 addPreviousPageFunction(CVisuDoc& doc);
