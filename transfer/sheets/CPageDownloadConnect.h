#pragma once
// The panel side of a download: which panel port, its line values and station number.
#include "PropertySheet.h"

class DownloadSettingsModel;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CPageDownloadConnect : public PropertyPage {
    Q_OBJECT
public:
    enum { TemplateId = 702 };
    CPageDownloadConnect(DownloadSettingsModel& model, QWidget* parent = nullptr);
    void init();
    bool OnKillActive() override;
    bool OnApply() override;

private:
    void showValues();
    void choosePort(int port);

    DownloadSettingsModel& m_model;
    QRadioButton* m_ports[4] = {};
    QComboBox* m_baud = nullptr;
    QComboBox* m_data = nullptr;
    QComboBox* m_stop = nullptr;
    QComboBox* m_parity = nullptr;
    QLineEdit* m_station = nullptr;
};
