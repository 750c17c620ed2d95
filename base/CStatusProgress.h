#pragma once
// A text and a progress bar in the first pane of the main window's status bar while a
// long operation runs on the user-interface thread. While one lives, keyboard and mouse
// input and requests to close a window are refused (not delivered later either); a
// modal box that the operation itself opens still takes input.
#include "ProgressSink.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

class CStatusProgress final : public QObject, public ProgressSink {
    Q_OBJECT
public:
    // A null text takes the numbered text textId. steps is the upper end of the range.
    CStatusProgress(unsigned textId, int steps, const QString& text = QString());
    ~CStatusProgress() override;

    // Advances the bar by one and lets waiting window events run.
    void StepIt() override;

    QProgressBar* progressBar() const { return m_bar; }
    const QString& text() const { return m_text; }

    // Width of the bar beside a text: half the room up to pane 1; when that is below
    // 100, twice that plus 5; when still below 100, nine tenths of the room up to the
    // right edge of the status bar.
    static int barWidth(int pane1Left, int textWidth, int statusBarRight);

    // True while a long operation shows its progress; commands are refused meanwhile.
    static bool IsRunning();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToNewModal(QObject* watched) const;

    QPointer<QStatusBar> m_statusBar;
    QPointer<QWidget> m_panel;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QString m_text;
    QString m_savedMessage;
    QPointer<QWidget> m_modalAtStart;
    CStatusProgress* m_previous = nullptr;
    bool m_previousPanelWasVisible = false;
};
