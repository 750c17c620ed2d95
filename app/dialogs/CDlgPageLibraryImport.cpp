/*
 * Copies pages from the page library of the project's target device into the document.
 * OnInitDialog finds the library, opens it and fills the list; accept collects the page ids and
 * has the library import them. DoModal joins the two, either around a visible window (mode 0) or
 * directly without one. ImportTemplatePages sets the mode before DoModal, because both accept and
 * DoModal depend on it.
 */
#include "CDlgPageLibraryImport.h"

#include "AppContext.h"
#include "CArchiveDlg.h"
#include "CVisuDoc.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "ProgramOptions.h"
#include "UserMessages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextTitle = 82760;
constexpr unsigned TextUnsafeDevice = 82761;

QString deviceOf(CVisuDoc* doc) { return doc ? doc->projectInfo().TargetDevice.trimmed() : QString(); }

// A library that comes only as an archive is unpacked through the archive dialog first.
void unpackThroughDialog(const QString& archive, const QString& folder)
{
    CArchiveDlg dialog(archive, QApplication::activeWindow());
    dialog.setTargetFolder(folder);
    dialog.setNoReplaceQuestion(true);
    dialog.DoModal();
}

}  // namespace

CDlgPageLibraryImport::CDlgPageLibraryImport(CVisuDoc* doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextTitle));
    m_path = new QLineEdit(this);
    SetDlgCtrlID(m_path, PathId);
    m_path->setEnabled(false);
    m_progress = new QProgressBar(this);
    SetDlgCtrlID(m_progress, ProgressId);
    m_progress->setVisible(false);
    m_list = new QListWidget(this);
    SetDlgCtrlID(m_list, ListId);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_path);
    layout->addWidget(m_progress);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(420, 480);
    InstallContextHelp(this);
}

bool CDlgPageLibraryImport::OnInitDialog()
{
    const QString device = deviceOf(m_doc);
    // The device name becomes part of a file name: it must not lead out of the folder.
    if (!PageLibrary::isSafeDeviceName(device)) {
        DisplayUserMessage(TextUnsafeDevice, CaptionError, 0, device);
        return false;
    }
    const QString path =
        PageLibrary::locate(appContext().programFolder, defaultDataFolder(), device, unpackThroughDialog);
    m_path->setText(QDir::toNativeSeparators(path));
    // The return value is 0 on success and otherwise the number of the message to show.
    if (const unsigned refused = m_library.open(path); refused != 0) {
        DisplayUserMessage(refused, CaptionError, 0, QDir::toNativeSeparators(path));
        return false;
    }
    for (const PageLibrary::Page& page : m_library.pages()) {
        auto* item = new QListWidgetItem(page.name, m_list);
        // The id travels with the item, so accept does not have to find the page again by its
        // name.
        item->setData(Qt::UserRole, page.id);
    }
    return true;
}

void CDlgPageLibraryImport::accept()
{
    QList<qint32> ids;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        // Without a window nobody can select anything, so every listed page is taken.
        if (m_nMode != 0 || item->isSelected())
            ids.append(item->data(Qt::UserRole).toInt());
    }
    // With nothing selected the dialog still closes as accepted, and the imported count stays at
    // 0.
    if (!ids.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_imported = m_library.importInto(m_doc, ids, m_nMode);
        QApplication::restoreOverrideCursor();
    }
    QApplication::beep();
    QDialog::accept();
}

int CDlgPageLibraryImport::DoModal()
{
    // Runs before any window appears, so a missing library ends with its message alone.
    if (!OnInitDialog())
        return QDialog::Rejected;
    if (m_nMode != 0) {
        accept();
        return QDialog::Rejected;
    }
    return RunModal(*this);
}

void ImportTemplatePages(CVisuDoc* doc, int mode)
{
    if (!doc)
        return;
    // Only mode 0 shows the dialog, so only then does it need a parent window.
    CDlgPageLibraryImport dialog(doc, mode == 0 ? QApplication::activeWindow() : nullptr);
    dialog.m_nMode = mode;
    dialog.DoModal();
    // Goes by the count and not by DoModal's result, which is Rejected even after an import
    // without a window. Both 0 and -1 leave the list view as it is.
    if (dialog.imported() > 0)
        doc->RefreshListView();
}

bool HasTemplatePages(CVisuDoc* doc)
{
    return doc && PageLibrary::exists(appContext().programFolder, deviceOf(doc));
}
