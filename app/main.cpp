#include "CMainFrame.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "QtUserPrompts.h"
#include "Startup.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistrel"));
    // Every question of the program goes through these dialogs.
    static QtUserPrompts prompts;
    setUserPrompts(&prompts);

    const StartupFolders folders{QCoreApplication::applicationDirPath(), ProgramSettings::defaultFile(),
                                 defaultDataFolder()};
    if (!InitProgram(folders))
        return 1;

    int result = 0;
    {
        CMainFrame frame;
        frame.show();
        // Lets CI and smoke tests start the program and have it quit by itself.
        if (qEnvironmentVariableIsSet("VISTREL_QUIT_AFTER_MS"))
            QTimer::singleShot(qEnvironmentVariableIntValue("VISTREL_QUIT_AFTER_MS"), &app, &QApplication::quit);
        result = app.exec();
    }
    ExitProgram();
    return result;
}
