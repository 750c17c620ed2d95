/*
 * A modeless busy window whose timer moves a bar through 16 positions and starts over. The
 * constructor makes the first step so that text and bar are set at once, but the timer runs only
 * after Create(). Its ticks need a running event loop, so work that blocks the loop must process
 * events or call tick() itself.
 */
#include "CScanDlg.h"

#include "ControlIds.h"
#include "LanguagePack.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextScanning = 40710;
}

CScanDlg::CScanDlg(QWidget* parent, const QString& text)
    : QDialog(parent), m_text(text.isEmpty() ? loadText(TextScanning) : text)
{
    SetDlgCtrlID(this, TemplateId);
    m_label = new QLabel(this);
    SetDlgCtrlID(m_label, 1825);
    m_progress = new QProgressBar(this);
    SetDlgCtrlID(m_progress, 1824);
    m_progress->setRange(0, 15);
    m_progress->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_progress);
    setMinimumWidth(280);
    m_timer = new QTimer(this);
    m_timer->setInterval(25);
    connect(m_timer, &QTimer::timeout, this, &CScanDlg::tick);
    m_nTicks = -1;
    tick();
}

bool CScanDlg::Create(QWidget* parent)
{
    if (!CreateCenteredDialog(this, parent))
        return false;
    m_timer->start();
    return true;
}

void CScanDlg::tick()
{
    // The count starts at -1, which qMax turns into 0; later 15 shows 15 and 16 shows 0 again, one
    // round in 16 x 25 = 400 ms.
    m_progress->setValue(qMax(0, m_nTicks % 16));
    ++m_nTicks;
    if (m_nTicks % 16 == 1 || m_nTicks == 0)
        m_label->setText(m_text);
}

int CScanDlg::position() const { return m_progress->value(); }

QString CScanDlg::shownText() const { return m_label->text(); }

bool CreateCenteredDialog(QDialog* dialog, QWidget* mainWindow)
{
    if (!dialog)
        return false;
    dialog->setModal(false);
    dialog->show();
    if (!mainWindow)
        mainWindow = QApplication::activeWindow();
    // After show() the active window can be this dialog, which must not be centred on itself.
    if (mainWindow && mainWindow != dialog) {
        const QPoint centre = mainWindow->mapToGlobal(mainWindow->rect().center());
        dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    return true;
}
