#pragma once
// The general page of a key assignment: name, comment, group, access level, the two
// modes and the key shown as its character, over KeyAssignSheetModel.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

#include <functional>

class CCBObjektName;
class KeyAssignSheetModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CPageKeyAssign_General : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 413;

    CPageKeyAssign_General(KeyAssignSheetModel& model, QWidget* parent = nullptr);

    // The controls show the model's values; the page is unmodified.
    void FillControls();

    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* levelCombo() const { return m_level; }
    QRadioButton* firstMode() const { return m_first; }
    QRadioButton* secondMode() const { return m_second; }

    // The sheet's apply; the sheet shows the page the apply stopped on.
    std::function<bool()> applySheet;

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    // CCBObjektNameOwner
    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

private:
    void changed();
    void collect();

    KeyAssignSheetModel& m_model;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_comment = nullptr;
    CCBObjektName* m_group = nullptr;
    QComboBox* m_level = nullptr;
    QLabel* m_levelLabel = nullptr;
    QRadioButton* m_first = nullptr;
    QRadioButton* m_second = nullptr;
    QLabel* m_key = nullptr;
    bool m_filling = false;
};
