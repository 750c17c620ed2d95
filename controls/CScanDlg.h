#pragma once
// The busy window: a text and a progress bar that runs round while a long step works.
// Modeless, centred on the main window; the caller deletes it when its work ends.
#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class CScanDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 458;

    // An empty text shows "Scanning ...".
    explicit CScanDlg(QWidget* parent = nullptr, const QString& text = QString());
    // Shows the window centred on the main window and starts the bar; false when it
    // cannot be shown.
    bool Create(QWidget* parent);
    // One step of the bar (the 25 ms timer calls it).
    void tick();

    int position() const;
    QString shownText() const;

private:
    QString m_text;
    QLabel* m_label = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_timer = nullptr;
    int m_nTicks = -1;
};

// Shows a modeless dialog with its centre on the centre of the main window.
bool CreateCenteredDialog(QDialog* dialog, QWidget* mainWindow);
