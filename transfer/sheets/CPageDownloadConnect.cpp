/*
 * Keeps the panel's line settings on screen and in the shared download model in step. init has to
 * run before the page is shown, because it corrects the port number and loads the rows. After a
 * change of port the model is told first and the rows are then reloaded from it. Leaving the page
 * checks the rows and stores them, and OnApply saves what the model holds.
 */
#include "CPageDownloadConnect.h"

#include "DownloadSettingsModel.h"
#include "LanguagePack.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace linksheet;

CPageDownloadConnect::CPageDownloadConnect(DownloadSettingsModel& model, QWidget* parent)
    : PropertyPage(parent), m_model(model)
{
    SetDlgCtrlID(this, TemplateId);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(this, 9213), 0, 0);
    m_line = addPanelLineRows(this, grid, transferBaudRates());
    for (int i = 0; i < 4; ++i)
        connect(m_line.ports[i], &QRadioButton::clicked, this, [this, i] { choosePort(i + 1); });
    // textEdited fires for typing but not for setText, so showValues can fill the field without
    // marking the page modified.
    connect(m_line.station, &QLineEdit::textEdited, this, [this] {
        m_model.stationUnknown = false;
        SetModified();
    });
}

void CPageDownloadConnect::init()
{
    if (m_model.panelPort > 4 || m_model.panelPort < 1)
        m_model.panelPort = m_model.defaults().panelPort;
    for (int i = 0; i < 4; ++i)
        m_line.ports[i]->setEnabled(i < m_model.facts().serialCount);
    // The default is range-checked as well before it becomes an index: port 3 checks ports[2].
    if (m_model.panelPort >= 1 && m_model.panelPort <= 4)
        m_line.ports[m_model.panelPort - 1]->setChecked(true);
    showValues();
}

void CPageDownloadConnect::showValues()
{
    // For these families the panel rate follows the download rate and the list is locked.
    if (isTextOrGraphic(m_model.facts().family)) {
        m_model.line.baud = m_model.downloadBaud;
        m_line.baud->setEnabled(false);
    }
    selectNumber(m_line.baud, m_model.line.baud);
    selectNumber(m_line.data, m_model.line.dataBits);
    selectNumber(m_line.stop, m_model.line.stopBits);
    m_line.parity->setCurrentIndex(m_line.parity->findData(m_model.line.parity));
    m_line.station->setText(m_model.line.station == -1 ? QString() : QString::number(m_model.line.station));
}

void CPageDownloadConnect::choosePort(int port)
{
    // clicked also fires for the button already checked. Without this test a second click would
    // reload the rows and drop edits not yet stored.
    if (port == m_model.panelPort)
        return;
    SetModified();
    m_model.choosePanelPort(port);
    showValues();
}

bool CPageDownloadConnect::OnKillActive()
{
    if (!m_line.check(m_model, this))
        return false;
    m_model.line = {m_line.baud->currentData().toInt(), m_line.data->currentData().toInt(),
                    m_line.stop->currentData().toInt(), m_line.parity->currentData().toInt(),
                    m_line.station->text().trimmed().toInt()};
    return true;
}

bool CPageDownloadConnect::OnApply()
{
    m_model.SavePortSettings();
    return true;
}
