#pragma once
// Deleting one object of a project: every row it owns goes with it, every object it only
// refers to loses one use, and an object still in use is refused.
//
//     CDelete deleter;
//     deleter.Begin(doc, true, false, interactive);   // check use, soft delete
//     int rc = deleter.DeleteByTable('A', id, true);  // asks once, then silently
//     ...                                             // more deletions
//     // the releases reach the use counters when deleter goes
//
// Results: 1 deleted; 0 refused or cancelled; -1 not found, unknown kind or a failed
// removal. Each object is deleted in one savepoint with its releases: a removal that
// fails takes everything of that object back and writes a red line.
#include "ObjectDeleteDocument.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class CDaoUserRecordset;
class CMibListArray;
struct svAMIB;
struct svCOLLECTION;
struct svCURVE;
struct svDMIB;
struct svSMIB;

// Told the row of each variable, curve and collection the delete reads, before anything of
// it goes (also of one then refused), so that a caller needs not read it again.
class DeleteReadWatcher {
public:
    virtual ~DeleteReadWatcher() = default;
    virtual void ObjectRead(long id, const svAMIB& row) = 0;
    virtual void ObjectRead(long id, const svDMIB& row) = 0;
    virtual void ObjectRead(long id, const svSMIB& row) = 0;
    virtual void ObjectRead(long id, const svCURVE& row) = 0;
    virtual void ObjectRead(long id, const svCOLLECTION& row) = 0;
};

class CDelete {
public:
    // Unbound.
    CDelete() = default;
    // Bound as Begin(doc, true, false, true).
    explicit CDelete(ObjectDeleteDocument* doc);
    // Writes the releases of every deletion when bound.
    ~CDelete();
    CDelete(const CDelete&) = delete;
    CDelete& operator=(const CDelete&) = delete;

    void Begin(ObjectDeleteDocument* doc, bool checkUse, bool hardDelete, bool interactive);

    // By object type code (2 error message ... 57 group).
    int DeleteByType(int type, long id, bool ask);
    // By table code ('A', 'P', ..., 132 multiplex, 146 station).
    int DeleteByTable(int code, long id, bool ask);

    // Null: nobody is told (the default).
    void WatchReads(DeleteReadWatcher* watcher) { m_watcher = watcher; }

    // Forgets the releases noted so far: the deletions they belong to were rolled back.
    void DropReleases();

    // Keeps the first row of the recipe variable list and removes the n - 1 after it;
    // a list of two rows or fewer stays as it is. 0.
    int TrimRecordset(int n);

    bool IsBound() const { return m_doc != nullptr; }
    bool IsInteractive() const { return m_interactive; }
    bool IsQuiet() const { return m_quiet; }
    unsigned ConfirmText() const { return m_confirmText; }

private:
    // Internal result of a removal that failed in the database.
    static constexpr int kFailed = -100;

    int dispatchTable(int code, long id);
    // Runs one kind routine in its own savepoint; the releases of a deleted object join
    // the buffer, those of a refused or failed one are dropped.
    int guarded(int code, long id);
    int runKind(int code, long id);

    // Use check and question; true when the deletion may go on.
    bool CanDelete(int useCount, const QString& name);
    // A page or print record (code 'P' or 'Z') open in an editor is not deleted: a box,
    // or within a group deletion a line naming it.
    bool IsOpenInView(int code, long id);
    void failureLine(int code, long id);
    void release(int type, long id);
    CDaoUserRecordset* set(int code) const;
    // Rows of a table under an owner key, removed as the deleter removes: 0 done or none,
    // kFailed when the database refused.
    int removeRows(int code, long owner);
    void finish(int code, long id);

    // Kind routines (CDeleteKinds.cpp).
    int DeletePage(long id);
    int DeleteMessage(int code, long id);
    int DeleteDigitalVariable(long id);
    int DeleteAnalogVariable(long id);
    int DeleteStringVariable(long id);
    int DeleteTextList(long id);
    int DeleteGraphicList(long id);
    int DeleteScaled(int code, long id);
    int DeleteTrend(long id);
    int DeleteCurve(long id);
    int DeleteKeyAssignment(long id);
    int DeletePrintRecord(long id);
    int DeleteRecipe(long id);
    // The recipe's own four pages (its row of the recipe pages record) and that row.
    int DeleteRecipePages(long id);
    int DeleteCollection(long id);
    int DeleteStation(long id);
    int DeleteLanguage(long id);
    int DeleteGroup(long id);
    // The rest of a group deletion: members that stayed lose the group, its row goes.
    int RemoveGroupRows(long id);

    // Shared removals (CDeleteRemovals.cpp): 0 done or nothing there, kFailed.
    int DeleteFunctions(long id);
    int DeleteMibList(long id);
    int DeleteMultiplex(long id);
    int DeleteScaling(long id, int index);
    int DeleteSoftKeys(long id);
    int DeleteTrendCurves(long id);
    int DeletePageTexts(long id);
    // With conditionGroups, the condition groups the items name ([DarkID], [ConditionID])
    // are added to it.
    int DeleteDynamicFields(long groupId, long singleId, std::vector<long>* conditionGroups = nullptr);
    int DeleteDynamicFieldParts(long functionId, long fieldId, long multiplexId);
    int DeleteField(long id, bool variableCounted);
    // Releases the operand uses of the condition groups, once for each time a group is
    // listed (each [DarkID] or [ConditionID] naming it is a use of its operands).
    int ReleaseConditionGroups(const std::vector<long>& groups);

    ObjectDeleteDocument* m_doc = nullptr;
    bool m_checkUse = true;
    bool m_askOnce = false;
    bool m_interactive = true;
    bool m_quiet = true;
    bool m_hardDelete = false;
    bool m_inGroup = false;
    unsigned m_confirmText = 51535;
    std::unique_ptr<ObjectUseCounts> m_uses;
    // Releases of the object being deleted, handed to m_uses once it is gone.
    std::vector<std::pair<qint16, long>> m_staged;
    int m_depth = 0;
    QString m_currentName;
    DeleteReadWatcher* m_watcher = nullptr;
};

// Finds the members of a group (rows whose [Group1] is the group's name): with members,
// the group itself (index 1) and one entry per member; with newGroup, each member's
// [Group1] becomes that text. statusTextId 0 shows no progress. 0 done, 1 no such group,
// negative a search error.
int CollectGroupMembers(ObjectDeleteDocument* doc, long groupId, unsigned statusTextId, const QString* newGroup,
                        CMibListArray* members);
