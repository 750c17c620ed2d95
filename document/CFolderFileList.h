#pragma once
// Finds the newest dated system file of the target device: files named
// base_YY_MM_DD_NNNN.ext in the device's folder of the project, or, when the project has
// none, in the device's folder of the program. The three date fields form a packed date
// (first field most significant, one byte each); the greatest one is the newest.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CVisuDoc;

class CFolderFileList {
public:
    // The device folders of the document's target device and the system file it names.
    void SetFolder(CVisuDoc* document);
    void SetFolders(const QString& programFolder, const QString& projectFolder, const QString& deviceFolder);
    // What an empty pattern searches: the system file and the number whose tenfold ends
    // the dated names.
    void SetSystemFile(const QString& systemFileName, int value);
    // Where FindNewest keeps the date of the file it chose; SetFolder binds the document's.
    void SetDateStore(std::function<void(quint32 date)> store) { m_storeDate = std::move(store); }

    // Files matching the pattern (wildcards ? and *, letter case ignored); tells the user
    // (51562) when there is none. The number of files found.
    int Scan(const QString& pattern);
    // Keeps a found file when its name carries a date.
    void AddFile(const QString& path);
    // The full path of the newest match; empty when none.
    QString FindNewest(const QString& pattern);

    static quint32 PackedDate(const QString& fileName, bool* ok);

    bool foundInProject() const { return m_bFoundInProject; }
    // The newest file from the device folder name on.
    const QString& foundName() const { return m_strFound; }
    quint32 newestDate() const { return m_newestDate; }
    const QStringList& names() const { return m_names; }
    const QList<quint32>& dates() const { return m_dates; }

private:
    bool m_bFoundInProject = false;
    QString m_strFound;
    QString m_programSide;
    QString m_projectSide;
    QString m_deviceFolder;
    QString m_systemFile;
    int m_value = 0;
    quint32 m_newestDate = 0;
    QStringList m_names;
    QList<quint32> m_dates;
    std::function<void(quint32)> m_storeDate;
};
