#pragma once
// Program-wide editor options shared by every deliverable in the process. They hold
// these values until the main program reads its settings at start-up.
#include <QMutex>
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

// Names of the running program, filled by the main program at start-up: its executable
// name, and the product and company names of the branding library.
extern QString g_strApplName;
extern QString g_strProductName;
extern QString g_strCompanyName;

// Makes the folder of path the start folder of the open and save dialogs, when that
// folder exists; a path without a folder part, or a folder that is gone, changes nothing.
void g_SetSaveOpenDir(const QString& path);

// Protocol type of the PLC driver plug-in in use; 0 until one is chosen.
extern int g_ActProtocolType;

// The password dialog: its display flag, and the lock that lets only one run at a time.
extern int g_bDisplayPasswordDlg;
extern QMutex g_PasswordDialogLock;
