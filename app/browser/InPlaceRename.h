#pragma once
// Renaming an object in the object list: which node types can be renamed in place, the
// checks a new name must pass, and storing it in the object's record (a station also
// renames its symbol files).
#include <QString>

class TableDefinition;
namespace dao {
class Database;
}

// The table whose objects a node type renames in place; null when it cannot.
const TableDefinition* InPlaceRenameTable(int nodeType);
// The can-rename test of the context menu and the slow click.
inline bool PrepareInPlaceRename(int nodeType) { return InPlaceRenameTable(nodeType) != nullptr; }
// The column that shows the name: 1 where column 0 is a marker column.
int InPlaceNameColumn(int nodeType);

inline constexpr int kObjectNameLength = 31;

struct RenameRequest {
    dao::Database* db = nullptr;
    int nodeType = 0;
    qint32 key = 0;  // the listed row's key ([ParentID] for stations)
    qint32 id = 0;   // the row's [ID] (stations)
    QString oldName;
    QString newName;
    QString projectFolder;
};

enum class RenameOutcome {
    Unchanged,  // equal to the old name but for letter case: nothing stored
    Stored,
    Refused,    // the name breaks a rule; the user was told, the editor stays open
    Failed,     // the record could not be read or written: the old name stays
};

// The naming rules: not empty, no number-like start, none of , ; ' or control characters,
// no other object of the table with the name (any letter case). Tells the user why not.
bool CheckObjectName(const RenameRequest& request, const QString& name);
RenameOutcome ApplyInPlaceRename(const RenameRequest& request);
