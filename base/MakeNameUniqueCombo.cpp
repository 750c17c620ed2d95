#include "MakeNameUnique.h"

#include <QComboBox>

void MakeNameUnique(QComboBox* combo, CDaoUserRecordset* set, QString& name)
{
    if (set) {
        MakeNameUnique(*set, name);
        return;
    }
    if (!combo)
        return;
    // An exact entry, letter case ignored, as a combo box finds its strings.
    name = MakeNameUnique(name, [combo](const QString& candidate) {
        return combo->findText(candidate, Qt::MatchFixedString) >= 0;
    });
}
