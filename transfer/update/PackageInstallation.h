#pragma once
// The installation page's work without its window: reads the unpacked package's table of
// contents "Version.nfo", compares each file with what is installed, and installs the
// ticked rows into the installation folder with numbered backups, "Install.LOG" lines and
// output lines in tab 2. A file that cannot be replaced waits in the pending folder with a
// manifest of its destination; the next start finishes it (PendingInstall.h).
//
// Every destination stays inside the installation folder: a "Location" or file name that
// leaves it (absolute, "..", through a symbolic link) is refused with 9015.
#include <QList>
#include <QString>

#include <functional>

enum InstallState : quint16 { StateBothNone = 0, StateNew = 1, StateNewer = 2, StateSame = 4, StateOlder = 8 };

struct InstallRow {
    QString section;    // column 0
    QString name;       // column 1
    QString version;    // column 2
    QString installed;  // column 3
    QString source;
    QString sourceVersion;  // empty for "System" entries
    QString destination;    // empty when refused
    QString destinationVersion;
    QString wanted;  // the destination as the package names it (for the refusal line)
    quint16 state = StateNew;
    bool ticked = false;
};

class PackageInstallation {
public:
    // Answers of the four-answer question (the box's button ids).
    enum Answer { Yes = 6, No = 7, YesToAll = 4, NoToAll = 3, Cancel = 2 };
    // textId 9011 (same version) or 9012 (installed newer; insert: the destination).
    using AskFn = std::function<int(unsigned textId, const QString& insert)>;
    // Update-server source: fetches and unpacks the row's archive into the temporary folder.
    using FetchFn = std::function<void(const InstallRow& row)>;

    struct Result {
        bool cancelled = false;
        bool pending = false;
        int errors = 0;
        int warnings = 0;
    };

    // programFolder: where the program's own copies live; what is installed counts first,
    // else the program's copy (empty: the installation folder alone).
    PackageInstallation(QString installFolder, QString tempFolder, QString programFolder = QString());

    static QString contentsName() { return QStringLiteral("Version.nfo"); }
    bool hasContents() const;
    // Reads "Version.nfo" of the temporary folder into the rows.
    void fill();
    QList<InstallRow>& rows() { return m_rows; }
    const QList<InstallRow>& rows() const { return m_rows; }

    // Installs the ticked rows; installed rows leave the list.
    Result finish(const AskFn& ask, const FetchFn& fetch = {});

    // Test seam: how an existing destination moves to its backup name.
    std::function<bool(const QString& from, const QString& to)> moveToBackup;

    // The path without extension and ".%03u" with the lowest free number.
    static QString backupName(const QString& path);
    // The installed version of a kind file from its version file ("" when none).
    static QString installedKindVersion(const QString& versionFile, bool visu);
    // Names shown for a package file: "SPS-Mode " (4th character any) cut off.
    static QString shownName(const QString& name);

private:
    enum StepResult { Done = 0, InUse = 1, NoFolder = 2, CopyFailed = 3 };

    void addKindRows(const QString& kind);
    void addSystemRows();
    bool installRow(const InstallRow& row, Result& result);
    StepResult copyFile(const QString& source, const QString& destination, const InstallRow& row, bool log,
                        Result& result);
    bool makeFolders(const QString& folder, bool log);
    void appendLog(const QString& line);
    void leavePending(const QString& source, const QString& destination, Result& result);
    QString confined(const QString& folder, const QString& name) const;
    QString programCopy(const QString& destination) const;

    QString m_install;
    QString m_temp;
    QString m_program;
    QList<InstallRow> m_rows;
};
