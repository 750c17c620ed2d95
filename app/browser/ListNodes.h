#pragma once
// What the object list shows for each tree node type: the table, the column layout
// number, the caption list, the view type told to the main window and which of the
// commands new (0x08), delete (0x10) and properties (0x20) the node allows.
#include "PortTypes.h"

#include <QtGlobal>

class TableDefinition;

enum class ListNodeKind {
    Nothing,    // an empty list (groups, the target system, unknown types)
    Objects,    // rows of a table
    Passwords,  // the users of the project's password file
};

struct ListNodeSpec {
    ListNodeKind kind = ListNodeKind::Nothing;
    const TableDefinition* table = nullptr;
    int code = 0;              // table code letter (146 for stations)
    int layout = 0;            // layout number: VLISTSTRUCT [CommonID] and the built-in entry
    unsigned captionList = 0;  // text id of the comma-terminated column captions
    short viewType = 1;
    quint16 commandMask = 0;
    int displayDialogKind = 0;
    bool stationList = false;  // the stations of one port, filtered by their driver
    // The column the list starts sorted by: 1 where column 0 is a marker column.
    int firstSortColumn = 0;
};

ListNodeSpec ListNodeFor(int nodeType);
