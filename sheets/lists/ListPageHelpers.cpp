#include "ListPageHelpers.h"

#include "CNameList.h"
#include "CVisuDoc.h"

#include <QComboBox>

void fillGroupCombo(QComboBox* combo, CVisuDoc* doc, const QString& current)
{
    combo->clear();
    combo->addItem(QString());
    if (CNameList* groups = doc ? doc->nameList(TabGroup) : nullptr)
        for (int i = 1; i < groups->GetCount(); ++i)
            combo->addItem(groups->GetName(i));
    combo->setEditText(current);
}
