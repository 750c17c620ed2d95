#pragma once
// What an element list of object references holds and does, without a window: the
// VMIBLIST rows of one parent in [Index] order, their record ids, the use counts they
// move, renumbering, compaction, removal and what a drop puts in. CMibListCtrl shows it.
//
//     MibListRows rows;
//     rows.Init(doc);
//     rows.Fill(recipeId);  rows.Renumber();
//     rows.AppendObject('A', id, rows.GetElementSize('A', id));
//     rows.Store(recipeId);                  // one transaction, use counts included
//
// Modes: 0 [Index] is a byte offset growing by each row's size ([State]), 1 [Index] is
// the position, 2 rows are named through a partner (another project's objects).
#include "CUpdateUseCount.h"
#include "TypedStructArrays.h"

#include <QList>
#include <QString>
#include <QVector>

#include <functional>

class CVisuDoc;

namespace MibListFlag {
inline constexpr quint32 Accepts = 0x001;
inline constexpr quint32 NoQuestion = 0x002;
inline constexpr quint32 InsertDrops = 0x004;
inline constexpr quint32 KeepRows = 0x008;
inline constexpr quint32 KeepIndexed = 0x020;
inline constexpr quint32 NoDragIndexed = 0x040;
inline constexpr quint32 KeepUnindexed = 0x080;
inline constexpr quint32 NoProperties = 0x100;
}  // namespace MibListFlag

class MibListRows {
public:
    // Names a row of another project (mode 2): type letter and id.
    using PartnerNames = std::function<QString(int type, qint32 id)>;

    MibListRows();
    MibListRows(const MibListRows&) = delete;
    MibListRows& operator=(const MibListRows&) = delete;

    void Init(CVisuDoc* doc);
    CVisuDoc* document() const { return m_doc; }

    quint32 flags() const { return m_flags; }
    void setFlags(quint32 flags) { m_flags = flags; }
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    // Off: the rows move no use counter (the group paste dialog's lists).
    void setUseCounting(bool on) { m_counting = on; }
    void SetPartner(PartnerNames names, bool partnerFlag);
    bool hasPartner() const { return bool(m_partner); }
    // The owner's own array, edited in place; null goes back to the list's own.
    void setRowArray(CMibListArray* rows);

    // -1 when a read failed (the rows read so far stay), else 0.
    int Fill(long parentId);
    // Rows written in one transaction with their use counts: the row count, or -1 with
    // the rows, ids and counters as they were before.
    int Store(long parentId = -1);
    // The renumbering of a reload: offsets by sizes (mode 0) or positions.
    void Renumber();

    int GetCount() const { return m_rows->GetSize(); }
    svMibList* GetRow(int n);
    const svMibList* GetRow(int n) const;
    long parentId() const { return m_parent; }
    const QVector<qint32>& recordIds() const { return m_recordIds; }
    CUpdateUseCount& useCounts() { return m_uses; }

    void AppendObject(int type, qint32 id, int size);
    // Before row at (appended when at is not a row); the rows after it move on by size.
    void InsertObject(int at, int type, qint32 id, int size);
    // False when n is not a row.
    bool ReplaceRow(int n, int type, qint32 id, int index, int state);
    int GetElementSize(int type, qint32 id) const;
    // False in mode 2 (nothing changes there).
    bool Compact();
    // The rows removed; protected rows stay unless the list is the drag source.
    int RemoveRows(QList<int> rows, bool dragging);
    // Mode 0 delete: the rows become empty slots that keep offset and size.
    void EmptyRows(const QList<int>& rows);

    // A drop of elements: from this list (or with InsertDrops) inserted at the position,
    // else appended. ownRows are this list's dragged rows when it is the source. False
    // when nothing was done (flags 0, no element, or the question was declined).
    bool Drop(const CElementListArray& elements, bool fromThisList, const QList<int>& ownRows, int insertAt,
              const std::function<bool()>& askQuestion);
    // The payload of the given rows (NoDragIndexed rows left out, listed in *skipped).
    void MakePayload(const QList<int>& rows, CElementListArray* out, QList<int>* skipped) const;

    // What a store changes, put back when the owner's own transaction around it failed.
    struct Snapshot {
        QVector<qint32> recordIds;
        long parent = 0;
        CVUseCountArray uses;
        CMibListArray rows;
    };
    void SaveState(Snapshot* out) const;
    void RestoreState(const Snapshot& saved);

    bool questionAsked() const { return m_asked; }
    void setQuestionAsked(bool asked) { m_asked = asked; }
    int nextIndex() const { return m_nextIndex; }
    int lastSize() const { return m_lastSize; }

    // The cell of column kind k (0 name, 1 type, 2 index, 3 state, -2 "I", -1 previous).
    QString CellText(int row, int kind, const QString& previous) const;

    // Which positions of menu 435 a right click offers: -1 no menu, else a bit mask.
    static int ContextMask(const svMibList* rowUnder, quint32 flags, int mode);

private:
    int addUse(int type, qint32 id);
    int removeUse(int type, qint32 id);

    CVisuDoc* m_doc = nullptr;
    quint32 m_flags = MibListFlag::Accepts;
    int m_mode = 0;
    bool m_counting = true;
    bool m_asked = false;
    bool m_partnerFlag = false;
    long m_parent = 0;
    int m_nextIndex = -1;
    int m_lastSize = 1;
    PartnerNames m_partner;
    QVector<qint32> m_recordIds;
    CMibListArray m_ownRows;
    CMibListArray* m_rows = &m_ownRows;
    CUpdateUseCount m_uses;
};
