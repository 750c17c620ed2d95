#pragma once
// The page of the project options that edits how error or status messages are shown: the
// three state marks, state colours and background, the print record, two digital
// variables and the option bits. Thin over MessageDisplayOptions.
#include "MessageDisplayOptions.h"
#include "ObjectSheet.h"

class CCBObjektNameEdit;
class CColorPickButton;
class QAbstractButton;
class QComboBox;
class QLineEdit;

class CPageOptionMeld : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 711;
    static constexpr int IdMarks[3] = {1674, 1676, 1678};
    static constexpr int IdColors[4] = {1639, 1640, 1641, 1710};
    static constexpr int IdPrint = 1689, IdPrintLabel = 1670, IdDigital1 = 1669, IdDigital2 = 1671;

    CPageOptionMeld(CVisuDoc* doc, int errors, QWidget* parent = nullptr);
    MessageDisplayOptions& model() { return m_model; }
    // After Read: the controls from the model, enabled and hidden by the device.
    void Show();
    // The exchange's save direction.
    void TakeControls();
    QAbstractButton* button(int id) const;
    QLineEdit* edit(int id) const;

    bool OnSetActive() override;
    void OnCancel() override { m_model.Rollback(); }
    bool OnApply() override;

private:
    void setChanged();

    MessageDisplayOptions m_model;
    CVisuDoc* m_doc;
    bool m_showing = false;
};
