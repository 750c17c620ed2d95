/*
 * Drives one unpack from choosing the archive to opening the resulting project. DoModal settles
 * the path, given to the constructor or asked for, and takeArchive derives the file name, template
 * flag, shown folder and list from it. OnUnpack closes the projects about to be overwritten, runs
 * unpackProjectArchive with progress fed into the widgets, and leaves the outcome in m_status and
 * m_strDatabase. runArchiveDialog reads the database path after the run and acts on it once the
 * dialog is destroyed.
 */
#include "CArchiveDlg.h"

#include "AppContext.h"
#include "ApplicationHooks.h"
#include "CArchivePackDlg.h"
#include "CVisuApp.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "DocumentShell.h"
#include "FileFilter.h"
#include "LanguagePack.h"
#include "LifecycleShell.h"
#include "ModalRunner.h"
#include "ProgramGlobals.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "ZipReader.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr unsigned TextFilter = 10;
constexpr unsigned TextOpenUnpacked = 8936;
constexpr unsigned TextCaption = 80811;
constexpr unsigned TextFolder = 80812;
constexpr unsigned TextArchive = 80813;
constexpr unsigned TextCurrent = 80814;
constexpr unsigned TextUnpack = 80816;
constexpr unsigned TextClose = 80818;

// Hands the widget back, so that creating, numbering, storing in a member and laying out fit into
// one expression.
template <class W>
W* withId(W* widget, int id)
{
    SetDlgCtrlID(widget, id);
    return widget;
}

// A project of the archive that is open here is closed first (with its save question):
// its file is about to be replaced. False when it stays open.
bool closeTargetProject(const QString& database)
{
    const LifecycleShell& lifecycle = lifecycleShell();
    // Without the isProjectOpen hook nothing can be found open, so the database counts as closed.
    if (!lifecycle.isProjectOpen || !lifecycle.isProjectOpen(database, nullptr))
        return true;
    if (applicationHooks().closeProjectsAt)
        applicationHooks().closeProjectsAt(database);
    // Asked again because the user can decline the close; what counts is the state afterwards, not
    // that the close was requested.
    return !lifecycle.isProjectOpen(database, nullptr);
}

}  // namespace

CArchiveDlg::CArchiveDlg(const QString& archivePath, QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextCaption));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(loadText(TextArchive), this), 0, 0);
    grid->addWidget(m_file = withId(new QLineEdit(this), IdFile), 0, 1);
    grid->addWidget(new QLabel(loadText(TextFolder), this), 1, 0);
    grid->addWidget(m_folder = withId(new QLineEdit(this), IdFolder), 1, 1);
    grid->addWidget(m_list = withId(new QListWidget(this), IdList), 2, 0, 1, 2);
    grid->addWidget(new QLabel(loadText(TextCurrent), this), 3, 0);
    grid->addWidget(m_current = withId(new QLineEdit(this), IdCurrent), 3, 1);
    grid->addWidget(m_progress = withId(new QProgressBar(this), IdProgress), 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_unpack = withId(new QPushButton(loadText(TextUnpack), this), IdUnpack));
    auto* close = withId(new QPushButton(loadText(TextClose), this), 2);
    buttons->addWidget(close);
    grid->addLayout(buttons, 5, 0, 1, 2);
    resize(560, 360);

    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_file->setReadOnly(true);
    m_file->setEnabled(false);
    m_folder->setReadOnly(true);
    m_current->setReadOnly(true);
    m_current->setEnabled(false);
    m_unpack->setDefault(true);
    connect(m_unpack, &QPushButton::clicked, this, &CArchiveDlg::OnUnpack);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    InstallContextHelp(this);

    // A path without a file part, such as an empty string or one ending in a slash, leaves the
    // dialog in choosing mode and DoModal asks for the archive.
    if (!QFileInfo(archivePath).fileName().isEmpty()) {
        m_bGivenPath = true;
        takeArchive(archivePath);
    }
}

CArchiveDlg::~CArchiveDlg() = default;

void CArchiveDlg::takeArchive(const QString& path)
{
    // Made absolute so that unpackFolder can take a folder from it: "demo.zip" with /home/a as
    // current directory unpacks into /home/a unless a target folder is set.
    m_strPath = QFileInfo(path).absoluteFilePath();
    m_strFileName = QFileInfo(path).fileName();
    m_bTemplate = isTemplateArchive(m_strFileName);
    m_file->setText(m_strFileName);
    showFolder();
    fillList();
}

void CArchiveDlg::setTargetFolder(const QString& folder)
{
    // Works before or after an archive is taken, as the folder is worked out on demand; an empty
    // string returns to the archive's own folder. With a given path it has to be called before
    // DoModal, which unpacks at once.
    m_strTarget = folder;
    showFolder();
}

QString CArchiveDlg::unpackFolder() const
{
    if (!m_strTarget.isEmpty())
        return m_strTarget;
    return m_strPath.isEmpty() ? QString() : QFileInfo(m_strPath).absolutePath();
}

void CArchiveDlg::showFolder()
{
    const QString folder = unpackFolder();
    m_folder->setText(folder.isEmpty() ? QString() : QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

void CArchiveDlg::fillList()
{
    m_list->clear();
    ZipReader zip;
    QString error;
    // An archive that cannot be opened just leaves the list empty; the outcome shown to callers
    // comes from the unpack, not from here.
    if (!zip.open(m_strPath, &error))
        return;
    for (const ZipEntry& entry : zip.entries())
        m_list->addItem(shownEntryName(entry.name));
}

int CArchiveDlg::DoModal()
{
    // A remembered folder that no longer exists is replaced before the file dialog starts in it.
    if (!QFileInfo(g_sSaveOpenDir).isDir())
        g_SetSaveOpenDir(appContext().projectsFolder);
    if (!m_bGivenPath) {
        const QString chosen =
            userPrompts().openFileName(windowTitle(), g_sSaveOpenDir, QtFilterFromList(loadText(TextFilter)));
        if (chosen.isEmpty())
            return QDialog::Rejected;
        takeArchive(chosen);
    }
    if (QFileInfo(m_strPath).absoluteDir().exists())
        g_SetSaveOpenDir(QFileInfo(m_strPath).absolutePath() + u'/');
    // No modal loop runs for a given path: the dialog is shown only to make progress visible, and
    // OnUnpack processes the paint events itself.
    if (m_bGivenPath) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            show();
        OnUnpack();
        hide();
        return m_status == UnpackStatus::Unpacked ? QDialog::Accepted : QDialog::Rejected;
    }
    return runModal(*this);
}

void CArchiveDlg::OnUnpack()
{
    // Stays off for the whole run; there is no return before the line that turns it on again.
    m_unpack->setEnabled(false);
    m_current->setEnabled(true);
    const QString target = unpackFolder();
    // Every project the archive writes, whatever the archive is called now.
    const QStringList databases = projectsAnArchiveWrites(m_strPath, target);
    // Preset for the case that a project stays open. all_of stops at the first refusal: with
    // databases A, B and C and a refusal at B, A is closed, C is untouched and nothing is
    // unpacked. An empty list passes and the unpack runs.
    m_status = UnpackStatus::Cancelled;
    if (std::all_of(databases.begin(), databases.end(), closeTargetProject)) {
        m_list->clear();
        ArchiveSinks sinks;
        sinks.progress = [this](int percent, const QString& name) {
            m_progress->setValue(percent);
            m_current->setText(shownEntryName(name));
            // The unpack blocks this thread, so the window repaints only through this call. Clicks
            // and key presses are held back, so none of them is handled in the middle of an
            // unpack.
            if (isVisible())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        ProjectUnpackResult result;
        m_status = unpackProjectArchive({m_strPath, m_strTarget, m_bNoReplace}, sinks, &result);
        if (m_status == UnpackStatus::Unpacked) {
            m_progress->setValue(100);
            // Set only after success; runArchiveDialog takes an empty path to mean that there is
            // nothing to open.
            m_strDatabase = result.databasePath;
        }
        fillList();
    }
    m_current->setEnabled(false);
    m_unpack->setEnabled(true);
    // After a success the dialog stays up for the user to close, while other outcomes end it
    // through reject. With a given path neither applies, because DoModal hides the dialog itself.
    if (m_status == UnpackStatus::Unpacked && isVisible() && !m_bGivenPath)
        return;
    if (m_status != UnpackStatus::Unpacked && !m_bGivenPath && isVisible())
        reject();
}

QString runArchiveDialog(const QString& archivePath)
{
    QString database;
    bool given = false, templateArchive = false;
    {
        CArchiveDlg dialog(archivePath, QApplication::activeWindow());
        // The return value is no measure of success: with a chosen archive the user leaves by the
        // close button even after a good unpack. The database path tells it instead.
        dialog.DoModal();
        database = dialog.unpackedDatabase();
        given = dialog.givenPath();
        templateArchive = dialog.templateArchive();
    }
    // Opened once the dialog is gone, through the one open path (a Jet database is converted).
    if (database.isEmpty() || templateArchive)
        return database;
    // A given path skips the question through the short-circuit of &&. Anything but Yes still
    // returns the path, so the caller learns what was unpacked although it was not opened.
    if (!given && DisplayUserMessage(TextOpenUnpacked, CaptionWarning, MessageBox::YesNo | MessageBox::IconWarning,
                                     QDir::toNativeSeparators(database))
                      != Answer::Yes)
        return database;
    // The hook is the way for a program that runs without a CVisuApp instance.
    if (CVisuApp* app = CVisuApp::instance())
        app->OpenProject(database);
    else if (applicationHooks().openDocument)
        applicationHooks().openDocument(database);
    return database;
}

void installProjectArchives()
{
    // Neither function captures anything, so both stay valid however long the hooks are kept. The
    // 0 passed to the pack dialog selects interactive mode.
    applicationHooks().openArchive = [](const QString& archive) { runArchiveDialog(archive); };
    documentShell().packProject = [](CVisuDoc* document) {
        CArchivePackDlg dialog(document, QApplication::activeWindow(), 0);
        dialog.DoModal();
    };
}
