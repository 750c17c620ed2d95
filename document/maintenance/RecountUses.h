#pragma once
// After a copy, paste, duplicate, delete or import: every use count of the project becomes
// what the consistency update counts, without a word. Counting uses piece by piece along a
// copy gave counts the later delete took below the real uses (the delete refusal then
// let a variable still in use go).
//
// A paste or delete of variables, curves, collections and lists counts only what it
// touched: the uses the pasted or deleted objects make are counted by the consistency
// update's own walks and moved onto the counts as they stood, which the update left
// right. Other kinds, whose uses hang on whether they are used themselves, and a count
// at its top, recount the whole project.
#include <QHash>
#include <QtGlobal>

#include <vector>

class CVisuDoc;
class UseDeltas;
struct PastedRow;

// The whole project. 0 done; -1 on a database error (the counts stay as they were).
int RecountUses(CVisuDoc* doc);

// After a paste or duplicate that wrote rows (in order, as CClipboardData gives them).
// 0 done; -1 on a database error.
int RecountPasted(CVisuDoc* doc, const std::vector<PastedRow>& rows);

// Around a delete of objects of one list node:
//     DeleteRecount recount(doc, node, ids);   // before: what each of them uses
//     ... delete ...
//     recount.Finish(deleted);                 // the ones that went give it back
class DeleteRecount {
public:
    DeleteRecount(CVisuDoc* doc, int node, const std::vector<qint32>& ids);
    ~DeleteRecount();
    DeleteRecount(const DeleteRecount&) = delete;
    DeleteRecount& operator=(const DeleteRecount&) = delete;

    // 0 done; -1 on a database error.
    int Finish(const std::vector<qint32>& deleted);

private:
    CVisuDoc* m_doc;
    bool m_whole = false;
    // Per object: the (table code, id) keys it uses and how often.
    QHash<qint32, std::vector<std::pair<quint64, qint64>>> m_uses;
    // The counts of everything used, as they stood before the delete.
    QHash<quint64, int> m_before;
};
