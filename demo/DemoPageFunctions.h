#pragma once
// The start page's functions, chosen and filled in on the function page and stored by its
// store, as the page sheet stores a page's functions.
#include <QtGlobal>

class CVisuDoc;
struct DemoProjectIds;

// The owner key of the stored functions (the page's [FktID]); 0 on failure.
qint32 addStartPageFunctions(CVisuDoc& doc, const DemoProjectIds& ids);
