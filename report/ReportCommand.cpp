/*
 * Runs the report command from the first save to the closing message. The project is saved,
 * brought up to date and saved again if that changed it; then the sheet fills the options through
 * the settings object, and the writer works from them. A stop before the writer returns 1 without
 * a message, while every writer result is reported in a message box.
 */
#include "ReportCommand.h"

#include "CReportWriter.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProgramGlobals.h"
#include "ReportSettings.h"
#include "ReportTexts.h"
#include "UserPrompts.h"

#include <QFile>

int OnProjectReport(ReportDocument& document, const ReportSheetRunner& runSheet)
{
    document.save();
    const int update = document.runConsistencyUpdate();
    if (update == -1)
        return 1;
    if (update == 1)
        document.save();

    ReportOptions options;
    ReportSettings settings(document.projectFolder(), document.projectName(), document.device(), &options);
    if (!runSheet || !runSheet(settings))
        return 1;
    settings.WriteSettings(0);

    const bool toFile = options.general.outputTarget == 0;
    int result = 0;
    QString path;
    {
        // The writer lives in this block alone, so it is destroyed before the file may be removed;
        // its path is copied out first.
        CReportWriter writer(document, &options, toFile);
        result = writer.Run();
        path = writer.ReportPath();
    }

    QString text;
    unsigned icon = MessageBox::IconError;
    switch (result) {
    case 0:
        text = loadText(ReportText::Done);
        icon = MessageBox::IconInformation;
        break;
    case 2:
        text = loadText(ReportText::Cancelled);
        icon = MessageBox::IconInformation;
        break;
    case 3:
        text = formatMessage(loadText(ReportText::FileFailed), {path});
        break;
    default:
        text = loadText(ReportText::Failed);
        break;
    }
    // A report that was not finished leaves no file behind.
    if (toFile && result != 0 && result != 3)
        QFile::remove(path);
    userPrompts().messageBox(g_strProductName, text, icon | MessageBox::Ok);
    return result;
}
