#pragma once
// The address-definition page of the new-project wizard over TargetPcModel: five address
// texts with their lengths; the fault array's address follows the LED array's.
#include "ObjectSheet.h"
#include "TargetPcModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CPageTargetPc final : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 14022;
    static constexpr int IdReset = 1092, IdAckLabel = 1824;

    // The model outlives the page.
    explicit CPageTargetPc(TargetPcModel& model, QWidget* parent = nullptr);
    ~CPageTargetPc() override;

    TargetPcModel& model() { return m_model; }
    QLineEdit* addressEdit(TargetPcModel::Entry entry) const { return m_texts[entry]; }
    QComboBox* lengthCombo(TargetPcModel::Entry entry) const { return m_lengths[entry]; }
    // Shows the model: texts, enables and the length lists.
    void ShowAddresses();

    // Asked again on every activation: the protocol and station kind the sheet chose.
    std::function<void(int* protocolType, int* stationKind, bool* ackShown)> sheetChoice;

    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    TargetPcModel& m_model;
    QLineEdit* m_texts[TargetPcModel::EntryCount] = {};
    QComboBox* m_lengths[TargetPcModel::EntryCount] = {};
    QLabel* m_ackLabel = nullptr;
    int m_lastProtocol = 0;
    int m_lastKind = -1;
    bool m_filling = false;
};
