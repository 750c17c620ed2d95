#pragma once
// The upload progress window (715): the library's status text and one bar for the position
// within the current step.
#include "CTransferProgressDlg.h"
#include "device_api.h"

class CUploadDlg : public CTransferProgressDlg {
    Q_OBJECT
public:
    static constexpr int TemplateId = 715;

    CUploadDlg(QWidget* parent, TransferSession& session, int slotIndex, const sUploadParams& params);

protected:
    void showProgress(int result, int total, const QString& statusText, int subPosition) override;
    void showEnd(bool succeeded) override;
};
