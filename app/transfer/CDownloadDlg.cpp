/*
 * Turns the progress reports of a download into two bars, a status line and a window caption. The
 * constructor prepares three captions; showCaption picks one by the window state and by whether
 * other downloads were seen running, and is called again when either changes. The main bar and the
 * status label belong to the base class.
 */
#include "CDownloadDlg.h"

#include "ControlIds.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "TransferSession.h"
#include "TransferState.h"

#include <QEvent>
#include <QLabel>
#include <QBoxLayout>
#include <QProgressBar>

namespace {

constexpr unsigned TextCaption = 701;
constexpr unsigned TextShortCaption = 737;
constexpr unsigned TextMinimizedCaption = 702;

// A field filled to its last byte has no closing zero, so the length is bounded by its size.
QString fieldText(const char* text, int size) { return QString::fromLatin1(text, int(qstrnlen(text, uint(size)))); }

}  // namespace

QString transferPortText(int pcPort, int ethernet, const char* ipText, int ipSize)
{
    // Port 600 counts as Ethernet even with the flag at 0; port 3 without the flag gives COM3.
    if (ethernet || pcPort == 600)
        return QStringLiteral("Ethernet %1").arg(fieldText(ipText, ipSize));
    return QStringLiteral("COM%1").arg(pcPort);
}

CDownloadDlg::CDownloadDlg(QWidget* parent, TransferSession& session, int slotIndex, const sDownloadParams& params,
                           const QString& projectName)
    : CTransferProgressDlg(parent, session, slotIndex)
{
    SetDlgCtrlID(this, TemplateId);
    m_subBar = new QProgressBar(this);
    SetDlgCtrlID(m_subBar, SubBar);
    m_subBar->setRange(0, 50000);
    m_subBar->setValue(0);
    m_subBar->setTextVisible(false);
    // Under the main bar, above the buttons.
    static_cast<QBoxLayout*>(layout())->insertWidget(2, m_subBar);
    const QString port = transferPortText(params.pcPort, params.ethernet, params.ipAddress, sizeof params.ipAddress);
    const QString model = fieldText(params.modelName, sizeof params.modelName).trimmed();
    // A name of 19 characters or more becomes 15 and three dots, 18 in all; a name of 18 stays
    // whole.
    const QString shortName = projectName.size() > 18 ? projectName.left(15) + QStringLiteral("...") : projectName;
    m_captions[0] = formatMessage(loadText(TextCaption), {FormatArg(projectName)});
    m_captions[1] = formatMessage(loadText(TextShortCaption), {FormatArg(shortName), FormatArg(port), FormatArg(model)});
    m_captions[2] = formatMessage(loadText(TextMinimizedCaption), {FormatArg(projectName), FormatArg(port), FormatArg(model)})
                        .left(78);
    showCaption();
}

int CDownloadDlg::subPosition() const { return m_subBar->value(); }

void CDownloadDlg::showCaption()
{
    if (isMinimized())
        setWindowTitle(QStringLiteral("%1% %2").arg(m_percent).arg(m_captions[2]));
    else
        setWindowTitle(m_captions[m_shortCaption ? 1 : 0]);
}

void CDownloadDlg::showProgress(int result, int total, const QString& statusText, int subPosition)
{
    // Once short, the caption stays short even when the other downloads end.
    if (!m_shortCaption && g_nRunningDownloads.load() > 1) {
        m_shortCaption = true;
        showCaption();
    }
    // exchange takes the request, so one window answers it. A minimised window leaves it for
    // another, as the state is tested first.
    if (!isMinimized() && (g_bDownloadActivateRequest.exchange(0) || g_bReactivateRequest.exchange(0)))
        activateWindow();
    if (subPosition != m_subBar->value()) {
        m_status->setText(statusText);
        m_subBar->setValue(qBound(0, subPosition, 50000));
    }
    if (result > 0 && total > 0) {
        // With total 200 and result 50 the bar stands at 50 of 199 and the percentage is 25. A
        // total of 1 gets the range 0 to 1, because 0 to 0 turns a QProgressBar into a busy
        // indicator.
        m_mainBar->setRange(0, qMax(total - 1, 1));
        m_mainBar->setValue(qMin(result, total - 1));
        m_status->setText(statusText);
        // Multiplied in 64 bits, since result times 100 overflows an int above 21474836.
        m_percent = int(qMin<qint64>(qint64(result) * 100 / total, 100));
        if (isMinimized())
            showCaption();
    }
}

void CDownloadDlg::showEnd(bool succeeded)
{
    // After a failure the bar and the percentage keep their last position.
    if (succeeded) {
        m_percent = 100;
        m_mainBar->setValue(m_mainBar->maximum());
        showCaption();
    }
    CTransferProgressDlg::showEnd(succeeded);
}

void CDownloadDlg::changeEvent(QEvent* event)
{
    CTransferProgressDlg::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        showCaption();
}
