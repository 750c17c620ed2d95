#pragma once
// The panel side of a download: which panel port, its line values and station number.
#include "LinkSheetParts.h"
#include "PropertySheet.h"

class DownloadSettingsModel;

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
    linksheet::PanelLineRows m_line;
};
