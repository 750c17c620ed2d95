#pragma once
// The report list under the object list: rows selected across all columns and, through
// the stretched last column, across the client width; texts fitted into their columns;
// rows of one fixed height, and no column sized to its contents by itself (that would
// read every row of a long list); a double-click on a column's edge fits it to its
// longest text, asked for by the user.
#include <QTableView>

class CListViewEx : public QTableView {
    Q_OBJECT
public:
    explicit CListViewEx(QWidget* parent = nullptr);

    // Whole rows (default) or single cells are selected.
    bool SetFullRowSel(bool on);
    bool GetFullRowSel() const { return m_fullRow; }
    // Widens or narrows a column to its caption and the longest text of its rows.
    void FitColumnToLongestText(int column);

private:
    bool m_fullRow = true;
};

// Columns of 12 pixels or less stay empty in the object list.
inline constexpr int kListViewEmptyColumnWidth = 12;
