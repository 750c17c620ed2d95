#pragma once
// The download progress window (700): the library's status text, the position in the
// whole download and in the current step, the percentage in the caption while minimised.
#include "CTransferProgressDlg.h"
#include "device_api.h"

class CDownloadDlg : public CTransferProgressDlg {
    Q_OBJECT
public:
    static constexpr int TemplateId = 700;
    enum { SubBar = 1168 };

    CDownloadDlg(QWidget* parent, TransferSession& session, int slotIndex, const sDownloadParams& params,
                 const QString& projectName);

    int percentage() const { return m_percent; }
    int subPosition() const;
    // The three captions: normal, short (while several downloads run), minimised.
    QString caption(int which) const { return m_captions[which]; }

protected:
    void showProgress(int result, int total, const QString& statusText, int subPosition) override;
    void showEnd(bool succeeded) override;
    void changeEvent(QEvent* event) override;

private:
    void showCaption();

    QString m_captions[3];
    bool m_shortCaption = false;
    int m_percent = 0;
    class QProgressBar* m_subBar = nullptr;
};

// "COM1" … or "Ethernet 192.168.0.10": the PC side of a transfer as captions name it.
QString transferPortText(int pcPort, int ethernet, const char* ipText, int ipSize);
