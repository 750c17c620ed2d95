#pragma once
// The line list of property and settings pages: a report list whose rows are selected
// across all columns and the client width, with texts fitted into every column (also
// narrow ones).
#include <QTreeWidget>

class CLineCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CLineCtrl(QWidget* parent = nullptr);

    // Full-row drawing is on while an owner is set.
    bool SetOwner(QObject* owner);
    QObject* GetOwner() const { return m_owner; }

private:
    QObject* m_owner = nullptr;
};
