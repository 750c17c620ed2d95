#pragma once
// The project's two anchor string variables ([Anker04ID], [Anker05ID]) and its 20-character
// machine text. Each variable is chosen in an object picker that also opens its sheet;
// the uses move through a use-counter buffer that Cancel takes back.
//
//     CDlgPickTwoObjects dlg(mainWindow);
//     dlg.Setup(doc);
//     dlg.DoModal();        // the result does not matter: OK wrote what changed
#include "CCBObjektNameOwner.h"
#include "CUpdateUseCount.h"

#include <QDialog>
#include <QString>

class CCBObjektNameEdit;
class CVisuDoc;
class QLineEdit;
class QToolButton;

class CDlgPickTwoObjects : public QDialog, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 712;
    static constexpr int FirstPickerId = 1745;
    static constexpr int SecondPickerId = 1746;
    static constexpr int FirstEditButtonId = 1747;
    static constexpr int SecondEditButtonId = 1748;
    static constexpr int MachineTextId = 1749;
    static constexpr int MachineTextLength = 20;

    explicit CDlgPickTwoObjects(QWidget* parent = nullptr);
    ~CDlgPickTwoObjects() override;

    void Setup(CVisuDoc* document);
    // Reads the values, registers as the current dialog and fills the controls.
    void OnInitDialog();
    // Initialisation, then the dialog through the modal runner.
    int DoModal();

    CCBObjektNameEdit* firstPicker() const { return m_first; }
    CCBObjektNameEdit* secondPicker() const { return m_second; }
    QLineEdit* machineTextEdit() const { return m_machineText; }
    bool isModified() const { return m_bModified; }
    CUpdateUseCount& uses() { return m_uses; }

    // The sheet of the variable a picker shows (buttons 1747 and 1748).
    void OnEditFirst();
    void OnEditSecond();

    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

public slots:
    void accept() override;
    void reject() override;
    void done(int result) override;

private:
    void read();
    bool exchange();
    void write();

    CVisuDoc* m_pDoc = nullptr;
    bool m_bModified = false;
    int m_nState = -1;
    long m_lFirst = 0;
    long m_lSecond = 0;
    CUpdateUseCount m_uses;
    QString m_strMachineText;
    CCBObjektNameEdit* m_first = nullptr;
    CCBObjektNameEdit* m_second = nullptr;
    QToolButton* m_editFirst = nullptr;
    QToolButton* m_editSecond = nullptr;
    QLineEdit* m_machineText = nullptr;
};
