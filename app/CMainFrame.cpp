#include "CMainFrame.h"

#include <QMdiArea>
#include <QStatusBar>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrame"));
    setCentralWidget(new QMdiArea(this));
    statusBar();
    resize(1024, 720);
}
