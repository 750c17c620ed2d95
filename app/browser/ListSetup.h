#pragma once
// Everything an object list needs to fill itself for a tree node: table, layout with its
// captions, filters and the project values the cells show.
#include "ListLayoutStore.h"
#include "ObjectListModel.h"

#include <QString>

namespace dao {
class Database;
}

// What the list is told of its project.
struct ListContext {
    dao::Database* db = nullptr;
    bool hasDevice = false;
    int deviceFamily = 0;
    qint32 startPageId = 0;
    qint32 errorPageId = 0;
    int languageNumber = 1;  // 1 to 32
    QString projectFolder;
    bool serviceFlag = false;
};

// The driver's [StationID] that the stations of a port node hang under: the VPORT row
// of the node's port type, its driver, that driver's [StationID]; 2147483647 (no row
// matches) when there is no such port or driver.
qint32 StationParentForNode(dao::Database* db, int nodeType);

// The setup of a node's list; the layout record actually used goes to *layout (its
// [FieldName] replaced by the node's captions). False for nodes that list no table.
bool BuildListSetup(int nodeType, const ListContext& context, ListLayoutStore& layouts, ObjectListSetup* setup,
                    svListStruct* layout);
