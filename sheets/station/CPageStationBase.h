#pragma once
// The station page: name, group, comment, station number or IP address, data master and
// the protocol's options over StationPageModel, with the list of the station's PCs.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"
#include "StationPageModel.h"

class CCBObjektName;
class QCheckBox;
class CCBObjektNameText;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class CPageStationBase final : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 217;
    static constexpr int IdName = 1123, IdGroup = 1207, IdComment = 2033, IdPcList = 2025, IdNumber = 2034,
                         IdSecondNumber = 2035, IdDataMaster = 2030, IdOptionCheck = 1638, IdChoice0 = 1639,
                         IdChoice1 = 1640, IdChoice2 = 1641, IdChoiceGroup = 1642, IdIp = 1900, IdLabel = 1526;

    // The model outlives the page. pcListText builds the text of 2025 (the sheet's pages).
    CPageStationBase(StationPageModel& model, std::function<QString()> pcListText, QWidget* parent = nullptr);
    ~CPageStationBase() override;

    StationPageModel& model() { return m_model; }
    // Fills the controls from the model.
    void ShowStation();
    // The controls into the model and the page's checks; false keeps the page open.
    bool SaveControls();
    QString currentName() const;
    void UpdateChangeMask();

    CCBObjektName* nameCombo() const { return m_name; }
    QLineEdit* numberEdit() const { return m_number; }
    QLineEdit* ipEdit() const { return m_ip; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    // CCBObjektNameOwner
    void OnObjSelEndOk(long id, int) override;
    bool OnObjCheckChange(long, int) override { return true; }
    void OnObjEditChange(long, int) override;
    void OnObjNameFocus(long, int) override {}
    void OnObjNewObj(long, int) override;
    void OnObjCopyAsObj(long, int) override;
    void OnObjRenameObj(long, int) override;

    // The sheet's load (1030); tests and the name combo reach the sheet through it.
    std::function<int(qint32 id, int fromCopy)> sheetLoad;

private:
    void applyDisplayOptions();

    StationPageModel& m_model;
    std::function<QString()> m_pcListText;
    CCBObjektName* m_name = nullptr;
    CCBObjektNameText* m_group = nullptr;
    QLineEdit* m_comment = nullptr;
    QPlainTextEdit* m_pcList = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_secondNumber = nullptr;
    QCheckBox* m_dataMaster = nullptr;
    QCheckBox* m_optionCheck = nullptr;
    QGroupBox* m_choiceGroup = nullptr;
    QRadioButton* m_choice[3] = {};
    QLineEdit* m_ip = nullptr;
    QLabel* m_ipLabel = nullptr;
    QLabel* m_label = nullptr;
    bool m_filling = false;
};

// The dotted form of an IP address (first octet in the highest byte) and back; false when
// the text is not four numbers 0 to 255.
QString IpText(quint32 ip);
bool ParseIpText(const QString& text, quint32* ip);
