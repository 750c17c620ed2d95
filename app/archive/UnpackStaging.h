#pragma once
// The folder an unpack writes into before anything of the target changes:
// ".<archive name>.unpack-<8 hex>" inside the target folder (so that moving in is a rename),
// held by its unpack through a lock on its "held" file. One that a killed unpack left
// holds no lock any more and is removed by the next open of a project in that folder.
//
//     UnpackStaging staging(target, archiveName);
//     ... extract every entry below staging.files() and check it ...
//     if (!staging.moveIn(lastOnes, &path, &reason)) ...   // the target is as it was
#include <QString>
#include <QStringList>

class UnpackStaging {
public:
    UnpackStaging(const QString& targetFolder, const QString& archiveName);
    // Removes the folder with everything still in it.
    ~UnpackStaging();
    UnpackStaging(const UnpackStaging&) = delete;
    UnpackStaging& operator=(const UnpackStaging&) = delete;

    bool isValid() const { return m_lock >= 0; }
    // The system's reason when the folder could not be made.
    const QString& error() const { return m_error; }
    // Where the entries go, with a trailing '/': the same relative paths as below the target.
    QString files() const { return m_folder + QStringLiteral("files/"); }
    QString folder() const { return m_folder; }

    // Puts every file and folder below files() in its place below the target, each file
    // in one rename (a file there is old or new at every moment). The relative paths in
    // last go after all others. On a failure every file replaced so far is put back and
    // every one added is removed again: false with the path and the system's reason.
    bool moveIn(const QStringList& last, QString* failedPath, QString* reason);

private:
    QString m_target;
    QString m_folder;  // with a trailing '/'
    QString m_error;
    int m_lock = -1;
};
