/*
 * Copies a field's colour conditions into the shared editor and back, translating the form of the
 * operands on the way. The field keeps the type letter in front of the value, the editor keeps the
 * bare value beside MibType1 and MibType2. Conditions and colours are parallel lists, so the
 * colour at an index belongs to the condition at that index.
 */
#include "ColorPageModel.h"

#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "DynFieldColorLists.h"

namespace {

ConditionEditorModel::Options colourOptions(CVisuDoc* doc)
{
    ConditionEditorModel::Options o;
    o.element = false;
    o.colours = true;
    // Longer constants would reach the field cut, comparing with another value.
    o.constantLimit = ColorPageModel::ConstantLimit;
    o.specialAttribute = doc && doc->currentDevice() && doc->currentDevice()->HasSpecialAttribute() != 0;
    o.markModifiedOnAccept = false;
    // These ids must equal the constant and picker ids in CPageDDIBColor::PageIds, or a failed
    // check cannot focus the right control.
    o.idConstant1 = 1006;
    o.idConstant2 = 1017;
    o.idVariable1 = 1621;
    o.idVariable2 = 1622;
    return o;
}

}  // namespace

ColorPageModel::ColorPageModel(CVisuDoc* doc, DynFieldColorLists& field) : m_field(field), m_editor(doc, colourOptions(doc))
{
    // Asked at check time, so a later change of the field's type counts. The lambda holds this, so
    // the model must stay at its address.
    m_editor.numberRuleType = [this] { return m_field.variableType(); };
    ReadColorConditions();
    m_editor.SelectLine(0);
}

void ColorPageModel::ReadColorConditions()
{
    m_editor.conditions.clear();
    for (svCondition c : m_field.colorConditions()) {
        // Drops the leading type letter: "A57" becomes "57", which the editor can read as an id.
        c.Mib1 = c.Mib1.toString().mid(1, ConstantLimit);
        c.Mib2 = c.Mib2.toString().mid(1, ConstantLimit);
        m_editor.conditions.push_back(c);
    }
    m_editor.colours = m_field.conditionColors();
    m_editor.removedConditions = m_field.removedColorConditions();
    m_editor.removedColours = m_field.removedConditionColors();
}

void ColorPageModel::StoreColorConditions()
{
    std::vector<svCondition>& out = m_field.colorConditions();
    out.clear();
    for (svCondition c : m_editor.conditions) {
        // Puts the letter back, so "57" of type 'A' is stored as "A57". An unused operand is empty
        // with type 'K' and goes out as "K", which reads back as empty.
        c.Mib1 = QString(QChar(c.MibType1) + c.Mib1.toString().left(ConstantLimit));
        c.Mib2 = QString(QChar(c.MibType2) + c.Mib2.toString().left(ConstantLimit));
        out.push_back(c);
    }
    m_field.conditionColors() = m_editor.colours;
    m_field.removedColorConditions() = m_editor.removedConditions;
    m_field.removedConditionColors() = m_editor.removedColours;
}

// Copies ids by position up to the shorter list, so that the next store hands them back with their
// conditions.
void ColorPageModel::TakeStoredIds()
{
    const std::vector<svCondition>& conditions = m_field.colorConditions();
    for (std::size_t i = 0; i < conditions.size() && i < m_editor.conditions.size(); ++i) {
        m_editor.conditions[i].ParentID = conditions[i].ParentID;
        m_editor.conditions[i].ID = conditions[i].ID;
    }
    const std::vector<svColor>& colours = m_field.conditionColors();
    for (std::size_t i = 0; i < colours.size() && i < m_editor.colours.size(); ++i) {
        m_editor.colours[i].ParentID = colours[i].ParentID;
        m_editor.colours[i].ID = colours[i].ID;
    }
}
