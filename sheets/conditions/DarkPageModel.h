#pragma once
// The hide-condition page without its window: the owner's condition set copied into the
// shared editor when the page opens, and copied back (type letters in front of the
// operands again) when the owner stores. The set writes itself with its owner.
#include "ConditionEditorModel.h"

class CDark;

class DarkPageModel {
public:
    // secondAction: the owner allows the second action (the page sheet passes false).
    DarkPageModel(CVisuDoc* doc, CDark& set, bool secondAction);

    ConditionEditorModel& editor() { return m_editor; }
    bool secondAction() const { return m_secondAction; }
    // Caption text: 5667 hide conditions, 5668 with the second action.
    unsigned captionText() const { return m_secondAction ? 5668 : 5667; }

    void ReadConditions();
    // Only a changed list reaches the set.
    void StoreConditions();
    // The ids the owner's store gave, into the working list.
    void TakeStoredIds();

private:
    CDark& m_set;
    bool m_secondAction;
    ConditionEditorModel m_editor;
};
