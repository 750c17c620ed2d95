/*
 * Connects the PLC driver registry to the rest of the program through small adapters.
 * ApplicationPlcHost answers the drivers' questions from the application context,
 * DocumentPlcDrivers wraps a driver list behind the binding interface, and ProgramInfoPlcRows
 * feeds the program information. installPlcDriverHooks registers them all, together with the
 * callbacks for protocol lookup, PLC answers and driver scans. Other code reaches the drivers
 * through these hooks and interfaces.
 */
#include "PlcDriverHooks.h"

#include "AppContext.h"
#include "CMainFrame.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "LanguagePackList.h"
#include "LifecycleShell.h"
#include "MainFrameHooks.h"
#include "PlcDriverHost.h"
#include "PlcDriverInfo.h"
#include "PlcHostExports.h"
#include "TransferServices.h"

#include <QCoreApplication>

#include <memory>

namespace {

class ApplicationPlcHost final : public PlcDriverHost {
public:
    QString programFolder() const override
    {
        const QString folder = appContext().programFolder;
        // applicationDirPath returns no trailing slash, so one is added to let callers append a
        // file name directly.
        return folder.isEmpty() ? QCoreApplication::applicationDirPath() + u'/' : folder;
    }
    QString languageCode() const override { return theLanguageDllList().Current().codeLetters; }
    bool startingUp() const override { return appContext().starting; }
    // The cast gives null both when no document is active and when the active one is of another
    // type.
    CVisuDoc* activeDocument() const override { return dynamic_cast<CVisuDoc*>(appContext().activeDocument); }
    dao::Database* database(CVisuDoc* document) const override
    {
        return document ? document->GetDatabase() : nullptr;
    }
    CDeviceDll* currentDevice(CVisuDoc* document) const override
    {
        return document ? document->currentDevice() : nullptr;
    }
};

// The document's driver list, seen through the document's own interface.
class DocumentPlcDrivers final : public PlcDriverBindings {
public:
    void AttachDocument(CVisuDoc* document) override { m_list.AttachDocument(document); }
    void SetLastStation(qint32 driverId, qint32 stationId) override { m_list.SetLastStation(driverId, stationId); }
    void GetLastStation(qint32* driverId, qint32* stationId) const override
    {
        // The list fills plain int values, so they are taken in locals first; either output
        // pointer may then be null.
        int driver = 0, station = 0;
        m_list.GetLastStation(&driver, &station);
        if (driverId)
            *driverId = driver;
        if (stationId)
            *stationId = station;
    }
    int GetNextInfoLine(PlcDriverInfoLine* line, bool reset) override
    {
        QStringList row;
        const int result = m_list.GetNextInfoLine(&row, reset ? 1 : 0);
        // The caller's line is written only when a complete row of five texts came back. When
        // there is none it keeps its old content, so the result has to be checked first.
        if (line && row.size() == 5)
            *line = {row[0], row[1], row[2], row[3], row[4]};
        return result;
    }
    int count() const override { return CPlcDriverList::entryCount(); }
    int ScanDrivers(QStringList* names, QList<quint16>* types) override { return m_list.ScanDrivers(names, types); }
    int AddUse(int releaseType, int addType) override { return m_list.AddUse(releaseType, addType); }
    int UseCount(int protocolType) const override
    {
        const sPlcProtocolUse* use = m_list.FindUse(protocolType);
        // A protocol type without a use entry counts as 0 uses.
        return use ? use->count : 0;
    }

    // Gives the scan hook direct access to the wrapped list.
    CPlcDriverList& list() { return m_list; }

private:
    CPlcDriverList m_list;
};

// The program information holds a driver list of its own while it lists.
class ProgramInfoPlcRows final : public PlcDriverInfoSource {
public:
    int GetNextInfoLine(QStringList* texts) override
    {
        // The list is created with the first row asked for and lives until ResetInfoLines, so each
        // showing of the program information begins with a new one.
        if (!m_list)
            m_list = std::make_unique<CPlcDriverList>();
        return m_list->GetNextInfoLine(texts, 0);
    }
    void ResetInfoLines() override
    {
        // Nothing has been listed since the last reset, so there is no walk to end.
        if (!m_list)
            return;
        m_list->GetNextInfoLine(nullptr, 1);
        m_list.reset();
    }

private:
    std::unique_ptr<CPlcDriverList> m_list;
};

}  // namespace

// Each check must pass before any output is written, so on false the caller's variables are
// unchanged. Each output pointer may be null if the caller does not need that value. The binding
// handed out is the driver object itself, and ownership does not pass to the caller.
bool DescribePlcProtocol(qint32 protocolType, void** binding, qint32* pageIndex, QString* protocolName)
{
    if (!CPlcDriverList::IsProtocolAvailable(protocolType))
        return false;
    CPlcDriverDll* driver = CPlcDriverList::FindPlcDriver(protocolType);
    if (!driver)
        return false;
    const int page = driver->GetPageIndex(protocolType);
    QString name;
    // A negative page index or a negative result from the name query means the driver cannot
    // describe this type.
    if (page < 0 || driver->GetProtocolName(page, &name) < 0)
        return false;
    if (binding)
        *binding = driver;
    if (pageIndex)
        *pageIndex = page;
    if (protocolName)
        *protocolName = name;
    return true;
}

void installPlcDriverHooks()
{
    lifecycleShell().describePlcProtocol = DescribePlcProtocol;
    // Both objects are static because only their addresses are registered, and those must stay
    // valid after this function returns.
    static ApplicationPlcHost host;
    static ProgramInfoPlcRows infoRows;
    setPlcDriverHost(&host);
    registerPlcHostFunctions();
    TransferServices& services = transferServices();
    // Each call makes a separate list, so its last station and use counts are not mixed with
    // another's.
    services.makePlcDriverList = [] { return std::make_unique<DocumentPlcDrivers>(); };
    services.GetPlcAnswer = [](quint16 protocolType, int code, void* data) {
        return g_GetPlcAnswer(protocolType, code, data);
    };
    setPlcDriverInfoSource(&infoRows);
    mainFrameHooks().scanPlcDrivers = [](FrameDocument* frameDocument, QStringList* names, QList<quint16>* types) {
        auto* document = dynamic_cast<CVisuDoc*>(frameDocument);
        // The bindings are cast back to the adapter made by the factory above. Without a suitable
        // document or with bindings of another type, the scan reports -1.
        auto* drivers = document ? dynamic_cast<DocumentPlcDrivers*>(&document->plcDrivers()) : nullptr;
        return drivers ? drivers->list().ScanDrivers(names, types) : -1;
    };
}
