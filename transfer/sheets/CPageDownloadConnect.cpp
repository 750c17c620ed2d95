#include "CPageDownloadConnect.h"

#include "DownloadSettingsModel.h"
#include "LanguagePack.h"
#include "LinkSheetParts.h"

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
    const int portIds[4] = {1516, 1519, 1522, 1524};
    for (int i = 0; i < 4; ++i) {
        m_ports[i] = withId(new QRadioButton(loadText(unsigned(728 + i)).left(19), this), portIds[i]);
        grid->addWidget(m_ports[i], i, 1);
        connect(m_ports[i], &QRadioButton::clicked, this, [this, i] { choosePort(i + 1); });
    }
    grid->addWidget(label(this, 9204), 4, 0);
    grid->addWidget(m_baud = withId(new QComboBox(this), 1357), 4, 1);
    grid->addWidget(label(this, 9208), 5, 0);
    grid->addWidget(m_data = withId(new QComboBox(this), 1152), 5, 1);
    grid->addWidget(label(this, 9209), 6, 0);
    grid->addWidget(m_stop = withId(new QComboBox(this), 1146), 6, 1);
    grid->addWidget(label(this, 9210), 7, 0);
    grid->addWidget(m_parity = withId(new QComboBox(this), 1157), 7, 1);
    grid->addWidget(label(this, 9211), 8, 0);
    grid->addWidget(m_station = withId(new QLineEdit(this), 1568), 8, 1);
    grid->setRowStretch(9, 1);
    fillNumbers(m_baud, transferBaudRates());
    fillNumbers(m_data, {7, 8});
    fillNumbers(m_stop, {1, 2});
    fillParity(m_parity);
    for (QComboBox* combo : {m_baud, m_data, m_stop, m_parity})
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { SetModified(); });
    connect(m_station, &QLineEdit::textEdited, this, [this] {
        m_model.stationUnknown = false;
        SetModified();
    });
}

void CPageDownloadConnect::init()
{
    if (m_model.panelPort > 4 || m_model.panelPort < 1)
        m_model.panelPort = m_model.defaults().panelPort;
    for (int i = 0; i < 4; ++i)
        m_ports[i]->setEnabled(i < m_model.facts().serialCount);
    if (m_model.panelPort >= 1 && m_model.panelPort <= 4)
        m_ports[m_model.panelPort - 1]->setChecked(true);
    showValues();
}

void CPageDownloadConnect::showValues()
{
    if (isTextOrGraphic(m_model.facts().family)) {
        m_model.line.baud = m_model.downloadBaud;
        m_baud->setEnabled(false);
    }
    selectNumber(m_baud, m_model.line.baud);
    selectNumber(m_data, m_model.line.dataBits);
    selectNumber(m_stop, m_model.line.stopBits);
    m_parity->setCurrentIndex(m_parity->findData(m_model.line.parity));
    m_station->setText(m_model.line.station == -1 ? QString() : QString::number(m_model.line.station));
}

void CPageDownloadConnect::choosePort(int port)
{
    if (port == m_model.panelPort)
        return;
    SetModified();
    m_model.choosePanelPort(port);
    showValues();
}

bool CPageDownloadConnect::OnKillActive()
{
    const int failing = m_model.checkConnect(m_baud->currentIndex(), m_data->currentIndex(), m_stop->currentIndex(),
                                             m_parity->currentIndex(), m_station->text());
    if (failing) {
        if (QWidget* control = GetDlgItem(this, failing))
            control->setFocus();
        return false;
    }
    m_model.line = {m_baud->currentData().toInt(), m_data->currentData().toInt(), m_stop->currentData().toInt(),
                    m_parity->currentData().toInt(), m_station->text().trimmed().toInt()};
    return true;
}

bool CPageDownloadConnect::OnApply()
{
    m_model.SavePortSettings();
    return true;
}
