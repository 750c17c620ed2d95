#pragma once
// A scratch folder for archive, upload and save operations, deleted with the object.
// A folder that cannot be deleted then (a file in it still open) is handed to the
// retry list (TempFolderList.h) and outlives the object.
#include <QString>

#include <utility>

class CTempFolder {
public:
    // Creates a new empty folder; GetFolder() is empty when that failed (callers check).
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    QString& GetFolder() { return m_folder; }
    const QString& GetFolder() const { return m_folder; }
    // Keeps the folder: it outlives the object and is the caller's.
    QString release() { return std::exchange(m_folder, QString()); }

private:
    QString m_folder;
};

// A new, empty folder with an unpredictable name in the system's temporary location
// ($TMPDIR, else /tmp), private to the user. False (and an empty *path) on failure.
bool g_CreateTempFolder(QString* path);
