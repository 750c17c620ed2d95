#pragma once
// The update rules of the document's command table that depend on more than a flag.
#include <QString>

class CDeviceDll;

// Recipe export (33006) and template import (33122): VISU targets (family 3) only.
bool visuTargetOnly(int deviceFamily);
// Object statistics (33135): a target of the model "RV-3", letter case ignored.
bool statisticsTarget(bool hasDevice, const QString& modelName);
bool statisticsTarget(const CDeviceDll* device);
// The exchange-kind bit of the kind an object list shows (tree node type); 0 for a list
// that has none.
int exchangeKindOfListType(int objectType);
// The exchange-kind mask at rest: every kind.
inline constexpr int ExchangeAllKinds = 31;
