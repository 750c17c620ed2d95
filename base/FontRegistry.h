#pragma once
// Whether a font family is installed on this system.
#include <QString>

// True when a family with exactly this face name is installed; the comparison is
// case-sensitive ("arial" does not find "Arial"). Every family name a font carries counts.
bool g_IsFontRegistered(const QString& faceName);
