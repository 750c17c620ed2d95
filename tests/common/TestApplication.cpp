/*
 * Returns the existing QApplication or creates one that is never deleted.
 */
#include "TestApplication.h"

#include <QApplication>

QApplication& testApplication()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    // Static because QApplication keeps using argc and argv.
    static int argc = 1;
    static char name[] = "vistrel_test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}
