#pragma once
// The editor both condition pages share, without a window: a working list of conditions
// (operand texts without their type letter), the line for a new condition, showing,
// checking and accepting the edited condition, deleting one, and the questions asked
// when the user leaves an edit not yet accepted. The hide-condition page edits an
// element variable and an action; the colour page edits a colour pair instead.
//
//     ConditionEditorModel editor(doc, ConditionEditorModel::hidePage(true, device));
//     editor.SetList(records);  editor.SelectLine(0);
//     editor.edit.op1 = 3; ...  editor.MarkEdited();
//     if (editor.AcceptCondition()) ...
#include "ArrayRecords.h"
#include "SchemaPages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CVisuDoc;

// A constant compared with a variable: an optional first '+' or '-', at most one '.',
// not as the last character, every other character a digit.
bool IsConstantNumber(const QString& text);

// What the editor's controls hold.
struct ConditionEdit {
    char elementType = 'A';
    qint32 elementId = -1;  // -1 no variable
    QString elementName;    // the picker's text
    int op1 = 0, op2 = 0;   // 0 no comparison, 1..7
    char type1 = 'K', type2 = 'K';
    QString text1, text2;   // constants
    qint32 var1 = 0, var2 = 0;
    QString name1, name2;   // the pickers' texts
    int join = 2;           // 0 "&&", 1 "||", 2 none
    int action = 0;         // 0 hide, 1 second action
    // Colour page.
    int foreground = 0, background = 15;
    bool special = false;
};

struct ConditionFailure {
    unsigned message = 0;  // 0: failed without a message
    int control = 0;
};

class ConditionEditorModel {
public:
    struct Options {
        bool element = true;          // the hide-condition page edits an element
        bool colours = false;         // the colour page keeps a colour per condition
        int constantLimit = 31;       // characters of a constant
        bool secondAction = false;    // the owner allows the second action
        bool specialAttribute = false;  // the device has the special attribute
        bool markModifiedOnAccept = true;
        // Controls the checks point at.
        int idElement = 1145, idConstant1 = 1006, idConstant2 = 1017, idVariable1 = 1633, idVariable2 = 1634;
    };
    static constexpr unsigned TextNewLine = 51503, TextFieldValue = 51504, TextNoOperator = 51505,
                              TextNoJoin = 51506, TextDelete = 51535, TextConstantLength = 51637,
                              TextNotNumber = 55728, TextUnaccepted = 68, CaptionUnaccepted = 81;
    // The operator and join texts of the page's lists.
    static constexpr unsigned TextOperators = 55700;  // 55700 + index, 0..7
    static constexpr unsigned TextJoins = 55708;      // 55708 "&&", 55709 "||", 55710 none

    ConditionEditorModel(CVisuDoc* doc, const Options& options);

    // Working list (owned copies).
    std::vector<svCondition> conditions;
    std::vector<svColor> colours;
    std::vector<svCondition> removedConditions;
    std::vector<svColor> removedColours;

    // The controls of the editor.
    ConditionEdit edit;
    bool unacceptedEdit = false;
    bool listChanged = false;
    bool modified = false;
    // While accepting, the element and operand names come from the pickers.
    bool describeFromEdit = false;
    // The variable type the number rule follows where the page has no element (the
    // general page's, on the colour page).
    std::function<char()> numberRuleType;

    const Options& options() const { return m_options; }
    int selectedLine() const { return m_line; }

    QStringList Lines() const;
    QString DescribeCondition(const svCondition& c) const;
    // Line 0: a fresh scratch condition; line i: working-list entry i-1. Clears the
    // unaccepted-edit flag.
    void SelectLine(int line);
    void ResetNewCondition();
    // The current condition into the editor.
    void ShowCondition();
    // Every edit marks the editor; operator index 0 sets the join to none.
    void MarkEdited() { unacceptedEdit = true; }
    void SetOperator(int which, int index);
    void SetOperandType(int which, char letter);
    void SetElementType(char letter);

    // 1 valid, 0 with the failure filled.
    int CheckCondition(ConditionFailure* failure) const;
    // Check with messages, then take the edit into the list; false when it failed.
    bool AcceptCondition();
    // The Delete key on the selected line: question 51535; true when deleted.
    bool DeleteSelected();
    // A click on another line: asks first while an edit is not accepted; true when the
    // line became the selected one.
    bool ClickLine(int line);
    // The data exchange when the page is left: false keeps the page (No).
    bool LeavePage();

    const svCondition& current() const { return m_line > 0 ? conditions[std::size_t(m_line - 1)] : m_scratch; }

private:
    svCondition& currentRef() { return m_line > 0 ? conditions[std::size_t(m_line - 1)] : m_scratch; }
    QString variableName(char type, qint32 id) const;
    QString operandText(quint8 type, const QString& value, const QString& editName) const;
    bool numberRuleApplies() const;

    CVisuDoc* m_doc;
    Options m_options;
    int m_line = 0;
    svCondition m_scratch;
    svColor m_scratchColour;
};
