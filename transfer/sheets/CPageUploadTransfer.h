#pragma once
// The PC side of an upload: a COM port with its baud rate, or Ethernet with an address.
#include "PropertySheet.h"

class IpAddressEdit;
class QComboBox;
class QRadioButton;
class UploadSettingsModel;

class CPageUploadTransfer : public PropertyPage {
    Q_OBJECT
public:
    enum { TemplateId = 703 };
    CPageUploadTransfer(UploadSettingsModel& model, QWidget* parent = nullptr);
    void init();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

private:
    void followPort();
    bool ethernetChosen() const;

    UploadSettingsModel& m_model;
    QComboBox* m_baud = nullptr;
    QComboBox* m_port = nullptr;
    IpAddressEdit* m_ip = nullptr;
};
