/*
 * Turns the open document and the dialog's fields into a pack job and shows what came of it. In
 * interactive mode the user picks a folder and may pack repeatedly; a non-zero mode packs once
 * from DoModal without showing the dialog. Both ways meet in OnPack, which builds a fresh job,
 * passes progress to the widgets and keeps the outcome in m_status. SetUploadPassword stores the
 * password first and then runs the second way.
 */
#include "CArchivePackDlg.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CPasswordDlg.h"
#include "CScanDlg.h"
#include "CVisuDoc.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "Database.h"
#include "LanguagePack.h"
#include "ModalRunner.h"
#include "OutText.h"
#include "ProgramOptions.h"
#include "Statement.h"
#include "SubFolderNames.h"
#include "UserMessages.h"
#include "UserPrompts.h"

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

namespace {

constexpr unsigned TextBrowseTitle = 5562;
constexpr unsigned TextUploadNotice = 80800;
constexpr unsigned TextUnusableFolder = 65205;
constexpr unsigned TextNoPassword = 80808;
constexpr unsigned TextCaption = 80810;
constexpr unsigned TextFolder = 80812;
constexpr unsigned TextArchive = 80813;
constexpr unsigned TextCurrent = 80814;
constexpr unsigned TextPack = 80815;
constexpr unsigned TextBrowse = 80817;
constexpr unsigned TextClose = 80818;

template <class W>
W* withId(W* widget, int id)
{
    SetDlgCtrlID(widget, id);
    return widget;
}

// Takes the first top-level widget whose class derives from QMainWindow, recognised by class name;
// null when there is none.
QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QMainWindow"))
            return widget;
    return nullptr;
}

}  // namespace

// Names are trimmed and compared without case, and the first spelling is kept: "Logo.bmp" followed
// by "LOGO.BMP " gives one entry. No document or no database gives an empty list.
QStringList projectPictureNames(CVisuDoc* document)
{
    QStringList names;
    dao::Database* db = document ? document->GetDatabase() : nullptr;
    if (!db)
        return names;
    for (const char* table : {"VGMIBTAB", "VSTAGRAF", "VSOFTKEY"}) {
        // A table the project lacks is passed over, as is one whose query cannot be prepared, so
        // the names from the other tables still count.
        if (!db->tableExists(QString::fromLatin1(table)))
            continue;
        // SQL cannot bind a table name as a parameter, so it is joined into the text; it comes
        // from the fixed list above.
        const QByteArray sql = QByteArray("SELECT [Grafic] FROM [") + table + "] WHERE [ParentID] > 0";
        dao::Statement* st = db->statement(sql, nullptr);
        if (!st)
            continue;
        dao::StatementScope scope(st);
        while (st->step() == SQLITE_ROW) {
            const QString name = st->columnText(0).trimmed();
            if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
                names << name;
        }
    }
    return names;
}

CArchivePackDlg::CArchivePackDlg(CVisuDoc* document, QWidget* parent, int mode)
    : QDialog(parent), m_pDoc(document), m_nMode(mode)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextCaption));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(loadText(TextArchive), this), 0, 0);
    grid->addWidget(m_archive = withId(new QLineEdit(this), IdArchive), 0, 1, 1, 2);
    grid->addWidget(new QLabel(loadText(TextFolder), this), 1, 0);
    grid->addWidget(m_folder = withId(new QLineEdit(this), IdFolder), 1, 1);
    grid->addWidget(m_browse = withId(new QPushButton(loadText(TextBrowse), this), IdBrowse), 1, 2);
    grid->addWidget(m_list = withId(new QListWidget(this), IdList), 2, 0, 1, 3);
    grid->addWidget(new QLabel(loadText(TextCurrent), this), 3, 0);
    grid->addWidget(m_current = withId(new QLineEdit(this), IdCurrent), 3, 1, 1, 2);
    grid->addWidget(m_progress = withId(new QProgressBar(this), IdProgress), 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pack = withId(new QPushButton(loadText(TextPack), this), IdPack));
    auto* close = withId(new QPushButton(loadText(TextClose), this), 2);
    buttons->addWidget(close);
    grid->addLayout(buttons, 5, 0, 1, 3);
    resize(560, 380);

    m_archive->setReadOnly(true);
    m_current->setReadOnly(true);
    m_current->setEnabled(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_pack->setDefault(true);
    connect(m_pack, &QPushButton::clicked, this, &CArchivePackDlg::OnPack);
    connect(m_browse, &QPushButton::clicked, this, &CArchivePackDlg::OnBrowse);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    InstallContextHelp(this);

    // Without a document the fields stay empty, and OnPack returns before job() would use the null
    // pointer.
    if (m_pDoc) {
        // For a project Press in /work/Press the dialog shows Press.zip and offers /work, since
        // packing refuses a folder inside the project. cleanPath below removes a trailing slash,
        // with which absolutePath would answer the project folder itself.
        m_strArchiveName = m_pDoc->GetProjectName() + QStringLiteral(".zip");
        m_archive->setText(m_strArchiveName);
        // The folder that holds the project.
        setFolder(QFileInfo(QDir::cleanPath(m_pDoc->GetProjectFolder())).absolutePath());
    }
}

CArchivePackDlg::~CArchivePackDlg() = default;

// The edit field is the only store for the folder, so typed text counts as much as a browsed one.
// It holds native separators, which job() turns back.
QString CArchivePackDlg::folder() const { return m_folder->text().trimmed(); }

void CArchivePackDlg::setFolder(const QString& folder) { m_folder->setText(QDir::toNativeSeparators(folder)); }

ProjectPackJob CArchivePackDlg::job() const
{
    ProjectPackJob job;
    // Needs a document. The job is a snapshot, built anew for each pack so that a changed folder
    // or picture list is taken up.
    job.mode = m_nMode ? PackMode::Upload : PackMode::Interactive;
    job.databasePath = m_pDoc->GetPathName();
    job.projectFolder = m_pDoc->GetProjectFolder();
    job.title = m_pDoc->GetProjectName();
    job.programFolder = appContext().programFolder;
    const QString pictures = programOptions().graficsSubFolder;
    job.pictureSubFolder = pictures.isEmpty() ? QString(GraficSubFolder) : pictures;
    job.pictures = projectPictureNames(m_pDoc);
    if (CDeviceDll* device = m_pDoc->currentDevice())
        job.deviceFolder = device->GetDeviceFolder();
    // Upload mode ignores this value, as packProjectArchive then writes into the project folder.
    job.targetFolder = QDir::fromNativeSeparators(folder());
    // The running session's backups would otherwise be collected with the project's files; an
    // empty path here is skipped by the packer.
    job.leaveOut = {m_pDoc->GetBackupPath(), m_pDoc->GetBackupIniPath()};
    return job;
}

ArchiveSinks CArchivePackDlg::sinks()
{
    ArchiveSinks sinks;
    // Only progress is set, so lines and clear requests go to the output window. The function
    // holds this, so the sinks must not outlive the dialog.
    sinks.progress = [this](int percent, const QString& name) {
        m_progress->setValue(percent);
        // A step without a name moves the bar and leaves the last file name standing.
        if (!name.isEmpty())
            m_current->setText(shownEntryName(name));
        if (isVisible())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return sinks;
}

int CArchivePackDlg::DoModal()
{
    // Rejected is answered whatever the outcome, so callers of upload mode read lastStatus()
    // instead.
    if (m_nMode) {
        OnPack();
        return QDialog::Rejected;
    }
    return runModal(*this);
}

void CArchivePackDlg::OnBrowse()
{
    const QString chosen = userPrompts().folderName(loadText(TextBrowseTitle), QDir::fromNativeSeparators(folder()));
    // An empty answer means that nothing was chosen; the field keeps its folder, as it does after
    // the error below.
    if (chosen.isEmpty())
        return;
    if (!QFileInfo(chosen).isDir()) {
        DisplayUserMessage(TextUnusableFolder, CaptionError);
        return;
    }
    setFolder(chosen);
}

void CArchivePackDlg::OnPack()
{
    if (!m_pDoc)
        return;
    m_pack->setEnabled(false);
    m_current->setEnabled(true);
    m_list->clear();
    ProjectPackResult result;
    m_status = packProjectArchive(job(), sinks(), &result);
    // The list stays empty unless the pack succeeded. Files with long names do not appear singly,
    // only as the nested archive that holds them.
    if (m_status == PackStatus::Packed) {
        for (const QString& name : result.storedNames)
            m_list->addItem(shownEntryName(name));
    }
    m_current->setEnabled(false);
    m_pack->setEnabled(true);
    m_pack->setFocus();
}

PackStatus CArchivePackDlg::SetUploadPassword(CVisuDoc* document)
{
    if (!document)
        return PackStatus::Cancelled;
    bool entered = false;
    QString password = g_PasswordDlg(nullptr, 1, &entered);
    const bool unprotected = !entered || password.isEmpty();
    // Written even when empty, so that a password from an earlier upload does not stay in
    // Driver.cfg.
    writeUploadPassword(document->GetProjectFolder(), password);
    password.fill(u'\0');
    if (unprotected)
        outtext_outp(loadText(TextNoPassword), OutWarning);
    // Lives until this function returns and so spans the whole pack, whose own dialog stays hidden
    // in this mode.
    CScanDlg notice(nullptr, loadText(TextUploadNotice));
    notice.Create(mainWindow());
    CArchivePackDlg dialog(document, nullptr, 1);
    dialog.DoModal();
    return dialog.lastStatus();
}
