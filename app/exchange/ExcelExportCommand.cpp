/*
 * Runs the export of a document's variables and messages to an Excel workbook, from the collected
 * objects to the report in the output window. The source collects the objects of the kind mask,
 * the wizard sheet takes them with a proposed path, and its options page, if it has one, supplies
 * path, append choice and options. Without that page a save dialog asks for the file. The command
 * reaches the document through the exchange services, so the install function has to run first.
 */
#include "ExcelExportCommand.h"

#include "CExcelExport.h"
#include "CPageExcelExport.h"
#include "CSheetSelExport.h"
#include "CVisuDoc.h"
#include "ExchangeServices.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ModalDialogs.h"
#include "OutText.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned TextCaption = 51654;
constexpr unsigned TextFailed = 51553;
constexpr unsigned TextExists = 5701;
constexpr unsigned TextWrittenBeside = 82610;
constexpr unsigned TextFilter = 82609;
constexpr unsigned TextWritten = 82613;

// The folder of the last file chosen in the save dialog, for this run of the program.
QString& lastFolder()
{
    static QString folder;
    return folder;
}

// The single-kind export asks for its file; false when the user cancels.
bool chooseFile(const QString& projectFolder, QString& path, bool& append)
{
    for (;;) {
        // Only the file name of path is kept: after a file was picked in D:/out, a path of
        // C:/proj/a.xlsx is proposed as D:/out/a.xlsx.
        const QString folder = lastFolder().isEmpty() ? projectFolder : lastFolder();
        const QString proposal = QDir(folder).filePath(QFileInfo(path).fileName());
        const QString chosen =
            userPrompts().saveFileName(loadText(TextCaption), proposal, loadText(TextFilter), false);
        if (chosen.isEmpty())
            return false;
        path = chosen;
        lastFolder() = QFileInfo(chosen).absolutePath();
        if (!QFileInfo::exists(path)) {
            append = false;
            return true;
        }
        const int answer = userPrompts().messageBox(
            loadText(TextCaption), formatMessage(loadText(TextExists), {FormatArg(QFileInfo(path).fileName())}),
            MessageBox::YesNoCancel | MessageBox::IconQuestion | MessageBox::DefaultButton2);
        // Cancel here goes back to the save dialog instead of ending the export, and path already
        // holds the name just chosen. Yes sets append, No clears it.
        if (answer == Answer::Cancel)
            continue;
        append = answer == Answer::Yes;
        return true;
    }
}

}  // namespace

void OnExportExcel(CVisuDoc* document, int kindMask)
{
    if (!document || !document->GetDatabase())
        return;
    WaitCursor wait;
    ExcelExportSource source(document->GetDatabase(), document->currentLanguage());
    ExcelExportItems items = source.collect(kindMask);
    ExcelExportChoices choices;
    QString path = defaultExportPath(document->GetProjectFolder());
    bool append = false;
    {
        CSheetSelExport sheet(TextCaption, QApplication::activeWindow(), 0, items, kindMask, source);
        if (CPageExcelExport* options = sheet.options())
            options->SetTargetPath(path);
        // A wizard ended with Cancel counts no object.
        if (!sheet.hasPages() || RunModal(sheet) != QDialog::Accepted)
            return;
        // The choices are copied out here because the sheet is destroyed at the end of this scope,
        // before the workbook is written.
        if (CPageExcelExport* options = sheet.options()) {
            choices.hasOptions = true;
            choices.choice = options->choices();
            path = options->targetPath();
            append = options->keepChoice() == 1;
        }
    }
    if (items.total() == 0)
        return;
    if (!choices.hasOptions && !chooseFile(document->GetProjectFolder(), path, append))
        return;

    // Writing the workbook does not change the project.
    const bool modified = document->IsModified();
    QString written;
    const WorkbookError error = writeExcelExport(path, append, source, items, choices, &written);
    // Put back before the error is looked at, so a failed export restores the flag too.
    document->SetModifiedFlag(modified);
    if (error) {
        outtext_outp(formatMessage(loadText(workbookErrorTextId(error.kind)),
                                   {FormatArg(QDir::toNativeSeparators(error.path)), FormatArg(error.detail)}),
                     OutError);
        DisplayUserMessage(TextFailed, CaptionError, MessageBox::Ok);
        return;
    }
    // The Output window names the file written, so the user can find it.
    if (QFileInfo(written) != QFileInfo(path))
        outtext_outp(formatMessage(loadText(TextWrittenBeside), {FormatArg(written)}), OutWarning);
    else
        outtext_outp(formatMessage(loadText(TextWritten), {FormatArg(written)}), OutNormal);
}

void installExcelExport()
{
    exchangeServices().OnExportExcel = OnExportExcel;
}
