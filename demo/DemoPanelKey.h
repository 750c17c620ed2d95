#pragma once
// The panel key that opens the details page: the panel's first key (F1 on the QP-51),
// stored as the Panel keys window and its key-assignment sheet store it.
#include <QtGlobal>

class CVisuDoc;

bool addDetailsPanelKey(CVisuDoc& doc, qint32 detailsPage);
