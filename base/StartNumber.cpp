/*
 * Lets the user edit one number of a settings file through a callback held in a function-local
 * static, and writes the text back only after a confirmation.
 */
#include "StartNumber.h"

#include "PrivateProfile.h"

namespace {

StartNumberEditor& installedEditor()
{
    static StartNumberEditor editor;
    return editor;
}

}  // namespace

void g_SetStartNumberEditor(StartNumberEditor editor) { installedEditor() = std::move(editor); }

void g_StartNumber(QString settingsFile)
{
    const QString section = QStringLiteral("Start_number_ERRORMSG");
    const QString key = QStringLiteral("ID_0");
    PrivateProfile settings(settingsFile);
    // The fallback -2 falls under the test below, so a missing key shows 0 while a stored -1
    // stays.
    int number = settings.getInt(section, key, -2);
    if (number <= -2)
        number = 0;
    QString text = QString::number(number);
    if (installedEditor() && installedEditor()(&text))
        settings.writeString(section, key, text);
}
