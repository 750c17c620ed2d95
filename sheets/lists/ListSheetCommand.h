#pragma once
// The command a list sheet runs (the properties of a stored list, a new one), kept by the
// sheet's model and told to the document with the object it works on.
#include "CVisuDoc.h"

#include <QtGlobal>

inline void SetListSheetCommand(CVisuDoc* doc, int& command, int value, qint32 objectId)
{
    command = value;
    if (doc) {
        doc->setCurrentCommand(value);
        doc->setCurrentObjectId(objectId);
    }
}
