#include "CMainFrame.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistrel"));
    ProgramSettings::setFile(ProgramSettings::defaultFile());

    auto pack = std::make_shared<LanguagePack>();
    if (pack->load(QCoreApplication::applicationDirPath() + QStringLiteral("/LNGGB.lng")))
        setCurrentLanguagePack(pack);

    CMainFrame frame;
    frame.show();
    // Lets CI and smoke tests start the program and have it quit by itself.
    if (qEnvironmentVariableIsSet("VISTREL_QUIT_AFTER_MS"))
        QTimer::singleShot(qEnvironmentVariableIntValue("VISTREL_QUIT_AFTER_MS"), &app, &QApplication::quit);
    return app.exec();
}
