#pragma once
// A line list whose rows carry a tick: a click within 16 pixels of the left edge (without
// Ctrl) toggles the first selected row, Space toggles the selected rows, "+" ticks and "-"
// clears them, Ctrl+A selects every row. The import and export selection pages and the
// update's package list use it.
#include "CLineCtrl.h"

#include <vector>

class CCheckLineCtrl : public CLineCtrl {
    Q_OBJECT
public:
    explicit CCheckLineCtrl(QWidget* parent = nullptr);

    // The column titles; a narrow tick column goes in front of them.
    void SetColumns(const QStringList& titles);
    // Adds a row from tab-separated fields.
    QTreeWidgetItem* AddLine(const QString& fields, bool ticked);
    // Field of a row (0 is the first title's column).
    QString Field(int row, int field) const;
    bool IsTicked(int row) const;
    void SetTicked(int row, bool ticked);
    void SetAll(bool ticked);
    std::vector<char> TickStates() const;

signals:
    void ticksChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setItemTicked(QTreeWidgetItem* item, bool ticked);
};
