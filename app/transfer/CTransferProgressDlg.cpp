/*
 * Drives a modeless progress window from a TransferSession's signals and reports the window's own
 * state back to the session as status bits. Being minimised, being moved and having the menu open
 * also hold back the callback left with whenNoticed; the handler that ends such a state refreshes
 * the bits first and then calls runIfNoticed. Moves come from two sources: the window manager,
 * where a settle timer decides when a move is over, and the window's own move loop, which a click
 * or key ends. Cancelling only asks the session to stop.
 */
#include "CTransferProgressDlg.h"

#include "ControlIds.h"
#include "LanguagePack.h"
#include "TransferSession.h"
#include "TransferState.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextRestore = 83900;
constexpr unsigned TextMove = 83901;
constexpr unsigned TextMinimize = 83902;
constexpr unsigned TextClose = 83903;

}  // namespace

CTransferProgressDlg::CTransferProgressDlg(QWidget* parent, TransferSession& session, int slotIndex)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::CustomizeWindowHint),
      m_session(session),
      m_slotIndex(slotIndex)
{
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setMinimumWidth(360);
    SetDlgCtrlID(m_status, StatusText);
    layout->addWidget(m_status);
    m_mainBar = new QProgressBar(this);
    SetDlgCtrlID(m_mainBar, MainBar);
    m_mainBar->setValue(0);
    layout->addWidget(m_mainBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(QApplication::translate("QDialogButtonBox", "Cancel"), this);
    SetDlgCtrlID(m_cancel, CancelButton);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &CTransferProgressDlg::reject);
    // Progress that is delivered after the end is dropped, so it cannot overwrite the closing
    // text.
    connect(&session, &TransferSession::progress, this, [this](int r, int t, const QString& s, int sub) {
        if (!m_done)
            showProgress(r, t, s, sub);
    });
    connect(&session, &TransferSession::attentionWanted, this, [this](bool flash) {
        if (flash) {
            QApplication::alert(this);
        } else if (!isMinimized()) {
            raise();
            activateWindow();
        }
    });
    connect(&session, &TransferSession::ended, this, [this](int, unsigned, unsigned, bool succeeded) {
        m_done = true;
        showEnd(succeeded);
    });

    // Each further move restarts this timer: with moves at 0, 100 and 250 ms and a settle time of
    // 300 ms, m_moving falls at 550 ms.
    m_moveSettle.setSingleShot(true);
    m_moveSettle.setInterval(MoveSettleMs);
    connect(&m_moveSettle, &QTimer::timeout, this, [this] {
        m_moving = false;
        // The place of rest is what moveEvent compares with, so a late event for this same
        // position starts no new move.
        m_restingPos = pos();
        updateWindowFlags();
        runIfNoticed();
    });

    // The window manager's own menu is out of our sight, so the window offers one of its own.
    m_windowMenu = new QMenu(this);
    m_restoreEntry = m_windowMenu->addAction(loadText(TextRestore), this, [this] { showNormal(); });
    // Queued: the menu still holds the mouse while its entry runs.
    m_moveEntry = m_windowMenu->addAction(loadText(TextMove), this, [this] {
        QMetaObject::invokeMethod(this, &CTransferProgressDlg::startMoveLoop, Qt::QueuedConnection);
    });
    m_minimizeEntry = m_windowMenu->addAction(loadText(TextMinimize), this, [this] { showMinimized(); });
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(loadText(TextClose), this, &CTransferProgressDlg::reject);
    // The flag follows the menu's own signals, so it is right whether the menu closes by a choice,
    // by Escape or by a click elsewhere.
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] {
        m_menuOpen = true;
        updateWindowFlags();
    });
    connect(m_windowMenu, &QMenu::aboutToHide, this, [this] {
        m_menuOpen = false;
        updateWindowFlags();
        runIfNoticed();
    });
    auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(menuKey, &QShortcut::activated, this, [this] { openWindowMenu(mapToGlobal(QPoint(0, 0))); });
}

QString CTransferProgressDlg::statusText() const { return m_status->text(); }

int CTransferProgressDlg::mainPosition() const { return m_mainBar->value(); }

// QDialog sends Escape and the close event here too. The base version is not called, so the window
// stays visible while the worker winds up the transfer.
void CTransferProgressDlg::reject()
{
    // Closing the window is the Cancel button; the worker ends the transfer.
    if (m_done || !m_cancel->isEnabled())
        return;
    // The disabled button is also the mark that cancelling was already asked for: the test above
    // then stops a second request.
    m_cancel->setEnabled(false);
    m_session.requestCancel();
}

void CTransferProgressDlg::showEnd(bool succeeded)
{
    if (succeeded) {
        QApplication::beep();
        m_cancel->setText(loadText(738));
    }
    m_cancel->setEnabled(false);
    if (isMinimized() || !isActiveWindow()) {
        if (g_bMainWndMinimized.load())
            g_bFlashRequest = 1;
        QApplication::alert(this);
    }
}

// Holds one callback; a second call made while the first still waits replaces it. Lacking the
// focus does not count as unnoticed, so a visible but inactive window runs the callback at once,
// inside this call.
void CTransferProgressDlg::whenNoticed(std::function<void()> then)
{
    if (!isMinimized() && !m_moving && !m_menuOpen) {
        // The callback may delete this window, so no member may be touched after it.
        then();
        return;
    }
    m_noticed = std::move(then);
}

void CTransferProgressDlg::runIfNoticed()
{
    if (!m_noticed)
        return;
    // Later, not inside this window's own event: what runs may delete the window.
    QTimer::singleShot(0, this, [this] {
        // Tested again because the window may have been minimised or moved since the timer was
        // set; the callback then stays for the next event that ends such a state. With two timers
        // pending, the second finds the callback already taken.
        if (!m_noticed || isMinimized() || m_moving || m_menuOpen)
            return;
        // Moved to a local first: the callback may delete the window, and m_noticed with it, while
        // it is still running.
        auto then = std::move(m_noticed);
        m_noticed = nullptr;
        then();
    });
}

// The bits add up: a window being moved without the focus gives MovingOrSizing and Inactive
// together. With m_reportsMinimized off the Minimized bit stays clear, though whenNoticed still
// waits for the window to be restored.
int CTransferProgressDlg::windowStatus() const
{
    int flags = 0;
    if (m_reportsMinimized && isMinimized())
        flags |= TransferSession::Minimized;
    if (m_moving)
        flags |= TransferSession::MovingOrSizing;
    if (m_menuOpen)
        flags |= TransferSession::SystemMenuOpen;
    if (!isActiveWindow())
        flags |= TransferSession::Inactive;
    return flags;
}

void CTransferProgressDlg::updateWindowFlags() { m_session.setWindowFlags(windowStatus()); }

void CTransferProgressDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange) {
        updateWindowFlags();
        runIfNoticed();
    }
}

// During the move loop the timer stays off, since it would clear m_moving as soon as the mouse
// rested, with the loop still running.
void CTransferProgressDlg::movedByUser()
{
    m_moving = true;
    // The move loop ends the move itself.
    if (!m_moveLoop)
        m_moveSettle.start();
    updateWindowFlags();
}

void CTransferProgressDlg::startMoveLoop()
{
    // A widget must be visible to grab the mouse, and a second start would overwrite the position
    // that Escape returns to.
    if (m_moveLoop || isMinimized() || !isVisible())
        return;
    m_moveLoop = true;
    m_moving = true;
    // A timer still running from a window-manager move would otherwise end m_moving in the middle
    // of the loop.
    m_moveSettle.stop();
    m_moveStart = pos();
    // Keeps the cursor at the same spot of the window: window at (100, 100) and cursor at (130,
    // 110) give (30, 10), so a mouse at (200, 150) puts the window at (170, 140).
    m_moveOffset = QCursor::pos() - pos();
    // Without a button held the window only sees the mouse's moves while tracking it.
    m_trackedBefore = hasMouseTracking();
    setMouseTracking(true);
    grabMouse(Qt::SizeAllCursor);
    grabKeyboard();
    updateWindowFlags();
}

void CTransferProgressDlg::endMoveLoop(bool keep)
{
    if (!m_moveLoop)
        return;
    releaseMouse();
    releaseKeyboard();
    setMouseTracking(m_trackedBefore);
    // Done while m_moveLoop is still set, so a move event sent at once starts no settle timer; one
    // that comes later finds the window at m_restingPos.
    if (!keep)
        move(m_moveStart);
    m_moveLoop = false;
    m_moving = false;
    m_moveSettle.stop();
    m_restingPos = pos();
    updateWindowFlags();
    runIfNoticed();
}

void CTransferProgressDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_moveLoop) {
        move(event->globalPosition().toPoint() - m_moveOffset);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CTransferProgressDlg::mousePressEvent(QMouseEvent* event)
{
    if (m_moveLoop) {
        endMoveLoop(true);
        return;
    }
    QDialog::mousePressEvent(event);
}

void CTransferProgressDlg::keyPressEvent(QKeyEvent* event)
{
    // Keys stay inside the loop: an Escape passed on to QDialog would call reject and cancel the
    // transfer instead of the move.
    if (m_moveLoop) {
        if (event->key() == Qt::Key_Escape)
            endMoveLoop(false);
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            endMoveLoop(true);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTransferProgressDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Our own placement is no move by the engineer.
    if (!m_firstShow && isVisible() && pos() != m_restingPos)
        movedByUser();
}

void CTransferProgressDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The layout resizes the window too; only the window system's resizes are the engineer's.
    if (!m_firstShow && isVisible() && event->spontaneous())
        movedByUser();
}

void CTransferProgressDlg::prepareWindowMenu()
{
    const bool minimized = isMinimized();
    m_restoreEntry->setEnabled(minimized);
    m_moveEntry->setEnabled(!minimized);
    m_minimizeEntry->setEnabled(!minimized);
}

void CTransferProgressDlg::openWindowMenu(const QPoint& globalPos)
{
    prepareWindowMenu();
    m_windowMenu->popup(globalPos);
}

void CTransferProgressDlg::contextMenuEvent(QContextMenuEvent* event)
{
    openWindowMenu(event->globalPos());
    event->accept();
}

void CTransferProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_firstShow)
        return;
    // Placement happens on the first show only, so a window shown again stays where the engineer
    // left it.
    m_firstShow = false;
    // Simultaneous progress windows are cascaded by their slot.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Slot 0 stays in place; with a step of 30 pixels slot 2 goes 60 to the right and down. The
    // target is stored before the move because m_firstShow is already false, and moveEvent would
    // otherwise take the cascade for a move by the engineer.
    m_restingPos = pos() + QPoint(step, step) * m_slotIndex;
    if (m_slotIndex > 0)
        move(m_restingPos);
    // Read back, since the window may not stand exactly where it was asked to go.
    m_restingPos = pos();
    // A new progress window is the active one, as it would be on Windows: a question of the
    // transfer waits while its window is inactive, and without a window manager showing a
    // window leaves the focus where it was.
    raise();
    activateWindow();
    updateWindowFlags();
}
