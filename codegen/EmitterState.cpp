#include "EmitterState.h"

#include "CDaoUserRecordset.h"

EmitterState::EmitterState() = default;
EmitterState::~EmitterState() = default;

void EmitterState::reset()
{
    // Maps first: they name objects through the sets.
    maps.clear();
    sets.clear();
    pages.clear();
    dmib = {};
    amib = {};
    smib = {};
    durwert.clear();
    aurwert.clear();
    amibUpperKeys.clear();
    amibLowerKeys.clear();
    currentElementId = 0;
    textRows.clear();
    fonts.clear();
    fontResolver.reset();
    pageList.clear();
}
