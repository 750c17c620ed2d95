/*
 * Unpacks the chosen package into the temporary folder, lists what it would install and runs the
 * installation. OnSetActive() prepares m_installation and fills the tree from its rows;
 * OnWizardFinish() copies the ticks back into those rows before calling finish(). The tree and the
 * rows are matched by position alone, so they must keep the same order. m_strLastCopy and
 * m_installation are set and dropped together, which lets a second visit reuse the unpacked files.
 */
#include "AppContext.h"
#include "ArchiveSinks.h"
#include "CDlgFourButtons.h"
#include "CHttpFetch.h"
#include "CScanDlg.h"
#include "CSheetUpdate.h"
#include "Company.h"
#include "ControlIds.h"
#include "InstallFolder.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ModalDialogs.h"
#include "OutText.h"
#include "PendingInstall.h"
#include "ProgramGlobals.h"
#include "ProjectArchiveUnpack.h"
#include "UpdatePages.h"
#include "UserMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextNoContents = 9005;
constexpr unsigned TextInstalled = 9006;
constexpr unsigned TextTarget = 51219;
constexpr unsigned TextDriver = 51830;
constexpr unsigned TextVersion = 51794;
constexpr unsigned TextTitle = 82820;
constexpr unsigned TextUnpacking = 82822;

// Unpacks a package (or an entry's archive) inside the temporary folder, replacing files.
bool unpackInto(const QString& archive, const QString& folder)
{
    // Unpacking may change this global; restoring it keeps the user's last open folder out of the
    // temporary folder's reach.
    const QString savedOpenDir = g_sSaveOpenDir;
    ArchiveSinks sinks;
    sinks.clearOutput = [] {};
    ProjectUnpackResult result;
    const UnpackStatus status = unpackProjectArchive({archive, folder, true}, sinks, &result);
    g_sSaveOpenDir = savedOpenDir;
    return status == UnpackStatus::Unpacked;
}

}  // namespace

CPageUpdate4::CPageUpdate4(CSheetUpdate* sheet) : UpdatePage(sheet)
{
    SetDlgCtrlID(this, TemplateId);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(loadText(TextTitle), this));
    m_list = new QTreeWidget(this);
    SetDlgCtrlID(m_list, 1822);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({loadText(TextTarget), loadText(TextDriver), loadText(TextVersion), loadText(TextInstalled)});
    const int widths[] = {95, 160, 90, 90};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
    layout->addWidget(m_list);
}

CPageUpdate4::~CPageUpdate4() = default;

bool CPageUpdate4::OnSetActive()
{
    const QString temp = m_sheet->tempFolder();
    const QString package = m_sheet->m_strPackage;
    // Refusing here leaves the wizard on the page it came from, because SetActivePage() shows this
    // one only after a true result.
    if (package.isEmpty() || !QFileInfo(package).isFile()) {
        m_sheet->page3()->m_nStatus = 508;
        m_sheet->m_bButtonsOnNext = false;
        return false;
    }
    const QString copy = temp + u'/' + QFileInfo(package).fileName();
    CScanDlg waiting(nullptr, loadText(TextUnpacking));
    waiting.Create(QApplication::activeWindow());
    // Blocks input to the wizard while the files are unpacked; each return below this line has to
    // enable it again.
    m_sheet->setEnabled(false);
    // The copy's path always holds at least the slash and so differs from the empty initial value:
    // the first visit always unpacks. Coming back with the same copy skips to fill().
    if (copy.compare(m_strLastCopy, Qt::CaseInsensitive) != 0) {
        // A contents file left by an earlier package would otherwise pass for that of a package
        // that has none.
        QFile::remove(temp + u'/' + PackageInstallation::contentsName());
        // A downloaded package already lies in the temporary folder, so package and copy are the
        // same file, and removing the copy would delete the package itself.
        if (QFileInfo(copy).absoluteFilePath() != QFileInfo(package).absoluteFilePath()) {
            // QFile::copy() does not overwrite an existing file, so the old copy has to go first.
            QFile::remove(copy);
            QFile::copy(package, copy);
        }
        unpackInto(copy, temp);
        m_strLastCopy = copy;
        const QString program = appContext().programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                      : appContext().programFolder;
        m_installation = std::make_unique<PackageInstallation>(installationFolder(), temp, program);
        if (!m_installation->hasContents()) {
            // The sheet is enabled and the waiting window closed before the message, so that the
            // user returns to a usable wizard.
            m_sheet->setEnabled(true);
            waiting.close();
            DisplayUserMessage(TextNoContents, CaptionError, 0, QDir::toNativeSeparators(package));
            m_sheet->m_strPackage.clear();
            // Forgetting the copy makes the next attempt unpack again instead of reaching the code
            // below with no installation.
            m_strLastCopy.clear();
            m_installation.reset();
            m_sheet->m_bButtonsOnNext = false;
            return false;
        }
    }
    m_installation->moveToBackup = moveToBackup;
    m_installation->fill();
    fillList();
    m_sheet->setEnabled(true);
    waiting.close();
    return true;
}

void CPageUpdate4::fillList()
{
    m_list->clear();
    for (const InstallRow& row : m_installation->rows()) {
        auto* item = new QTreeWidgetItem(m_list, {row.section, row.name, row.version, row.installed});
        // Items are added in row order; takeTicks() relies on item i standing for row i.
        item->setCheckState(0, row.ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void CPageUpdate4::takeTicks()
{
    QList<InstallRow>& rows = m_installation->rows();
    for (int i = 0; i < rows.size() && i < m_list->topLevelItemCount(); ++i)
        rows[i].ticked = m_list->topLevelItem(i)->checkState(0) == Qt::Checked;
}

bool CPageUpdate4::OnWizardFinish()
{
    if (!m_installation)
        return false;
    // The ticks must reach the rows before finish() works on them and fillList() rebuilds the
    // tree.
    takeTicks();
    const QString install = installationFolder();
    clearPendingFolder(install);
    clearouttextwin(2);
    if (OutputHost* host = outputHost())
        host->showOutputWindow();

    // The lambda converts to the std::function type of ask, so question has one type whichever is
    // chosen.
    auto question = ask ? ask : [this](unsigned textId, const QString& insert) {
        CDlgFourButtons box(formatMessage(loadText(textId), {FormatArg(insert)}), this);
        return RunModal(box);
    };
    // Stays empty for local sources; only the update server needs each entry's archive downloaded.
    PackageInstallation::FetchFn fetch;
    if (m_sheet->m_nSource == UpdateWizard::UpdateServer) {
        const QString server = m_sheet->page3()->m_strServerPath;
        const QString temp = m_sheet->tempFolder();
        // The archive is named after the source without its last suffix: "drivers/abc.1.drv" gives
        // "abc.1.zip". Server and folder are captured by value, so the function does not depend on
        // this block's locals.
        fetch = [server, temp](const InstallRow& row) {
            const QString archive = QFileInfo(row.source).completeBaseName() + QStringLiteral(".zip");
            const QString local = temp + u'/' + archive;
            CHttpFetch entry(server + archive, local, QString::fromUtf8(g_GetInetUser()),
                             QString::fromUtf8(g_GetInetPassword()), QString());
            // Only a whole archive is unpacked: a broken transfer leaves nothing behind.
            if (entry.status() == CHttpFetch::Fetched && QFileInfo(local).isFile())
                unpackInto(local, temp);
        };
    }
    m_installation->moveToBackup = moveToBackup;
    const PackageInstallation::Result result = m_installation->finish(question, fetch);
    // Shows the rows as finish() left them, also when the user cancelled and stays on this page.
    fillList();
    if (result.cancelled) {
        m_list->setFocus();
        return false;
    }
    if (result.pending) {
        // With files still pending, the counts are stored rather than shown as a final result.
        storeInstallCounts(result.errors, result.warnings);
        reportPendingLeft(pendingInstallFolder(), install, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        return true;
    }
    showInstallResult(result.errors, result.warnings);
    return true;
}
