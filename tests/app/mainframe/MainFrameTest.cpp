#include "CMainFrame.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MainFrame, StartsAndQuitsCleanly)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CMainFrame frame;
    frame.show();
    QTimer::singleShot(50, &app, &QApplication::quit);
    EXPECT_EQ(app.exec(), 0);
}
