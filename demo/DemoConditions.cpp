/*
 * Gives two fields of the demo's start page a condition each and stores the page. The hide
 * condition is saved as a group of its own, and the field refers to it by id; the colour condition
 * is put into the field's own lists. Both fields are looked up before anything is saved, so a page
 * that lacks one gets no stray group.
 */
#include "DemoConditions.h"

#include "CDark.h"
#include "CDrawDynField.h"
#include "CVisuDoc.h"
#include "DocumentClipboard.h"
#include "DocumentEditor.h"
#include "DrawPage.h"

namespace {

// The first object on the page with both the shape and the variable; null when there is none.
CDrawDynField* fieldOf(DrawPage& page, int shape, qint32 variable)
{
    for (CDrawObj* object : page.objects()) {
        auto* field = dynamic_cast<CDrawDynField*>(object);
        if (field && field->m_nShape == shape && field->m_recField.MibID == variable)
            return field;
    }
    return nullptr;
}

// Operator indexes of the condition pages' lists.
constexpr quint8 Equal = 1, Greater = 5;

}  // namespace

bool addStartPageConditions(CVisuDoc& doc, const DemoProjectIds& ids)
{
    DocumentEditor editor(&doc);
    DrawPage page(&editor);
    if (!page.Open(5, ids.startPage))
        return false;
    CDrawDynField* setValue = fieldOf(page, ShapeSetValue, ids.temperature);
    CDrawDynField* reading = fieldOf(page, ShapeActualValue, ids.pressure);
    if (!setValue || !reading)
        return false;

    // Hidden while PumpOn == 0; the condition group counts its use of PumpOn when written.
    DocumentClipboard clipboard(doc);
    CDark dark(clipboard);
    svCondition hide;
    hide.MibType = 'D';
    hide.MibID = ids.pumpOn;
    hide.Mib1 = QStringLiteral("K0");
    hide.MibType1 = 'K';
    hide.Mib2 = QStringLiteral("K");
    hide.MibType2 = 'K';
    hide.Condition = Equal;
    dark.records().push_back(hide);
    dark.setChanged();
    // The group has to be saved before its id is used; an id of 0 or less cannot be linked to the
    // field.
    if (dark.Save() != 0 || dark.groupId() <= 0)
        return false;
    setValue->m_recDdib.DarkID = dark.groupId();

    // Red on black while the reading is above 100.
    svCondition above;
    above.MibType = 'A';
    above.Mib1 = QStringLiteral("K100");
    above.MibType1 = 'K';
    above.Mib2 = QStringLiteral("K");
    above.MibType2 = 'K';
    above.Condition = Greater;
    svColor red;
    red.FgColor = 12;
    red.BgColor = 0;
    // The two lists go together by index, so a condition and its colour are added as a pair.
    reading->m_aCondition.push_back(above);
    reading->m_aConditionColor.push_back(red);
    return page.StorePage() == 0;
}
