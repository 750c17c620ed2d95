#include "ExcelImportCommand.h"

#include "AppContext.h"
#include "CDlgSelectList.h"
#include "CExcelImport.h"
#include "CImportColumnDlg.h"
#include "CScanDlg.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "DocumentExcelImport.h"
#include "ExchangeServices.h"
#include "ExcelImportWizard.h"
#include "ProgramGlobals.h"
#include "ImportPlugins.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MissingService.h"
#include "ModalDialogs.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr unsigned TextCaption = 5680;
constexpr unsigned TextOwnFormat = 62956;
constexpr unsigned TextFilter = 62957;
constexpr unsigned TextScanning = 5698;
// The workbook an import plug-in writes, in the project folder.
const char* const PluginWorkbook = "ioDyn.xlsx";

class DialogQuestions final : public ExcelImportQuestions {
public:
    int Ask(const QString& caption, const QString& text, const QList<ExcelImportAnswer>& answers) override
    {
        QList<ImportAnswer> buttons;
        for (const ExcelImportAnswer& a : answers)
            buttons.append({a.text, a.value});
        // The first answer, for this object only, stays the default: the 4 of the
        // callers would make one Enter overwrite every object of the kind still to come.
        CImportColumnDlg dialog(&buttons, caption, text, 0, nullptr, QApplication::activeWindow());
        RunModal(dialog);
        // Closed without a button: the user wants out.
        return dialog.answer() == -2 ? -1 : dialog.answer();
    }
};

// Asks for the user's own workbook; empty when cancelled.
QString chooseWorkbook()
{
    const QString path =
        userPrompts().openFileName(loadText(TextCaption), g_sSaveOpenDir, loadText(TextFilter));
    if (!path.isEmpty())
        g_SetSaveOpenDir(path);
    return path;
}

}  // namespace

ExcelImportQuestions& dialogImportQuestions()
{
    static DialogQuestions questions;
    return questions;
}

void OnImportPlugin(CVisuDoc* document, int kindMask)
{
    if (!document || !document->GetDatabase())
        return;
    QString path;
    bool chosenByUser = true;
    {
        ImportPlugins plugins(appContext().programFolder);
        int chosen = 0;
        if (plugins.count() > 0) {
            // The program's own table format, under the product's name.
            QStringList entries{formatMessage(loadText(TextOwnFormat), {FormatArg(g_strProductName)})};
            for (int i = 0; i < plugins.count(); ++i)
                entries.append(plugins.description(i));
            CDlgImportPlugin dialog(entries, QApplication::activeWindow());
            if (RunModal(dialog) != QDialog::Accepted)
                return;
            chosen = dialog.chosenIndex();
        }
        if (chosen > 0) {
            path = QDir(document->GetProjectFolder()).filePath(QString::fromLatin1(PluginWorkbook));
            if (QFile::exists(path)) {
                QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
                QFile::remove(path);
            }
            // Running the plug-in alone does not change the project.
            const bool modified = document->IsModified();
            plugins.createWorkbook(chosen - 1, path);
            document->SetModifiedFlag(modified);
            chosenByUser = false;
        } else {
            path = chooseWorkbook();
            if (path.isEmpty())
                return;
        }
    }  // the plug-ins are closed before the import runs

    const int mask = document->importExportMask();
    document->setImportExportMask(kindMask);
    {
        // The busy window while the workbook is read and the objects are written; it
        // steps aside while the wizard shows.
        QWidget* main = QApplication::activeWindow();
        CScanDlg scan(main, loadText(TextScanning));
        if (main)
            scan.Create(main);
        DocumentExcelImport project(document);
        CExcelImport import(&project, &dialogImportQuestions(), path, chosenByUser);
        if (import.Scan()) {
            if (chosenByUser)
                import.RunWizard([&scan, main](CExcelImport& in) {
                    const bool shown = scan.isVisible();
                    scan.hide();
                    const bool finished = RunExcelImportWizard(in, main);
                    scan.setVisible(shown && finished);
                    return finished;
                });
            else
                import.RunWizard(nullptr);
        }
    }
    document->setImportExportMask(mask);
}

void installExcelImport()
{
    exchangeServices().OnImportPlugin = OnImportPlugin;
}
