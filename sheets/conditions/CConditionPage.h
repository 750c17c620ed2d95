#pragma once
// The window both condition pages share over ConditionEditorModel: the list with the line
// for a new condition, the two comparisons with their operands, the join and the accept
// button. A click on another line or leaving the page with an edit not yet accepted asks
// first; Delete in the list removes the selected condition.
#include "ConditionEditorModel.h"
#include "ObjectSheet.h"

class CCBObjektNameEdit;
class CTypeLetterCombo;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

class CConditionPage : public ObjectPage {
    Q_OBJECT
public:
    struct Ids {
        int list, op1, type1, picker1, constant1, open1, op2, type2, picker2, constant2, open2, join, accept;
    };

    CConditionPage(int templateId, ConditionEditorModel& editor, CVisuDoc* doc, const Ids& ids,
                   QWidget* parent = nullptr);

    // As the accept button; the owning sheet routes Return here.
    bool AcceptCondition();
    void FillList();
    // The current condition into the controls.
    void ShowCondition();
    QListWidget* list() const { return m_list; }

    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Return accepts the edited condition instead of closing the sheet.
    void keyPressEvent(QKeyEvent* event) override;
    // The controls of the subclass into the model and back.
    virtual void collectExtra() {}
    virtual void showExtra() {}
    // Before the check: a typed name no variable has yet is created through the variable's
    // sheet; false (focus on the picker) when none was made.
    virtual bool createUnknownExtra() { return true; }
    bool createUnknown(CCBObjektNameEdit* picker, char letter);
    QGridLayout* grid() const { return m_grid; }
    void edited();
    ConditionEditorModel& m_editor;
    CVisuDoc* m_doc;
    bool m_filling = false;

private:
    struct Operand {
        QComboBox* op;
        CTypeLetterCombo* type;
        CCBObjektNameEdit* picker;
        QLineEdit* constant;
        QPushButton* open;
        int pickerId;
    };
    Operand makeOperand(int row, unsigned title, int opId, int typeId, int pickerId, int constantId, int openId);
    void showOperand(const Operand& o, char type, const QString& text, qint32 var);
    void collect();
    bool createUnknownVariables();

    Ids m_ids;
    QGridLayout* m_grid;
    QListWidget* m_list;
    Operand m_first;
    Operand m_second;
    QComboBox* m_join;
};
