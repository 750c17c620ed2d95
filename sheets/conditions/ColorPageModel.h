#pragma once
// The colour page of a dynamic field without its window: the field's colour conditions
// and colours copied into the shared editor at construction, handed back whole on every
// store of the general page.
#include "ConditionEditorModel.h"

class DynFieldColorLists;

class ColorPageModel {
public:
    // A constant reaches the field with at most this many characters.
    static constexpr int ConstantLimit = 30;

    ColorPageModel(CVisuDoc* doc, DynFieldColorLists& field);

    ConditionEditorModel& editor() { return m_editor; }
    // The check box of the special attribute is shown only when the device has it.
    bool specialAttributeShown() const { return m_editor.options().specialAttribute; }

    void ReadColorConditions();
    void StoreColorConditions();
    void TakeStoredIds();

private:
    DynFieldColorLists& m_field;
    ConditionEditorModel m_editor;
};
