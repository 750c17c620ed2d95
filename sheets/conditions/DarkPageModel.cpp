/*
 * Converts conditions between their stored form, where each operand text starts with its type
 * letter, and the editor's working form without it. The constructor fills the working list, and
 * StoreConditions rebuilds the records from it. TakeStoredIds then copies ids back by position, so
 * the working list must keep its order between those two calls.
 */
#include "DarkPageModel.h"

#include "CDark.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"

namespace {

ConditionEditorModel::Options hideOptions(CVisuDoc* doc, bool secondAction)
{
    ConditionEditorModel::Options o;
    o.secondAction = secondAction;
    o.specialAttribute = doc && doc->currentDevice() && doc->currentDevice()->HasSpecialAttribute() != 0;
    return o;
}

QString withoutLetter(const FixedText<32>& text)
{
    // With 'K' as the type, "K12" becomes "12"; an empty text stays empty.
    return text.toString().mid(1);
}

}  // namespace

DarkPageModel::DarkPageModel(CVisuDoc* doc, CDark& set, bool secondAction)
    : m_set(set), m_secondAction(secondAction), m_editor(doc, hideOptions(doc, secondAction))
{
    m_editor.modified = m_editor.listChanged = set.changed();
    ReadConditions();
    m_editor.SelectLine(0);
}

void DarkPageModel::ReadConditions()
{
    m_editor.conditions.clear();
    for (svCondition c : m_set.records()) {
        c.Mib1 = withoutLetter(c.Mib1);
        c.Mib2 = withoutLetter(c.Mib2);
        c.ColorID = 0;
        m_editor.conditions.push_back(c);
    }
}

void DarkPageModel::StoreConditions()
{
    if (!m_editor.listChanged)
        return;
    // Both flags change before the copy, so a second call without a new edit leaves the records
    // alone.
    m_set.setChanged(true);
    m_editor.listChanged = false;
    std::vector<svCondition>& records = m_set.records();
    records.clear();
    for (svCondition c : m_editor.conditions) {
        c.Mib1 = QString(QChar(c.MibType1) + c.Mib1.toString());
        c.Mib2 = QString(QChar(c.MibType2) + c.Mib2.toString());
        c.ColorID = 0;
        records.push_back(c);
    }
}

void DarkPageModel::TakeStoredIds()
{
    const std::vector<svCondition>& records = m_set.records();
    for (std::size_t i = 0; i < records.size() && i < m_editor.conditions.size(); ++i) {
        m_editor.conditions[i].ParentID = records[i].ParentID;
        m_editor.conditions[i].ID = records[i].ID;
    }
}
