#pragma once
#include <QMainWindow>

// The MDI main window of the program.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
};
