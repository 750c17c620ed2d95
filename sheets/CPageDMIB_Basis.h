/*
 * Joins a sheet page with the callback interface of the object combos, so one object receives both
 * the page calls (activate, leave, apply) and the combo notifications. Those carry an id or value
 * plus a control id, which tells the combos apart. The page edits the sheet model it is given and
 * hands out its controls through const accessors; controls that exist once per state are picked by
 * number.
 */
#pragma once
// The basic page of the digital variable sheet (dialog 280): name, group, comment, access
// mode, default state and the two state texts (CCBObjektText) over DmibBasisModel.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

class CCBObjektName;
class CCBObjektText;
class CDataExchange;
class DmibSheetModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CPageDMIB_Basis : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 280;
    explicit CPageDMIB_Basis(DmibSheetModel& sheet, QWidget* parent = nullptr);

    void FillControls();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    QString nameText() const;
    CCBObjektName* nameCombo() const { return m_name; }
    // State 0 gives the first combo and any other number the second, so 1 and 2 both return
    // m_text1.
    CCBObjektText* textCombo(int state) const { return state == 0 ? m_text0 : m_text1; }
    QLineEdit* startNumberEdit() const { return m_start; }
    QRadioButton* defaultButton(int state) const { return state == 0 ? m_default0 : m_default1; }

    // CCBObjektNameOwner
    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;
    void OnObjRenameObj(long id, int controlId) override;
    void OnObjCharMap(long value, int controlId) override;

private:
    void exchange(CDataExchange* dx);
    void modified();
    int stateOf(int controlId) const;

    // Held by reference, so the sheet model has to outlive the page.
    DmibSheetModel& m_sheet;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_group = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_plcText = nullptr;
    QComboBox* m_mode = nullptr;
    QRadioButton* m_default0 = nullptr;
    QRadioButton* m_default1 = nullptr;
    CCBObjektText* m_text0 = nullptr;
    CCBObjektText* m_text1 = nullptr;
    QCheckBox* m_option = nullptr;
    QLineEdit* m_start = nullptr;
    bool m_filling = false;
};
