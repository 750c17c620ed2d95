#pragma once
// What the colour page needs of a dynamic field: its colour conditions (stored form,
// type letters in the operand texts), the colour record of each at the same position,
// the two lists of removed ones, and the variable type of the field. The dynamic field
// object implements it; tests use a plain struct.
#include "ArrayRecords.h"
#include "SchemaPages.h"

#include <vector>

class DynFieldColorLists {
public:
    virtual ~DynFieldColorLists() = default;
    virtual std::vector<svCondition>& colorConditions() = 0;
    virtual std::vector<svColor>& conditionColors() = 0;
    virtual std::vector<svCondition>& removedColorConditions() = 0;
    virtual std::vector<svColor>& removedConditionColors() = 0;
    // [MibType] of the field's variable.
    virtual char variableType() const = 0;
};
