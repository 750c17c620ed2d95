/*
 * Moves the PC-side settings of an upload between the shared model and the controls. init fills
 * the port list and the address and has to run before the page is shown; a later return to the
 * page only selects the model's port again. A new port is stored and saved at once, while a new
 * baud rate waits until the page is left. The port also decides whether the address or the baud
 * rate can be edited.
 */
#include "CPageUploadTransfer.h"

#include "IpAddressEdit.h"
#include "LanguagePack.h"
#include "LinkSheetParts.h"
#include "UploadSettingsModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

using namespace linksheet;

CPageUploadTransfer::CPageUploadTransfer(UploadSettingsModel& model, QWidget* parent)
    : PropertyPage(parent), m_model(model)
{
    SetDlgCtrlID(this, TemplateId);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(this, 9203), 0, 0);
    grid->addWidget(m_port = withId(new QComboBox(this), 1360), 0, 1);
    grid->addWidget(label(this, 9204), 1, 0);
    grid->addWidget(m_baud = withId(new QComboBox(this), 1357), 1, 1);
    grid->addWidget(label(this, 9205), 2, 0);
    grid->addWidget(m_ip = withId(new IpAddressEdit(this), 2813), 2, 1);
    // The option buttons of the shared template have no meaning for an upload.
    const int options[3] = {1533, 1535, 1537};
    // qMin(i, 1) gives the three buttons the texts 8946, 8947 and 8947.
    for (int i = 0; i < 3; ++i) {
        auto* button = withId(new QRadioButton(loadText(unsigned(8946 + qMin(i, 1))), this), options[i]);
        button->setEnabled(false);
        button->hide();
        grid->addWidget(button, 3 + i, 1);
    }
    grid->setRowStretch(6, 1);
    fillNumbers(m_baud, transferBaudRates());
    connect(m_port, qOverload<int>(&QComboBox::activated), this, [this] {
        followPort();
        // OnApply saves the model, so OnKillActive has to move port, rate and address there first.
        if (OnKillActive())
            OnApply();
        SetModified();
    });
    connect(m_baud, qOverload<int>(&QComboBox::activated), this, [this] { SetModified(); });
}

void CPageUploadTransfer::init()
{
    // The last entry but one is the default. The model's rate replaces it only when listed,
    // because selectNumber would otherwise clear the selection.
    m_baud->setCurrentIndex(m_baud->count() - 2);
    if (m_baud->findText(QString::number(m_model.pcBaud)) >= 0)
        selectNumber(m_baud, m_model.pcBaud);
    m_port->clear();
    for (const auto& [name, id] : m_model.pcPorts())
        m_port->addItem(name, id);
    m_port->setCurrentIndex(qMax(0, m_port->findData(m_model.pcPort)));
    if (!m_model.ipText.isEmpty() && m_model.ipText != QLatin1String("0.0.0.0"))
        m_ip->setText(m_model.ipText);
    followPort();
}

bool CPageUploadTransfer::OnSetActive()
{
    // Showing data: the list follows the page's port.
    const int index = m_port->findData(m_model.pcPort);
    // A port that is not listed leaves the current selection alone.
    if (index >= 0)
        m_port->setCurrentIndex(index);
    followPort();
    return true;
}

bool CPageUploadTransfer::ethernetChosen() const
{
    return m_port->currentData().toInt() == UploadSettingsModel::Ethernet;
}

void CPageUploadTransfer::followPort()
{
    m_ip->setEnabled(ethernetChosen());
    m_baud->setEnabled(!ethernetChosen());
}

bool CPageUploadTransfer::OnKillActive()
{
    m_model.pcPort = selectedData(m_port, m_model.pcPort);
    m_model.pcBaud = selectedData(m_baud, m_model.pcBaud);
    // An address of 0 is not stored, so the model keeps the one it had.
    if (ethernetChosen() && m_ip->address() != 0)
        m_model.ipText = m_ip->text();
    return true;
}

bool CPageUploadTransfer::OnApply()
{
    m_model.ethernet = ethernetChosen() ? 1 : 0;
    m_model.SaveSettings();
    return true;
}
