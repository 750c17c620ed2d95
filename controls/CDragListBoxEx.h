#pragma once
// A list whose entries are put in order by dragging (the function list of the function
// page). The list itself moves nothing: it tells its owner which row moved where and the
// owner orders its rows and fills the list again.
#include <QListWidget>

#include <functional>

class CDragListBoxEx : public QListWidget {
    Q_OBJECT
public:
    explicit CDragListBoxEx(QWidget* parent = nullptr);

    // Asked before a drag starts and before a drop is taken; a refusal ends both.
    std::function<bool()> canDrag;

    // A drop of the row source at point (list coordinates): the target is the row under
    // the point, -1 below the last row, the source itself outside the list.
    void Dropped(int source, const QPoint& point);
    int GetSourceIndex() const { return m_source; }
    int GetTargetIndex() const { return m_target; }

signals:
    // After every accepted drop; the indexes are those of the getters.
    void dropped();

protected:
    void startDrag(Qt::DropActions actions) override;
    void dropEvent(QDropEvent* event) override;

private:
    int m_source = -1;
    int m_target = -1;
};
