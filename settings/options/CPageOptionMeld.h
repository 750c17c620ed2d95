#pragma once
// The page of the project options that edits how error or status messages are shown: the
// three state marks, state colours and background, the print record, two digital
// variables and the option bits. Thin over MessageDisplayOptions.
#include "CCBObjektNameOwner.h"
#include "FilteredNameLists.h"
#include "MessageDisplayOptions.h"
#include "ObjectSheet.h"

class CCBObjektName;
class CCBObjektNameEdit;
class CColorPickButton;
class QAbstractButton;
class QComboBox;
class QLineEdit;

class CPageOptionMeld : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 711;
    static constexpr int IdMarks[3] = {1674, 1676, 1678};
    static constexpr int IdColors[4] = {1639, 1640, 1641, 1710};
    static constexpr int IdPrint = 1689, IdPrintLabel = 1670, IdDigital1 = 1669, IdDigital2 = 1671;
    static constexpr int IdEdit1 = 1713, IdEdit2 = 1714;
    static constexpr unsigned short PrintFlags = 145;

    CPageOptionMeld(CVisuDoc* doc, int errors, QWidget* parent = nullptr);
    MessageDisplayOptions& model() { return m_model; }
    // After Read: the controls from the model, enabled and hidden by the device.
    void Show();
    // The exchange's save direction; false (the focus on it) when a picker or the print
    // record names no object.
    bool TakeControls();
    // Buttons 1713 and 1714: the editor of the variable in picker 1669 or 1671 (or of a
    // new one); the id it stored, 0 or less when none.
    long EditDigital(int picker);
    CCBObjektName* printCombo() const;
    CCBObjektNameEdit* picker(int id) const;
    QAbstractButton* button(int id) const;
    QLineEdit* edit(int id) const;

    bool OnSetActive() override;
    void OnCancel() override { m_model.Rollback(); }
    bool OnApply() override;

    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

private:
    void setChanged();

    MessageDisplayOptions m_model;
    // The print records of the combo.
    CTypedNameList m_printRecords;
    CVisuDoc* m_doc;
    bool m_showing = false;
};
