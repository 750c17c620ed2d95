#pragma once
// The report tests measure fonts and show sheets: they need the binary's widget application.
#include "TestApplication.h"

#include <QApplication>

inline QApplication& reportTestApp() { return testApplication(); }
