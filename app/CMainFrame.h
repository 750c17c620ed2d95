#pragma once
// The MDI main window of the program: the output window docked at the bottom and the
// status bar, through which long operations and messages reach the user.
#include <QMainWindow>

#include "OutText.h"

class CDockWin;
class QLabel;

class CMainFrame : public QMainWindow, public OutputHost {
    Q_OBJECT
public:
    // Status-bar panes: 0 the prompt and long operations, 1 and 2 positions and sizes
    // of the drawing tools, 3 the panel model of the active project, 4 the lock keys.
    static constexpr int PaneCount = 5;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CDockWin* dockWin() const { return m_wndDockWin; }
    // Shows or hides the output window.
    void ShowBarIfCreated(bool show);
    // Pane 0 is the message area; panes 1 to 4 are fixed labels.
    void SetPaneText(int pane, const QString& text);
    QString paneText(int pane) const;

    // OutputHost
    int addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd,
                   bool toFront) override;
    int clearEdit(int tab) override;
    void showOutputWindow() override;
    void pumpMessages() override;
    QString activeProjectFolder() const override;
    bool activeDocumentGenerating() const override;

private:
    void createStatusBar();
    void createOutputWindow();

    CDockWin* m_wndDockWin = nullptr;
    QLabel* m_panes[PaneCount] = {};
};
