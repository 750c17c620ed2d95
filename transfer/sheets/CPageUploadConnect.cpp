#include "CPageUploadConnect.h"

#include "LanguagePack.h"
#include "LinkSheetParts.h"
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
    // Labelled like the download's panel ports; an upload does not choose one.
    const int portIds[4] = {1516, 1519, 1522, 1524};
    for (int i = 0; i < 4; ++i) {
        auto* button = withId(new QRadioButton(loadText(unsigned(728 + i)).left(19), this), portIds[i]);
        button->setEnabled(false);
        grid->addWidget(button, i, 1);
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
    fillNumbers(m_baud, uploadPanelBaudRates());
    fillNumbers(m_data, {7, 8});
    fillNumbers(m_stop, {1, 2});
    fillParity(m_parity);
    for (QComboBox* combo : {m_baud, m_data, m_stop, m_parity})
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { SetModified(); });
    connect(m_station, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

bool CPageUploadConnect::OnSetActive()
{
    if (isTextOrGraphic(m_model.facts().family)) {
        m_model.panelBaud = m_model.pcBaud;
        m_baud->setEnabled(false);
    }
    selectNumber(m_baud, m_model.panelBaud);
    selectNumber(m_data, m_model.dataBits);
    selectNumber(m_stop, m_model.stopBits);
    m_parity->setCurrentIndex(m_model.parity >= 0 && m_model.parity <= 2 ? m_model.parity : -1);
    m_station->setText(m_model.station == -1 ? QString() : QString::number(m_model.station));
    return true;
}

bool CPageUploadConnect::OnKillActive()
{
    m_model.devicePortKind = 0;
    const int failing = m_model.checkConnect(m_baud->currentIndex(), m_data->currentIndex(), m_stop->currentIndex(),
                                             m_parity->currentIndex(), m_station->text());
    if (failing) {
        if (QWidget* control = GetDlgItem(this, failing))
            control->setFocus();
        return false;
    }
    m_model.station = m_station->text().trimmed().toInt();
    m_model.panelBaud = m_baud->currentData().toInt();
    m_model.dataBits = m_data->currentData().toInt();
    m_model.stopBits = m_stop->currentData().toInt();
    m_model.parity = m_parity->currentData().toInt();
    return true;
}

bool CPageUploadConnect::OnApply()
{
    m_model.SaveSettings();
    return true;
}
