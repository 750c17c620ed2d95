#pragma once
// After a copy, paste, duplicate, delete or import: every use count of the project becomes
// what the consistency update counts, without a word. Counting uses piece by piece along a
// copy gave counts the later delete took below the real uses (the delete refusal then
// let a variable still in use go).
//
// A paste or delete of variables, curves, collections, lists, bar graphs and pointer
// instruments counts only what it touched: the uses the pasted or deleted objects make are
// counted by the consistency update's own walks and moved onto the counts as they stood,
// which the update left right. Other kinds, whose uses hang on whether they are used
// themselves, and a count at its top, recount the whole project.
#include "CDelete.h"

#include <QHash>
#include <QtGlobal>

#include <memory>
#include <vector>

class CUpdateDatabase;
class CVisuDoc;
class UseDeltas;
struct PastedRow;

// The whole project. 0 done; -1 on a database error (the counts stay as they were).
int RecountUses(CVisuDoc* doc);

// After a paste or duplicate that wrote rows (in order, as CClipboardData gives them).
// 0 done; -1 on a database error.
int RecountPasted(CVisuDoc* doc, const std::vector<PastedRow>& rows);

// Around a delete of objects of one list node:
//     DeleteRecount recount(doc, node, ids);   // what each of them uses...
//     deleter.WatchReads(&recount);            // ...counted from the rows the delete reads
//     ... delete ...
//     recount.Finish(deleted);                 // the ones that went give it back
// Digital variables are counted beforehand: their delete moves the counts of the state
// texts they share, which must be taken as they stood. So are bar graphs and pointer
// instruments, whose rows the delete tells no watcher of.
class DeleteRecount final : public DeleteReadWatcher {
public:
    DeleteRecount(CVisuDoc* doc, int node, const std::vector<qint32>& ids);
    ~DeleteRecount() override;
    DeleteRecount(const DeleteRecount&) = delete;
    DeleteRecount& operator=(const DeleteRecount&) = delete;

    void ObjectRead(long id, const svAMIB& row) override;
    void ObjectRead(long id, const svDMIB& row) override;
    void ObjectRead(long id, const svSMIB& row) override;
    void ObjectRead(long id, const svCURVE& row) override;
    void ObjectRead(long id, const svCOLLECTION& row) override;

    // 0 done; -1 on a database error.
    int Finish(const std::vector<qint32>& deleted);

private:
    // Notes what object at place uses (rc as CountUsesOf answers) and the counts of it.
    void noteUses(std::size_t place, int rc, const UseDeltas& uses);
    template <class Row>
    void countRead(int code, long id, const Row& row);
    // The place of an object in m_ids; npos when it is none of them.
    std::size_t placeOf(qint32 id) const;
    bool waiting(qint32 id) const;

    CVisuDoc* m_doc;
    bool m_whole = false;
    int m_code = 0;
    // The objects counted, sorted, and per place: counted yet, and the (table code, id)
    // keys it uses and how often. Flat, as a delete of many objects looks each up once or
    // twice per object.
    std::vector<qint32> m_ids;
    std::vector<char> m_counted;
    std::vector<std::vector<std::pair<quint64, qint64>>> m_uses;
    std::unique_ptr<CUpdateDatabase> m_update;
    // The counts of everything used, as they stood before the delete.
    QHash<quint64, int> m_before;
};
