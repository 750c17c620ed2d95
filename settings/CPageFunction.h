#pragma once
// The function page: the functions an object triggers, in order, and the values of their
// parameters. A thin window over FunctionPageModel; the variable sheets add it through
// the function page factory.
#include "CCBObjektNameOwner.h"
#include "PropertySheet.h"

#include <QMap>

class CCBObjektName;
class CCBObjektNameEdit;
class CDragListBoxEx;
class CVisuDoc;
class FunctionPageModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

class CPageFunction : public PropertyPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    enum : int {
        TemplateId = 274,
        IdConstant = 1456, IdConstantString = 1457, IdAnalog = 1458, IdDigital = 1460, IdString = 1462,
        IdCurve = 1463, IdTextList = 1464, IdAdd = 1465, IdFunctions = 1466, IdTake = 1468, IdPage = 1470,
        IdEvents = 1471, IdParameters = 1472, IdOffered = 1473, IdHint = 1474, IdDescription = 1475,
        IdBack = 1478, IdEdit = 1480, IdRemove = 1830,
        MenuId = 4251, CmdHelp = 4252, CmdRemove = 4253,
    };

    CPageFunction(FunctionPageModel& model, CVisuDoc* doc, QWidget* parent = nullptr);
    ~CPageFunction() override;

    FunctionPageModel& model() { return m_model; }

    // The controls, for the sheet and the tests.
    CDragListBoxEx* functionList() const { return m_functions; }
    QListWidget* offeredList() const { return m_offered; }
    QTableWidget* parameterList() const { return m_parameters; }
    QLineEdit* constantEdit() const { return m_constant; }
    QLineEdit* constantStringEdit() const { return m_constantString; }
    CCBObjektNameEdit* picker(char letter) const { return m_pickers.value(letter); }
    CCBObjektName* pageCombo() const { return m_page; }
    QPushButton* button(int id) const;
    QWidget* currentEditor() const { return m_editor; }
    bool addMode() const { return m_addMode; }

    // The window's first showing (the page's OnInitDialog).
    void OnInitDialog();
    // Fills the function list from the model and selects the model's function.
    void FillFunctions();
    // Selection in the function list; false when the old function kept it.
    bool OnSelchangeFunctions(int row);
    // A parameter row is to become selected; false keeps the old one.
    bool OnSelectParameter(int row);
    // Takes the selected parameter's value from its editor; false when it is not valid.
    bool TakeParameterValue();
    void OnAdd();
    void OnTake();
    void OnBack();
    void OnRemove();
    void OnEvents();
    void OnEditObject();
    void OnDropped();
    // The popup menu 4251 for a function (fromFunctions) or an offered entry; null when
    // the item's function number is 0.
    std::unique_ptr<QMenu> BuildContextMenu(bool fromFunctions, int row);
    // F1 on an entry: the help topic of its function number; false when it has none.
    bool ShowFunctionHelp(bool fromFunctions, int row);

    // PropertyPage
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    // CCBObjektNameOwner
    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowParameters();
    void ShowOffered(int index);
    void SetEditor(char letter);
    void UpdateParameterRow(int row);
    void SetAddMode(bool on);
    void PickerChanged(int controlId);
    qint32 offeredNumber(int row) const;

    FunctionPageModel& m_model;
    CVisuDoc* m_doc;
    CDragListBoxEx* m_functions = nullptr;
    QListWidget* m_offered = nullptr;
    QTableWidget* m_parameters = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_hint = nullptr;
    QLineEdit* m_constant = nullptr;
    QLineEdit* m_constantString = nullptr;
    QMap<char, CCBObjektNameEdit*> m_pickers;
    CCBObjektName* m_page = nullptr;
    QMap<int, QPushButton*> m_buttons;
    QWidget* m_editor = nullptr;
    bool m_initialised = false;
    bool m_addMode = false;
    bool m_filling = false;
    bool m_openEditorOnFailure = true;
};

// Puts the real function page into the variable sheets' factories.
void installFunctionPage();
