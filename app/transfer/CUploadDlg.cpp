/*
 * Shows an upload in the shared progress window, with one bar from 0 to 50000 that follows the
 * position within the current step, and puts a closing message in the status line on success.
 */
#include "CUploadDlg.h"

#include "CDownloadDlg.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "TransferState.h"

#include <QLabel>
#include <QProgressBar>

namespace {

constexpr unsigned TextCaption = 827;
constexpr unsigned TextUploaded = 830;

}  // namespace

CUploadDlg::CUploadDlg(QWidget* parent, TransferSession& session, int slotIndex, const sUploadParams& params)
    : CTransferProgressDlg(parent, session, slotIndex)
{
    SetDlgCtrlID(this, TemplateId);
    m_reportsMinimized = false;
    m_mainBar->setRange(0, 50000);
    m_mainBar->setValue(0);
    setWindowTitle(formatMessage(
        loadText(TextCaption),
        {FormatArg(transferPortText(params.pcPort, params.ethernet, params.ipAddress, sizeof params.ipAddress))}));
}

void CUploadDlg::showProgress(int result, int, const QString& statusText, int subPosition)
{
    // Taking a request clears it, so one window answers it; a minimised window leaves it for
    // another.
    if (!isMinimized() && (g_bUploadActivateRequest.exchange(0) || g_bReactivateRequest.exchange(0)))
        activateWindow();
    // Position and text change together; a repeated position leaves the text alone unless the
    // result is positive. A position of 60000 is shown as 50000.
    if (subPosition != m_mainBar->value()) {
        m_status->setText(statusText);
        m_mainBar->setValue(qBound(0, subPosition, 50000));
    }
    if (result > 0)
        m_status->setText(statusText);
}

void CUploadDlg::showEnd(bool succeeded)
{
    if (succeeded)
        m_status->setText(loadText(TextUploaded));
    CTransferProgressDlg::showEnd(succeeded);
}
