#pragma once
// The system message page (dialog 289): name, group, comment, priority, text of the
// current language and number over SystemMessagePageModel. Number and priority of the
// panel's fixed messages (below 300) stay locked.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

class CCBObjektName;
class CDataExchange;
class QLineEdit;
class SystemMsgSheetModel;

class CPageSystemMessage : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 289;
    explicit CPageSystemMessage(SystemMsgSheetModel& sheet, QWidget* parent = nullptr);

    void ToControls();
    // Number and priority enabled as the rule says (what every paint does).
    void UpdateLocks();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    CCBObjektName* nameCombo() const { return m_name; }
    QLineEdit* prioEdit() const { return m_prio; }
    QLineEdit* numberEdit() const { return m_number; }
    QLineEdit* textEdit() const { return m_text; }

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void exchange(CDataExchange* dx);
    void modified();

    SystemMsgSheetModel& m_sheet;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_group = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_prio = nullptr;
    QLineEdit* m_text = nullptr;
    QLineEdit* m_number = nullptr;
    bool m_filling = false;
    bool m_edited = false;
};
