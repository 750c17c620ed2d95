/*
 * Shows the panel line of an upload and stores it in the shared model once it passes the check.
 * There is no init: the controls are refilled whenever the page becomes active, so values changed
 * on the other page are picked up. OnApply saves the model, not the controls, and therefore relies
 * on OnKillActive having run.
 */
#include "CPageUploadConnect.h"

#include "LanguagePack.h"
#include "UploadSettingsModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace linksheet;

CPageUploadConnect::CPageUploadConnect(UploadSettingsModel& model, QWidget* parent)
    : PropertyPage(parent), m_model(model)
{
    SetDlgCtrlID(this, TemplateId);
    auto* grid = new QGridLayout(this);
    m_line = addPanelLineRows(this, grid, uploadPanelBaudRates());
    // Labelled like the download's panel ports; an upload does not choose one.
    for (QRadioButton* port : m_line.ports)
        port->setEnabled(false);
    connect(m_line.station, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

bool CPageUploadConnect::OnSetActive()
{
    // For these families the panel rate follows the PC rate, which the transfer page stores when
    // it is left.
    if (isTextOrGraphic(m_model.facts().family)) {
        m_model.panelBaud = m_model.pcBaud;
        m_line.baud->setEnabled(false);
    }
    selectNumber(m_line.baud, m_model.panelBaud);
    selectNumber(m_line.data, m_model.dataBits);
    selectNumber(m_line.stop, m_model.stopBits);
    // The parity list holds data 0, 1, 2 in that order, so the value doubles as the index; other
    // values select nothing.
    m_line.parity->setCurrentIndex(m_model.parity >= 0 && m_model.parity <= 2 ? m_model.parity : -1);
    m_line.station->setText(m_model.station == -1 ? QString() : QString::number(m_model.station));
    return true;
}

bool CPageUploadConnect::OnKillActive()
{
    m_model.devicePortKind = 0;
    if (!m_line.check(m_model, this))
        return false;
    m_model.station = m_line.station->text().trimmed().toInt();
    m_model.panelBaud = m_line.baud->currentData().toInt();
    m_model.dataBits = m_line.data->currentData().toInt();
    m_model.stopBits = m_line.stop->currentData().toInt();
    m_model.parity = m_line.parity->currentData().toInt();
    return true;
}

bool CPageUploadConnect::OnApply()
{
    m_model.SaveSettings();
    return true;
}
