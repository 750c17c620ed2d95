#pragma once
// The base page of the bar graph and pointer instrument sheet (dialog 295): name, group,
// comment and the pointer symbol, over BmibBaseModel, with the preview.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

#include <functional>

class BmibSheetModel;
class CCBObjektName;
class CDataExchange;
class InstrumentPreview;
class QLineEdit;
class QPushButton;

class CPageBMIBBase : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 295;
    explicit CPageBMIBBase(BmibSheetModel& sheet, QWidget* parent = nullptr);

    void FillControls();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void OnCancel() override;

    CCBObjektName* nameCombo() const { return m_name; }
    QLineEdit* fontEdit() const { return m_font; }
    QLineEdit* codeEdit() const { return m_code; }
    QPushButton* symbolButton() const { return m_symbol; }
    InstrumentPreview* preview() const { return m_preview; }
    // Button 1397: the character table with the pointer's font and character.
    void OnPointerSymbol();
    // The scale page's exchange, run before the sheet stores (false stops the apply).
    std::function<bool()> exchangeOtherPages;

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;

private:
    void exchange(CDataExchange* dx);
    void onSymbolEdited();
    void modified();

    BmibSheetModel& m_sheet;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_group = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_font = nullptr;
    QLineEdit* m_code = nullptr;
    QPushButton* m_symbol = nullptr;
    InstrumentPreview* m_preview = nullptr;
    bool m_filling = false;
};

// Paints the sheet's object as the page editor shows it.
void paintBmibPreview(BmibSheetModel& sheet, QPainter& painter, const QRect& rect);
