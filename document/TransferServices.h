#pragma once
// What the document asks of the targets and transfer part beyond the device list: the
// PLC driver bindings, the target-system sheet, the transfers and the PLC answers.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CVisuDoc;
struct svPC;

// Set by every successful new and open; the download sheet warns once when it is 0.
extern int g_bProjectJustLoaded;

// One line of the program-information window about a PLC driver plug-in.
struct PlcDriverInfoLine {
    QString kind;
    QString fileName;
    QString version;
    QString name;
    QString state;
};

// The document's PLC driver bindings. This plain table binds no plug-in; it only keeps
// the driver and station last chosen on a connection page. The plug-in part registers
// its list through transferServices().makePlcDriverList.
class PlcDriverBindings {
public:
    virtual ~PlcDriverBindings() = default;
    virtual void AttachDocument(CVisuDoc* /*document*/) {}
    virtual void SetLastStation(qint32 driverId, qint32 stationId)
    {
        m_lastDriver = driverId;
        m_lastStation = stationId;
    }
    virtual void GetLastStation(qint32* driverId, qint32* stationId) const
    {
        if (driverId)
            *driverId = m_lastDriver;
        if (stationId)
            *stationId = m_lastStation;
    }
    // Reset: restarts the walk (0). Else 0 while more follow, -1 the last, -2 ended.
    virtual int GetNextInfoLine(PlcDriverInfoLine* /*line*/, bool /*reset*/) { return -2; }
    // Number of plug-ins bound.
    virtual int count() const { return 0; }
    // Binds plug-ins new in the folder and lists the enabled protocols; -1 without plug-ins.
    virtual int ScanDrivers(QStringList* /*names*/, QList<quint16>* /*types*/) { return -1; }
    // Moves one use from one protocol type to another; -1 when no plug-in serves the new one.
    virtual int AddUse(int /*releaseType*/, int addType) { return addType == 0 ? 0 : -1; }
    // How many of the project's drivers use the protocol type.
    virtual int UseCount(int /*protocolType*/) const { return 0; }

private:
    qint32 m_lastDriver = 0;
    qint32 m_lastStation = 0;
};

struct TransferServices {
    std::function<std::unique_ptr<PlcDriverBindings>()> makePlcDriverList;
    // The target-system sheet in a mode of TargetSheetModes (TargetSystemChoice.h): 12325
    // when a new project's wizard ends with Finish, 1 when the sheet ends with OK, else 0.
    // On success the choice is applied.
    std::function<int(CVisuDoc*, int mode)> RunTargetSystemSheet;
    // The bound PLC driver plug-in's answer for a protocol type; 0 when none serves it.
    std::function<int(quint16 protocolType, int code, void* data)> GetPlcAnswer;
    // The download settings sheet, then the download.
    std::function<void(CVisuDoc*)> RunProjectDownload;
    std::function<void(CVisuDoc*)> UploadHistory;
    // Fetches one item of a visualisation panel ("PASSWORD_DAT"): the upload settings
    // sheet, then the upload thread. done runs exactly once, on the user-interface thread,
    // when it ends: status -1 when the sheet was cancelled or nothing was received, -2 when
    // no upload could start (the transfer told the user why), else 0 with the folder that
    // holds the received files.
    std::function<void(CVisuDoc*, const QString& item, std::function<void(int status, const QString& folder)> done)>
        UploadVisuProject;
    // The driver file dialog: 1 chosen (the code and, for a fixed file, its name), 0 cancelled.
    std::function<int(CVisuDoc*, int* code, QString* fixedFile)> ChooseDriverFile;
    // The address text ([PcInfo]) the PLC connection page builds for a connection as given;
    // one page set up for the document serves every connection the builder is asked for.
    std::function<std::function<QString(const svPC&)>(CVisuDoc*)> MakePcTextBuilder;
};

TransferServices& transferServices();
// The document's PLC driver list, or the plain table.
std::unique_ptr<PlcDriverBindings> makePlcDriverList();
