#pragma once
// The pack dialog: the project into "<title>.zip" in a folder the engineer chooses, or,
// in upload mode (hidden), into "Project.zip" of the project folder for the panel.
#include "ProjectArchivePack.h"

#include <QDialog>

class CVisuDoc;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class CArchivePackDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 436;
    enum { IdList = 1580, IdArchive = 1123, IdProgress = 1581, IdCurrent = 1054, IdFolder = 1832, IdPack = 1034,
           IdBrowse = 1831 };

    CArchivePackDlg(CVisuDoc* document, QWidget* parent, int mode);
    ~CArchivePackDlg() override;

    // Interactive: the modal run; upload mode packs at once and answers Cancel.
    int DoModal();
    // Asks for the upload password, writes it to Driver.cfg and packs in upload mode
    // while a notice is shown. The pack's outcome.
    static PackStatus SetUploadPassword(CVisuDoc* document);

    void OnBrowse();
    void OnPack();
    PackStatus lastStatus() const { return m_status; }
    QString folder() const;
    void setFolder(const QString& folder);

private:
    ProjectPackJob job() const;
    ArchiveSinks sinks();

    CVisuDoc* m_pDoc;
    int m_nMode;
    QString m_strArchiveName;
    PackStatus m_status = PackStatus::Cancelled;
    QListWidget* m_list;
    QLineEdit* m_archive;
    QProgressBar* m_progress;
    QLineEdit* m_current;
    QLineEdit* m_folder;
    QPushButton* m_pack;
    QPushButton* m_browse;
};

// The picture names the project uses (pictures of graphic lists, page pictures, soft keys).
QStringList projectPictureNames(CVisuDoc* document);
