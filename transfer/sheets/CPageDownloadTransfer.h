#pragma once
// The PC side of a download: port or Ethernet, download baud rate, memory type and the
// two options.
#include "PropertySheet.h"

class DownloadSettingsModel;
class IpAddressEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CPageDownloadTransfer : public PropertyPage {
    Q_OBJECT
public:
    enum { TemplateId = 703 };
    CPageDownloadTransfer(DownloadSettingsModel& model, QWidget* parent = nullptr);
    // Fills the controls from the prepared model.
    void init(int sortFlag, bool passwordFileExists);
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

private:
    void followPort();
    bool ethernetChosen() const;

    DownloadSettingsModel& m_model;
    QRadioButton* m_memory[2] = {};
    QCheckBox* m_archive = nullptr;
    QCheckBox* m_password = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_port = nullptr;
    IpAddressEdit* m_ip = nullptr;
    QLineEdit* m_station = nullptr;
};
