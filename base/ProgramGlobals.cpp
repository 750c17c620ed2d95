#include "ProgramGlobals.h"

int g_ZoomFaktor = 2;
int g_bGraficPreview = 1;
QSize g_GraficGrid(0, 0);
int g_nBildGrid = 3;
QSize g_BildGrid(0, 0);
int g_nHelpGrid = 3;
QSize g_HelpGrid(0, 0);
int g_nDruproGrid = 3;
QSize g_DruproGrid(0, 0);

QString g_sSaveOpenDir;
