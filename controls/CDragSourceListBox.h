#pragma once
// The picture files of a folder, row 0 the new-picture entry; a file row can be dragged,
// as its full path in text/plain, onto a picture list. On a panel of 16 colours or fewer,
// deeper pictures are left out with a warning each in the output window.
#include <QListWidget>

#include <functional>

class QMimeData;

class CDragSourceListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CDragSourceListBox(QWidget* parent = nullptr);

    // Lists the files of folder matching pattern ("*.*": all) and selects the row showing
    // select. deviceColours is the target panel's colour count (0: none). Returns the
    // files listed + 1.
    int Fill(const QString& folder, const QString& pattern, const QString& select, int deviceColours);
    const QString& folder() const { return m_strFolder; }

    // Starts the drag of the data; the program's runs QDrag, tests record it.
    std::function<void(QMimeData*)> startDrag;

signals:
    // A press or a selection change, as the dialog's WM_USER+7.
    void notify();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_strFolder;
};
