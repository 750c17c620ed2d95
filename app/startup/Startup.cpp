/*
 * Runs the start in a fixed order: the settings file is named first, then the settings are read,
 * then a language pack is chosen from the program folder. Without a pack InitProgram logs the
 * reason, shows a built-in message and returns false. At exit a failed write is logged and nothing
 * more.
 */
#include "Startup.h"

#include "LanguageLibrary.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "UserMessages.h"

#include <QDebug>

namespace {

constexpr unsigned MsgNoLanguage = 2;

// Without a pack the program has only its own few texts to say why it ends.
void showNoLanguageMessage()
{
    // The small pack must be the current one before DisplayUserMessage, which gets its caption and
    // text by number.
    auto own = std::make_shared<LanguagePack>();
    own->setText(CaptionError, QStringLiteral("Error"));
    own->setText(MsgNoLanguage,
                 QStringLiteral("No valid application language DLL found !\n"
                                "Please install a language pack (LNG*.lng) in the program folder\n"
                                "or install the program again.\n"
                                "The application will terminate now !"));
    setCurrentLanguagePack(own);
    DisplayUserMessage(MsgNoLanguage, CaptionError);
}

}  // namespace

bool InitProgram(const StartupFolders& folders)
{
    ProgramSettings::setFile(folders.settings);
    ReadStartupSettings(folders.data);

    theLanguageDllList().setFolder(folders.program);
    QString error;
    if (!ChooseStartupLanguage(theLanguageDllList(), &error)) {
        qWarning().noquote() << error;
        showNoLanguageMessage();
        return false;
    }
    return true;
}

void ExitProgram()
{
    if (!WriteExitSettings())
        qWarning().noquote() << "Cannot write the settings file" << ProgramSettings::file();
}
