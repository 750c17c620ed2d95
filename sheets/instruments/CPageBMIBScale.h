/*
 * Declares a page that keeps no settings of its own: it edits the model inside the sheet object
 * that it gets by reference. Loading runs through FillControls and saving through Exchange, which
 * the owning sheet can also call without leaving the page. The picker callbacks arrive through
 * CCBObjektNameOwner.
 */
#pragma once
// The scale page of the bar graph and pointer instrument sheet (dialog 293): layout,
// limits as constants or analog variables, decimals and colours, over BmibScaleModel,
// with the preview.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

class BmibSheetModel;
class CCBObjektNameEdit;
class CColorPickButton;
class CDataExchange;
class InstrumentPreview;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CPageBMIBScale : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 293;
    explicit CPageBMIBScale(BmibSheetModel& sheet, QWidget* parent = nullptr);

    void FillControls();
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnCancel() override;
    // The data exchange in save mode; false when a check failed.
    bool Exchange();

    // The accessors hand out child widgets of the page, which go with it; callers must not delete
    // them.
    QComboBox* positionBox() const { return m_position; }
    QComboBox* upperSource() const { return m_upperSource; }
    QComboBox* lowerSource() const { return m_lowerSource; }
    QLineEdit* upperConstant() const { return m_upperConst; }
    QLineEdit* lowerConstant() const { return m_lowerConst; }
    CCBObjektNameEdit* upperVariable() const { return m_upperVar; }
    CCBObjektNameEdit* lowerVariable() const { return m_lowerVar; }
    QRadioButton* horizontalRadio() const { return m_horizontal; }
    QRadioButton* verticalRadio() const { return m_vertical; }
    QCheckBox* middleCheck() const { return m_middle; }

    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

private:
    void exchange(CDataExchange* dx);
    // Expects 0 to 3: the 2 bit for vertical, the 1 bit for the entry of the position box.
    void applyLayout(int v);
    void showSources();
    void showScaleSwitch();
    void onUpperSource();
    void onLowerSource();
    void modified();

    // Not owned; the sheet model must outlive the page, because the handlers and the preview read
    // it.
    BmibSheetModel& m_sheet;
    QComboBox* m_position = nullptr;
    CColorPickButton* m_scaleColour = nullptr;
    CColorPickButton* m_frameColour = nullptr;
    QPushButton* m_upperButton = nullptr;
    QPushButton* m_lowerButton = nullptr;
    CCBObjektNameEdit* m_upperVar = nullptr;
    CCBObjektNameEdit* m_lowerVar = nullptr;
    QCheckBox* m_scaleOn = nullptr;
    QCheckBox* m_middle = nullptr;
    QCheckBox* m_reverse = nullptr;
    QComboBox* m_upperSource = nullptr;
    QComboBox* m_lowerSource = nullptr;
    QLineEdit* m_decimals = nullptr;
    QLineEdit* m_upperConst = nullptr;
    QLineEdit* m_lowerConst = nullptr;
    QRadioButton* m_horizontal = nullptr;
    QRadioButton* m_vertical = nullptr;
    InstrumentPreview* m_preview = nullptr;
    // True while FillControls runs, so that modified() ignores callbacks from the controls.
    bool m_filling = false;
};
