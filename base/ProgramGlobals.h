#pragma once
// Program-wide editor options shared by every deliverable in the process. They hold
// these values until the main program reads its settings at start-up.
#include <QSize>
#include <QString>

extern int g_ZoomFaktor;        // 2
extern int g_bGraficPreview;    // 1
extern QSize g_GraficGrid;      // grid step of pictures (width x, height y)
extern int g_nBildGrid;         // grid flags of pages; bit 0 switches the grid on
extern QSize g_BildGrid;
extern int g_nHelpGrid;         // help pages
extern QSize g_HelpGrid;
extern int g_nDruproGrid;       // print records
extern QSize g_DruproGrid;

// Folder of the last open or save dialog, with its closing separator; empty until set.
extern QString g_sSaveOpenDir;
