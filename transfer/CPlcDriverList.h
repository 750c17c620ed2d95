#pragma once
// The PLC driver plug-ins of the program folder. One table of (plug-in, protocol) entries
// serves the whole process: the first list scans and binds every PLC___*.so, every later
// list binds only files new since, and the last list to go frees them all. Each list
// counts the protocol types its project's drivers use and keeps the default driver and
// station of new PLC connections. GUI-thread state, like every window of the program.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CPlcDriverDll;
class CVisuDoc;
namespace dao {
class Database;
}

struct sPlcDriverEntry {
    QString fileName;     // as the folder spells it
    QString fileVersion;  // the plug-in's ModuleVersion, "" when it has none
    QString protocolName;
    qint32 protocolType = 0;
    qint32 protocolIndex = 0;
    qint32 enabled = 0;   // file version 2.x
    CPlcDriverDll* binding = nullptr;  // shared by the file's entries, owned through index 0
    QString languageModuleName;
    QString versionText1;
    QString versionText2;
    qint32 languageLoaded = 0;
};

struct sPlcProtocolUse {
    qint32 protocolType = 0;
    qint32 count = 0;
    CPlcDriverDll* binding = nullptr;
};

class CPlcDriverList {
public:
    CPlcDriverList();
    ~CPlcDriverList();
    CPlcDriverList(const CPlcDriverList&) = delete;
    CPlcDriverList& operator=(const CPlcDriverList&) = delete;

    // Counts the document's protocol uses unless the program is starting up.
    int AttachDocument(CVisuDoc* document);
    CVisuDoc* document() const { return m_document; }

    // Registers plug-ins new in the folder; fills the optional arrays with the name and
    // type of every enabled entry. 0.
    int ScanDrivers(QStringList* names = nullptr, QList<quint16>* types = nullptr);
    // The first enabled entry's binding, else the default binding (null while no list lives).
    static CPlcDriverDll* FindPlcDriver(int protocolType);
    static int IsProtocolAvailable(int protocolType);
    // The panel knows a driver by its code (type / 10) and asks as code x 10: the first
    // enabled type of that family, 0 when none.
    static int FamilyMember(int familyType);
    // 0, or -1 when the add type is non-zero and no enabled plug-in serves it.
    int AddUse(int releaseType, int addType);
    // Once per list: the button of message 51801 when a driver's type has no plug-in,
    // else the end code of the walk over the drivers.
    int CountStationProtocols();
    void CountProtocolUses(int protocolType);
    void SetLastStation(int driverId, int stationId);
    void GetLastStation(int* driverId, int* stationId) const;

    // The program information's rows: five texts each. 0 a row and more follow, -1 the
    // last row, -2 no row. reset ends a listing under way.
    int GetNextInfoLine(QStringList* row, int reset);

    // The use of a protocol type, null when none.
    const sPlcProtocolUse* FindUse(int protocolType) const;
    const QString& languageCode() const { return m_languageCode; }

    // A plug-in is enabled when its version's leading number is 2 ("2.3.0.1", "02.01.01").
    static bool IsEnabledVersion(const QString& fileVersion);

    // The process-wide table.
    static int entryCount();
    static const sPlcDriverEntry* entry(int index);
    static CPlcDriverDll* defaultBinding();
    static int instanceCount();

private:
    QString m_languageCode;
    CVisuDoc* m_document = nullptr;
    // Counted once per list and project database; the walks open their own set, so no set
    // of ours outlives the database the document closes.
    bool m_bCounted = false;
    dao::Database* m_countedDatabase = nullptr;
    std::vector<sPlcProtocolUse> m_uses;
    int m_defaultDriver = 0;
    int m_defaultStation = 0;
};
