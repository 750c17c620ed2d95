#pragma once
// The driver page of the server connection: the TCP download page with four more options
// (hide password, send to printer, and for the state without connection a disconnected-state
// option or a backup value), kept inside [Stopbits] and [Parity].
#include "CPageDRIVER___Netrun.h"
#include "NetrunAnswers.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

class CPageDRIVER___Servane : public CPageDRIVER___Netrun {
public:
    explicit CPageDRIVER___Servane(QWidget* hostPage, QWidget* parent = nullptr);

    const ServaneOptions& options() const { return m_options; }
    // Stop bits and parity carry the options: every constant stands.
    int OnDrvPageConst(int message, QString* text) override;

protected:
    bool CheckParameters(CDataExchange& dx) override;
    void LoadOptions(const svDRIVER& driver) override;
    void ShowOptions() override;
    bool TakeOptions(CDataExchange& dx) override;
    void SaveOptions(svDRIVER& driver) override;

private:
    void enableBackup();

    ServaneOptions m_options;
    QCheckBox* m_hidePassword = nullptr;
    QCheckBox* m_sendToPrinter = nullptr;
    QGroupBox* m_stateBox = nullptr;
    QCheckBox* m_disconnected = nullptr;
    QLineEdit* m_backup = nullptr;
};
