#pragma once
// The device libraries of the program folder, one binding per (library, model). Each
// project document owns one list; its current device is the project's panel model.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CDeviceDll;

// The owner of a device list: told which device became current.
class DeviceListOwner {
public:
    virtual ~DeviceListOwner() = default;
    virtual void setCurrentDevice(CDeviceDll* device) = 0;
    // Shows the project's target-device text in the status bar.
    virtual void showTargetDevice() = 0;
};

struct sDeviceEntry {
    QString fileName;
    int model = 0;
    std::unique_ptr<CDeviceDll> binding;  // null after ReleaseUnused
};

// One line of the program-information window.
struct sDeviceInfoLine {
    QString kind;
    QString fileName;
    QString fileVersion;
    QString modelName;
    QString state;
};

class CDeviceDllList {
public:
    // Scans folder (the program folder by default) for "dev___*.so".
    explicit CDeviceDllList(const QString& folder = QString());
    ~CDeviceDllList();
    CDeviceDllList(const CDeviceDllList&) = delete;
    CDeviceDllList& operator=(const CDeviceDllList&) = delete;

    const QString& folder() const { return m_folder; }

    // With all three outputs: one row per entry (binding all first), sorted by
    // descending file name, equal names by model index larger first. With any of them
    // null: rebuilds the list from the folder.
    void Scan(QStringList* names = nullptr, QList<CDeviceDll*>* bindings = nullptr, QList<int>* indices = nullptr);
    void AttachDocument(DeviceListOwner* owner);
    CDeviceDll* GetCurrentDevice() const { return m_current; }
    // Library name case-blind; model name exact with trailing blanks cut.
    CDeviceDll* FindDevice(const QString& library, const QString& model) const;
    void SelectDevice(const QString& library, const QString& model);
    void ReleaseUnused();
    void BindAll();
    void Clear();
    // 0 while more lines follow, -1 for the last (the walk starts again), -2 when empty.
    int GetNextInfoLine(sDeviceInfoLine* line) const;

    int count() const { return int(m_entries.size()); }
    const sDeviceEntry& entry(int i) const { return *m_entries[size_t(i)]; }

private:
    bool currentMatches(const QString& library, const QString& model) const;

    QString m_folder;
    DeviceListOwner* m_owner = nullptr;
    CDeviceDll* m_current = nullptr;
    std::vector<std::unique_ptr<sDeviceEntry>> m_entries;
    bool m_fillsFamilies = false;  // counted among the users of the family lists
};
