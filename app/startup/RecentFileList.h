#pragma once
// The recently opened projects: at most six, newest first, kept in the settings file
// (section "Recent File List", keys "File1" .. "File6").
#include <QStringList>

class RecentFileList {
public:
    static constexpr int MaxEntries = 6;

    void ReadList();
    void WriteList() const;
    // Puts path in front (once, letter case ignored).
    void Add(const QString& path);
    void Remove(int index);
    const QStringList& entries() const { return m_entries; }
    // Shows the entries in the recent-file commands of the File menu.
    void UpdateMenu() const;

private:
    QStringList m_entries;
};
