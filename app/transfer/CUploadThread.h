#pragma once
// One upload: its worker thread drives the transfer into the upload folder
// ($XDG_DATA_HOME/vistrel/<upload name>), its progress window lives on the user-interface
// thread. At the end the worker hands the folder to the main window's store step and
// waits for it; then the object deletes itself.
#include "device_api.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class CDeviceDllList;
#include "CUploadDlg.h"
class TransferSession;

class CUploadThread : public QObject {
    Q_OBJECT
public:
    // Takes the device list (its current device does the upload). A history upload of the
    // named project asks where its files go; null, after HistoryFolderOrRefuse's message,
    // when the project gives it no folder.
    static CUploadThread* Start(std::unique_ptr<CDeviceDllList> devices, const sUploadParams& params,
                                const QString& historyProject = QString());
    ~CUploadThread() override;

    CUploadDlg* window() const { return m_window; }
    TransferSession* session() const { return m_session.get(); }
    const QString& targetFolder() const { return m_targetFolder; }
    const QString& uploadName() const { return m_uploadName; }
    int slotIndex() const { return m_slot; }

signals:
    void finished();

private:
    CUploadThread() = default;
    void workerMain();
    void exitOnGui(std::function<void()> done);
    void handOver();

    std::unique_ptr<CDeviceDllList> m_devices;
    std::unique_ptr<TransferSession> m_session;
    QPointer<CUploadDlg> m_window;
    std::thread m_worker;
    std::atomic<bool> m_abandoned{false};
    sUploadParams m_params{};
    QString m_uploadName;
    QString m_targetFolder;
    bool m_history = false;
    int m_slot = -1;
};

// Where a history upload of the named project goes unless the user names another folder:
// <projects folder>/<project>/History. Empty, after a message naming the path, when that
// is no folder inside the projects folder (no project name, an absolute one, "..").
QString HistoryFolderOrRefuse(const QString& projectName);

// "<text 838>_<n>": the upload folder of upload number n, in the data folder.
QString uploadFolderName(int number);
QString uploadFolderPath(int number);
// Which store step the main window runs once an upload ended: (n, 0) after success,
// (-1, -1) otherwise; the hooks of tests and the program.
int notifyUploadEnded(bool visu, int number, int second);
