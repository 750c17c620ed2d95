#pragma once
// The drop target every element list carries: which effect a drag over the list shows,
// and reading a drop of the list's format into it. Plain text (a picture's file name)
// lands in the list's dropped text; any other format is an element payload, which comes
// from whatever program made the drag and is refused whole when it does not add up.
#include <QString>
#include <Qt>

class CElementListCtrl;
class QMimeData;

class CElementDropTarget {
public:
    // The list's format for plain text drops.
    static QString TextFormat();

    void Bind(CElementListCtrl* owner);
    const QString& format() const { return m_format; }
    // 0 none, 1 copy, 2 move, 4 link; any other value: copy with Ctrl held, else move.
    void setDropEffect(int effect) { m_effect = effect; }
    int dropEffect() const { return m_effect; }

    Qt::DropAction OnDragOver(Qt::KeyboardModifiers modifiers) const;
    // False when the data lack the format, the payload is malformed or the list left the
    // drop; the list is as it was then.
    bool OnDrop(const QMimeData* data);

private:
    CElementListCtrl* m_owner = nullptr;
    QString m_format;
    int m_effect = 3;
};
