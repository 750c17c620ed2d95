/*
 * Moves the PC-side settings of a download between the shared model and the controls. init must
 * run first, since the constructor leaves the lists empty. Leaving the page writes the choices to
 * the model, and OnApply adds the Ethernet flag and saves. The chosen port decides whether the
 * address or the baud rate can be edited. The station is only displayed and is read again whenever
 * the page is shown.
 */
#include "CPageDownloadTransfer.h"

#include "DownloadSettingsModel.h"
#include "IpAddressEdit.h"
#include "LanguagePack.h"
#include "LinkSheetParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace linksheet;

CPageDownloadTransfer::CPageDownloadTransfer(DownloadSettingsModel& model, QWidget* parent)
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
    grid->addWidget(label(this, 9212), 3, 0);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_memory[i] = withId(new QRadioButton(this), i ? 1535 : 1533);
        group->addButton(m_memory[i], i);
        grid->addWidget(m_memory[i], 3 + i, 1);
    }
    grid->addWidget(m_archive = withId(new QCheckBox(loadText(9206), this), 1714), 5, 1);
    grid->addWidget(m_password = withId(new QCheckBox(loadText(9207), this), 2399), 6, 1);
    grid->addWidget(label(this, 9211), 7, 0);
    grid->addWidget(m_station = withId(new QLineEdit(this), 1568), 7, 1);
    m_station->setReadOnly(true);
    grid->setRowStretch(8, 1);
    // activated fires only for a choice by the user, so init can set the lists without marking the
    // page modified.
    connect(m_port, qOverload<int>(&QComboBox::activated), this, [this] {
        followPort();
        SetModified();
    });
    connect(m_baud, qOverload<int>(&QComboBox::activated), this, [this] { SetModified(); });
}

void CPageDownloadTransfer::init(int sortFlag, bool passwordFileExists)
{
    // The rules run before memoryType is read below, so that a type they adjust is the one shown.
    const auto buttons = m_model.applyMemoryRules(sortFlag);
    m_memory[0]->setText(loadText(unsigned(buttons.firstText)));
    m_memory[1]->setText(loadText(unsigned(buttons.secondText)));
    m_memory[0]->setEnabled(buttons.firstEnabled);
    m_memory[1]->setEnabled(buttons.secondEnabled);
    // A type other than 0 checks the second button, and OnKillActive then stores it as 1.
    m_memory[m_model.memoryType == 0 ? 0 : 1]->setChecked(true);

    m_archive->setVisible(m_model.archiveOffered());
    // Asked anew each time: the archive carries the upload password the engineer types then.
    m_archive->setEnabled(true);
    m_archive->setChecked(m_model.includeArchive != 0);
    m_password->setVisible(m_model.passwordOffered(passwordFileExists));
    m_password->setChecked(m_model.sendPasswordFile != 0);

    fillNumbers(m_baud, m_model.pcBaudRates());
    selectNumber(m_baud, m_model.downloadBaud);
    // A rate missing from the list falls back to the last entry. With an empty list count() - 1 is
    // -1, which selects nothing.
    if (m_baud->currentIndex() < 0)
        m_baud->setCurrentIndex(m_baud->count() - 1);

    m_port->clear();
    for (const auto& [name, id] : m_model.pcPorts())
        m_port->addItem(name, id);
    // findData gives -1 for a port that is not listed; qMax turns that into the first entry.
    m_port->setCurrentIndex(qMax(0, m_port->findData(m_model.pcPort)));

    if (!m_model.ipText.isEmpty() && m_model.ipText != QLatin1String("0.0.0.0"))
        m_ip->setText(m_model.ipText);
    m_station->setText(QString::number(m_model.line.station));
    followPort();
}

bool CPageDownloadTransfer::ethernetChosen() const
{
    return m_port->currentData().toInt() == DownloadSettingsModel::Ethernet;
}

void CPageDownloadTransfer::followPort()
{
    m_ip->setEnabled(ethernetChosen());
    m_baud->setEnabled(!ethernetChosen());
}

bool CPageDownloadTransfer::OnSetActive()
{
    // The serial-line page may have changed the station since.
    m_station->setText(QString::number(m_model.line.station));
    return true;
}

bool CPageDownloadTransfer::OnKillActive()
{
    // Without a selection the model's own value serves as fallback and so stays unchanged.
    m_model.pcPort = selectedData(m_port, m_model.pcPort);
    m_model.downloadBaud = selectedData(m_baud, m_model.downloadBaud);
    m_model.memoryType = m_memory[1]->isChecked() ? 1 : 0;
    // isHidden looks at the box itself, as init set it. isVisible would also be false while
    // another page is in front, and the option would be lost.
    m_model.includeArchive = !m_archive->isHidden() && m_archive->isChecked() ? 1 : 0;
    m_model.sendPasswordFile = !m_password->isHidden() && m_password->isChecked() ? 1 : 0;
    // An address of 0 is not stored, so the previous one survives an empty field. With a COM port
    // chosen the field is ignored.
    if (ethernetChosen() && m_ip->address() != 0)
        m_model.ipText = m_ip->text();
    return true;
}

bool CPageDownloadTransfer::OnApply()
{
    m_model.ethernet = ethernetChosen() ? 1 : 0;
    m_model.SavePortSettings();
    return true;
}
