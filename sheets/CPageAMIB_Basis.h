#pragma once
// The basic page of the analog variable sheet (dialog 284): the controls over
// AmibBasisModel. Its exchange checks what the user typed; its apply hands the sheet
// the store.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

class AmibSheetModel;
class CCBObjektName;
class CCBObjektNameEdit;
class CDataExchange;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CPageAMIB_Basis : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 284;
    explicit CPageAMIB_Basis(AmibSheetModel& sheet, QWidget* parent = nullptr);

    // Fills the controls from the model (after building and every load).
    void FillControls();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void OnCancel() override;

    QString nameText() const;
    CCBObjektName* nameCombo() const { return m_name; }
    QCheckBox* scalingCheck() const { return m_scaling; }

    // CCBObjektNameOwner
    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNameFocus(long value, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;
    void OnObjRenameObj(long id, int controlId) override;

private:
    void exchange(CDataExchange* dx);
    void onTypeChanged();
    void onScalingToggled();
    void applyDeviceRules();
    void modified();

    AmibSheetModel& m_sheet;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_group = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_plcText = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_decimals = nullptr;
    CCBObjektNameEdit* m_upper = nullptr;
    CCBObjektNameEdit* m_lower = nullptr;
    QPushButton* m_upperButton = nullptr;
    QPushButton* m_lowerButton = nullptr;
    QLineEdit* m_default = nullptr;
    QComboBox* m_mode = nullptr;
    QCheckBox* m_option = nullptr;
    QCheckBox* m_scaling = nullptr;
    bool m_filling = false;
};
