#pragma once
// The variable page of a recipe without its window: the recipe's VMIBLIST rows (shared
// with the recipe page's list), the type letter whose objects the source list offers,
// the ids it leaves out (those in the recipe, the system date and time strings, the
// digital variables of dynamic menus), adding at the end, removing into gap rows that
// keep offset and width, and the lock that stops both.
#include "MibListRows.h"

#include <QList>
#include <QSet>

class CVisuDoc;

class MibListPageModel {
public:
    enum State { Constructed = -2, Initialised = -1, Loaded = 0 };
    static constexpr int TemplateId = 441;
    static constexpr int IdType = 1743, IdSource = 1750, IdList = 1722, IdAdd = 1740, IdRemove = 1741,
                         IdEdit = 1744;
    static constexpr unsigned TextSourceHeader = 51447, TextListHeader = 41850;
    static constexpr qint16 DynamicMenuFunction = 0x2101;

    explicit MibListPageModel(MibListRows& rows) : m_rows(rows) {}

    int Init(CVisuDoc* doc);
    int Read(qint32 listId);
    int Load(qint32 listId);
    // recipeId -1: the list id. 0, or -1 when the rows could not be written.
    int Store(qint32 recipeId);
    int DeleteList(qint32 listId);

    // False when the letter is the current one.
    bool SetType(char letter);
    // The objects of the current letter the source list leaves out.
    QSet<qint32> ExcludedIds() const;
    // Width in bytes: A 4, D 1, S its [Length], other 0.
    int ElementWidth(char letter, qint32 id) const;
    // The variables of the current letter, before row at in the given order (at -1 or
    // past the end appends); false while locked.
    bool AddVariables(const QList<qint32>& ids, int at = -1);
    // Gap rows in place of the rows; the ids of the current letter that return to the
    // source list. Nothing while locked.
    QList<qint32> RemoveRows(const QList<int>& rows);

    MibListRows& rows() { return m_rows; }
    int state() const { return m_state; }
    qint32 listId() const { return m_listId; }
    // A rolled-back store puts the list id back.
    void setListId(qint32 id) { m_listId = id; }
    char type() const { return m_type; }
    CVisuDoc* document() const { return m_doc; }

    bool locked = false;
    bool changed = false;

private:
    QSet<qint32> hiddenIds(char letter) const;

    MibListRows& m_rows;
    CVisuDoc* m_doc = nullptr;
    qint32 m_listId = 0;
    int m_state = Constructed;
    char m_type = 'A';
};
