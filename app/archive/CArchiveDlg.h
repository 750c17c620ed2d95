#pragma once
// The unpack dialog: an archive (given, or chosen in a file dialog) unpacked into its
// own folder. With a given path it unpacks at once and closes; the unpacked project is
// opened once the dialog is gone (without a given path only after Yes to 8936), unless
// the archive is a panel model's template.
#include "ProjectArchiveUnpack.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class CArchiveDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 706;
    enum { IdList = 1580, IdFile = 1123, IdProgress = 1581, IdCurrent = 1054, IdUnpack = 1582, IdFolder = 1832 };

    explicit CArchiveDlg(const QString& archivePath = QString(), QWidget* parent = nullptr);
    ~CArchiveDlg() override;

    // The modal run: Accepted after an unpack with a given path, else as the user ends it.
    int DoModal();
    void OnUnpack();

    bool givenPath() const { return m_bGivenPath; }
    bool templateArchive() const { return m_bTemplate; }
    const QString& unpackedDatabase() const { return m_strDatabase; }
    UnpackStatus lastStatus() const { return m_status; }
    void setNoReplaceQuestion(bool on) { m_bNoReplace = on; }
    // Unpacks there instead of the archive's folder (a template from the read-only program folder).
    void setTargetFolder(const QString& folder);
    // Where the archive unpacks: the target folder, else the archive's own folder.
    QString unpackFolder() const;

private:
    void takeArchive(const QString& path);
    void fillList();
    void showFolder();

    QString m_strPath;
    QString m_strFileName;
    QString m_strDatabase;
    QString m_strTarget;
    bool m_bGivenPath = false;
    bool m_bTemplate = false;
    bool m_bNoReplace = false;
    UnpackStatus m_status = UnpackStatus::Cancelled;
    QListWidget* m_list;
    QLineEdit* m_file;
    QLineEdit* m_folder;
    QProgressBar* m_progress;
    QLineEdit* m_current;
    QPushButton* m_unpack;
};

// Runs the unpack dialog (empty path: choose the archive) and afterwards opens the
// unpacked project as the dialog's rules say. The unpacked database, empty when none.
QString runArchiveDialog(const QString& archivePath);
// Fills applicationHooks().openArchive and documentShell().packProject.
void installProjectArchives();
