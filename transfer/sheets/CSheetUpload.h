#pragma once
// The upload settings sheet: the transfer page, then the connection page, over one
// UploadSettingsModel.
#include "PropertySheet.h"

class CPageUploadConnect;
class CPageUploadTransfer;
class UploadSettingsModel;
struct sUploadParams;

class CSheetUpload : public PropertySheet {
    Q_OBJECT
public:
    CSheetUpload(unsigned captionId, QWidget* parent, int firstPage, UploadSettingsModel& model);
    // QDialog::Accepted only when shown and confirmed.
    int DoModal();
    void GetUploadParams(sUploadParams* block) const;
    CPageUploadTransfer* transferPage() const { return m_transfer; }
    CPageUploadConnect* connectPage() const { return m_connect; }

private:
    UploadSettingsModel& m_model;
    CPageUploadTransfer* m_transfer;
    CPageUploadConnect* m_connect;
    int m_firstPage;
};
