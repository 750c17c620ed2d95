#pragma once
// The panel side of an upload: line values and station address.
#include "PropertySheet.h"

class QComboBox;
class QLineEdit;
class UploadSettingsModel;

class CPageUploadConnect : public PropertyPage {
    Q_OBJECT
public:
    enum { TemplateId = 702 };
    CPageUploadConnect(UploadSettingsModel& model, QWidget* parent = nullptr);
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

private:
    UploadSettingsModel& m_model;
    QComboBox* m_baud = nullptr;
    QComboBox* m_data = nullptr;
    QComboBox* m_stop = nullptr;
    QComboBox* m_parity = nullptr;
    QLineEdit* m_station = nullptr;
};
