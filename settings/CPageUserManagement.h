#pragma once
// First page of the user-management sheet: the variables and numbers of the panel's
// user-management function, in a basic and (when the definition file has it) an
// extended view.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"
#include "UserManagementModel.h"

#include <QList>

#include <functional>

class CCBObjektNameEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CPageUserManagement : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1946;
    static constexpr int IdExtended = 2877;
    static constexpr int NumberIds[4] = {12013, 12015, 12016, 12017};
    static constexpr int ClassIds[3] = {12018, 12019, 12020};

    explicit CPageUserManagement(QWidget* parent = nullptr);

    UserManagementModel& model() { return m_model; }
    // Fills the controls from the model (after Read).
    void ShowValues();
    CCBObjektNameEdit* picker(int slot) const { return m_pickers.value(slot); }
    QLineEdit* numberEdit(int n) const { return m_numbers[n]; }

    // The sheet's apply: every page of the sheet stores, in order.
    std::function<bool()> applyHandler;

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

signals:
    void firstActivation();

private:
    void switchView();
    void changed();

    UserManagementModel m_model;
    QList<CCBObjektNameEdit*> m_pickers;
    QList<QPushButton*> m_editButtons;
    QLineEdit* m_numbers[4] = {};
    QRadioButton* m_classes[3] = {};
    QPushButton* m_extended = nullptr;
    bool m_filling = false;
    bool m_activated = false;
};
