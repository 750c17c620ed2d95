#include "MainStatusBar.h"

QPointer<QStatusBar> g_pwndStatusBar;
