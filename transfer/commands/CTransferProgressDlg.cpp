/*
 * Shows one transfer's status, bar and Cancel button, driven by the session's signals. Progress
 * goes to the derived window's showProgress() until the ended signal sets m_done, then showEnd()
 * takes over. Cancel only passes a request to the session, and the window waits for ended like any
 * other transfer. State changes travel the other way as flags, and the same event runs an action
 * held back by whenNoticed(). The session is held by reference and has to outlive the window.
 */
#include "CTransferProgressDlg.h"

#include "ControlIds.h"
#include "LanguagePack.h"
#include "TransferSession.h"
#include "TransferState.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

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
    connect(&session, &TransferSession::progress, this, [this](int r, int t, const QString& s, int sub) {
        // Progress arriving after the end must not overwrite the final display.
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
}

QString CTransferProgressDlg::statusText() const { return m_status->text(); }

int CTransferProgressDlg::mainPosition() const { return m_mainBar->value(); }

// QDialog::reject() is not called, so the window stays open until its owner closes it. The
// disabled button also stops a second request.
void CTransferProgressDlg::reject()
{
    // Closing the window is the Cancel button; the worker ends the transfer.
    if (m_done || !m_cancel->isEnabled())
        return;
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
    // The main window is asked to flash only when it is minimised itself; this window's own task
    // bar entry is alerted either way.
    if (isMinimized() || !isActiveWindow()) {
        if (g_bMainWndMinimized.load())
            g_bFlashRequest = 1;
        QApplication::alert(this);
    }
}

// Holds one action only: a second call while minimised replaces the first.
void CTransferProgressDlg::whenNoticed(std::function<void()> then)
{
    if (!isMinimized()) {
        then();
        return;
    }
    m_noticed = std::move(then);
}

// Sets two of the session's flag bits: a minimised, inactive window gives 1 + 8 = 9, the active
// one 0.
void CTransferProgressDlg::updateWindowFlags()
{
    int flags = 0;
    if (isMinimized())
        flags |= TransferSession::Minimized;
    if (!isActiveWindow())
        flags |= TransferSession::Inactive;
    m_session.setWindowFlags(flags);
}

void CTransferProgressDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange) {
        updateWindowFlags();
        if (!isMinimized() && m_noticed) {
            // Taken out before the call, since the action may change the window state again or set
            // a new action; it would otherwise run twice or be lost.
            auto then = std::move(m_noticed);
            m_noticed = nullptr;
            then();
        }
    }
}

void CTransferProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    // Simultaneous progress windows are cascaded by their slot.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // With a step of 30, slot 2 opens 60 pixels further right and down. Only the first show moves
    // the window, so showing it again keeps its place.
    if (m_slotIndex > 0)
        move(pos() + QPoint(step, step) * m_slotIndex);
    updateWindowFlags();
}
