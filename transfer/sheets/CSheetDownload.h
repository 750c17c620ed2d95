#pragma once
// The download settings sheet: the transfer page and the serial-line page over one
// DownloadSettingsModel. The caller prepares nothing; DoModal runs the model's steps.
#include "PropertySheet.h"

class CPageDownloadConnect;
class CPageDownloadTransfer;
class DownloadSettingsModel;
struct sDownloadParams;

class CSheetDownload : public PropertySheet {
    Q_OBJECT
public:
    CSheetDownload(unsigned captionId, QWidget* parent, int firstPage, DownloadSettingsModel& model);
    // The project's [SortFlag] word and whether Password.dat lies in the project folder.
    void SetProject(int sortFlag, bool passwordFileExists);
    // QDialog::Accepted, or Rejected also when the sheet was not shown.
    int DoModal();
    void GetDownloadParams(sDownloadParams* block, int systemVersion, const QString& projectName) const;
    CPageDownloadTransfer* transferPage() const { return m_transfer; }
    CPageDownloadConnect* connectPage() const { return m_connect; }

private:
    DownloadSettingsModel& m_model;
    CPageDownloadTransfer* m_transfer;
    CPageDownloadConnect* m_connect;
    int m_firstPage;
    int m_sortFlag = 0;
    bool m_passwordFile = false;
};
