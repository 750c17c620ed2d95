#pragma once
// The in-place name editor of the object list: one edit field laid over the name cell
// of a row, as wide as its text. Enter stores the name (a refused name keeps the editor
// open), Escape or a click elsewhere puts the old name back.
#include <QLineEdit>
#include <QPointer>

class CBaseListView;

class CDlgInPlaceName : public QLineEdit {
    Q_OBJECT
public:
    // Opens over the row's name cell; the cell stays empty while the editor covers it.
    CDlgInPlaceName(CBaseListView* list, int row);

    const QString& oldName() const { return m_oldName; }
    int row() const { return m_row; }
    // Checks and stores the edited name; false when it was refused and the editor stays.
    bool ApplyRename();
    // 1 stored, 2 cancelled: the cell shows the edited or the old name, the editor goes.
    void Close(int result);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void fitToText();

    QPointer<CBaseListView> m_list;
    int m_row;
    int m_column;
    qint32 m_key = 0;
    qint32 m_id = 0;
    QString m_oldName;
    bool m_closeOnFocusLoss = true;
    bool m_closed = false;
};
