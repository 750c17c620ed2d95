#pragma once
// The panel side of an upload: line values and station address.
#include "LinkSheetParts.h"
#include "PropertySheet.h"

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
    linksheet::PanelLineRows m_line;
};
