/*
 * Declares the dialog for editing one curve: a page of controls, the sheet around it and the
 * function that opens it. The page works on a CurveSheetModel that it holds by reference, while
 * the sheet holds that model by value, so the sheet has to outlive its page. Events from the
 * object pickers arrive at the page through the CCBObjektNameOwner overrides, where the control id
 * tells the pickers apart.
 */
#pragma once
// The curve sheet: its one page (dialog 300) over CurveSheetModel; and its entry.
#include "CCBObjektNameOwner.h"
#include "CurveSheetModel.h"
#include "ObjectSheet.h"

class CCBObjektName;
class CCBObjektNameEdit;
class CDataExchange;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// ObjectPage has to stay the first base: Qt's moc requires the QObject-derived class to come first
// in a multiple inheritance list.
class CPageCurve : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 300;
    explicit CPageCurve(CurveSheetModel& sheet, QWidget* parent = nullptr);

    void FillControls();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void OnCancel() override;

    CCBObjektName* nameCombo() const { return m_name; }
    CCBObjektNameEdit* firstPicker() const { return m_first; }
    CCBObjektNameEdit* secondPicker() const { return m_second; }
    QLineEdit* bufferEdit() const { return m_buffer; }
    QLineEdit* commentEdit() const { return m_comment; }
    QPushButton* secondButton() const { return m_secondButton; }
    QRadioButton* twoVariablesRadio() const { return m_two; }
    QRadioButton* firstOnlyRadio() const { return m_firstOnly; }
    QCheckBox* triggerOption() const { return m_option; }

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;

private:
    void exchange(CDataExchange* dx);
    void onSecondSwitch(bool on);
    void modified();

    // Not owned and never rebound, so the model must exist before the page is built and until it
    // is gone.
    CurveSheetModel& m_sheet;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_group = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_buffer = nullptr;
    CCBObjektNameEdit* m_first = nullptr;
    CCBObjektNameEdit* m_second = nullptr;
    QPushButton* m_firstButton = nullptr;
    QPushButton* m_secondButton = nullptr;
    QRadioButton* m_two = nullptr;
    QRadioButton* m_firstOnly = nullptr;
    QCheckBox* m_option = nullptr;
    bool m_filling = false;
};

class CSheetCurve : public ObjectSheet {
    Q_OBJECT
public:
    CSheetCurve(const QString& caption, CVisuDoc* doc, const QString* name, QWidget* parent = nullptr);
    ~CSheetCurve() override;

    CurveSheetModel& model() { return m_model; }
    CPageCurve* page() const { return m_page; }

private:
    // Destroyed before the ObjectSheet base, whose destructor is where Qt deletes remaining child
    // widgets. A page still alive at that point would refer to a dead model.
    CurveSheetModel m_model;
    CPageCurve* m_page = nullptr;
};

// Commands 32785, 32898 and 32937 show the sheet (the result id after OK or Cancel, else
// 0); delete (57632) answers -1 and deletes nothing; every other command answers 0.
qint32 OnPropertyCurve(CVisuDoc* doc, const QString* name);
