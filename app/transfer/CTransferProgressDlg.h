#pragma once
// What the download and upload progress windows share: a modeless window that stays on top
// and in the task bar, fed by its transfer's queued signals; Cancel asks the worker to end;
// at the end it beeps (success) and flashes until the engineer has noticed it. The window
// status bits go to every cycle call: minimised, being moved, its window menu open, inactive.
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class TransferSession;

class CTransferProgressDlg : public QDialog {
    Q_OBJECT
public:
    enum Control { MainBar = 1514, StatusText = 1559, CancelButton = 2 };
    // A window-manager move leaves the bit set until the window has rested this long: X11
    // tells no start or end of a move.
    static constexpr int MoveSettleMs = 300;

    CTransferProgressDlg(QWidget* parent, TransferSession& session, int slotIndex);

    bool isDone() const { return m_done; }
    QString statusText() const;
    int mainPosition() const;
    QPushButton* cancelButton() const { return m_cancel; }
    // Runs once the engineer has noticed the end: at once unless the window is minimised,
    // being moved or has its window menu open, else when none of these holds any more.
    void whenNoticed(std::function<void()> then);
    // The status bits as the cycle entries get them.
    int windowStatus() const;
    // The window menu (right button, Alt+Space): restore, move, minimise, close.
    QMenu* windowMenu() const { return m_windowMenu; }
    void openWindowMenu(const QPoint& globalPos);
    // The menu's Move: the window follows the mouse until a click or Return (Escape puts
    // it back), as a system move loop does.
    void startMoveLoop();
    bool inMoveLoop() const { return m_moveLoop; }

protected:
    virtual void showProgress(int result, int total, const QString& statusText, int subPosition) = 0;
    virtual void showEnd(bool succeeded);
    void changeEvent(QEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateWindowFlags();
    // Bit 0 is the download window's only.
    bool m_reportsMinimized = true;

    TransferSession& m_session;
    int m_slotIndex;
    QProgressBar* m_mainBar = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_done = false;
    bool m_firstShow = true;
    std::function<void()> m_noticed;

private:
    void movedByUser();
    void runIfNoticed();
    void prepareWindowMenu();
    void endMoveLoop(bool keep);

    QMenu* m_windowMenu = nullptr;
    QAction* m_restoreEntry = nullptr;
    QAction* m_moveEntry = nullptr;
    QAction* m_minimizeEntry = nullptr;
    QTimer m_moveSettle;
    QPoint m_restingPos;
    bool m_moving = false;
    bool m_menuOpen = false;
    bool m_moveLoop = false;
    bool m_trackedBefore = false;
    QPoint m_moveOffset;
    QPoint m_moveStart;
};
