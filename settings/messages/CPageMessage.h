/*
 * Declares a page that edits a record it does not own. The sheet model holds the values and the
 * modified mark, and the page holds the controls plus a guard for filling them. Overrides from the
 * object name owner bring combo box events back here.
 */
#pragma once
// The first page of the error and status message sheet (dialog 709): name, group, text
// with references, comment, PLC address, priority, number and the ten reaction flags
// over StoermeldSheetModel.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

#include <array>

class CCBObjektName;
class CDataExchange;
class CRefEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class StoermeldSheetModel;

class CPageMessage : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 709;
    CPageMessage(StoermeldSheetModel& model, PropertySheet* sheet, QWidget* parent = nullptr);

    // Record to controls.
    void ToControls();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void OnCancel() override;

    CCBObjektName* nameCombo() const { return m_name; }
    CRefEdit* textEdit() const { return m_text; }
    QLineEdit* prioEdit() const { return m_prio; }
    QLineEdit* numberEdit() const { return m_number; }
    // The index is not checked and must be 0 to 9.
    QCheckBox* box(int index) const { return m_boxes[std::size_t(index)]; }
    QLabel* plcText() const { return m_plcText; }

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;

private:
    void exchange(CDataExchange* dx);
    void modified();

    // Held by reference, so the model must outlive the page.
    StoermeldSheetModel& m_model;
    PropertySheet* m_sheet;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_group = nullptr;
    CRefEdit* m_text = nullptr;
    QLineEdit* m_comment = nullptr;
    QLabel* m_plcText = nullptr;
    QLineEdit* m_prio = nullptr;
    QLineEdit* m_number = nullptr;
    // The code file fills this in a loop up to msgflags::BoxCount, so that count must not exceed
    // 10.
    std::array<QCheckBox*, 10> m_boxes{};
    // True only while ToControls runs; modified() ignores calls during that time.
    bool m_filling = false;
};
