/*
 * Defines the editor options and dialog state shared across the process, with the values that hold
 * until settings are read.
 */
#include "ProgramGlobals.h"

#include <QFileInfo>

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

int g_ActProtocolType = 0;
int g_bDisplayPasswordDlg = 0;
QMutex g_PasswordDialogLock;

QString g_strApplName;
QString g_strProductName;
QString g_strCompanyName;

void g_SetSaveOpenDir(const QString& path)
{
    QString folder = path;
    folder.replace(u'\\', u'/');
    const qsizetype cut = folder.lastIndexOf(u'/');
    if (cut < 0)
        return;
    // Keeps the separator: "work/plan.txt" is cut at index 4 and leaves "work/".
    folder.truncate(cut + 1);
    if (QFileInfo(folder).isDir())
        g_sSaveOpenDir = folder;
}
