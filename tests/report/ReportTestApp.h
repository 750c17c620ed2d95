#pragma once
// The one application of the report's test binaries: fonts are measured, sheets shown.
#include <QApplication>

inline QApplication& reportTestApp()
{
    static int argc = 1;
    static char name[] = "report_test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}
