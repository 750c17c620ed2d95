#pragma once
// The controller symbol import of the symbolic TCP drivers (protocol types 1440 and 1441):
// each station's workbook "Symbol_<station>.xls" becomes the station's symbol database,
// one symbol file per driver ("TCP<port type>.SMB", listed in Project.ini under
// "Download") and updated PLC variables. All work is done in the constructors.
//
//     CSymbolImport run(doc);             // every matching driver, before code generation
//     CSymbolImport one(doc, driverId);   // one driver, when its plug-in asks
#include "SchemaStations.h"
#include "WaitCursor.h"
#include "plc_api.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

class CPlcDriverDll;
class CVisuDoc;
class PrivateProfile;

struct sSymbolEntry {
    bool include = false;    // written to the symbol database; 0 for a station's root
    bool structure = false;  // also set for a station's root
    QString name;
    QString typeText;
    qint32 size = 0;
    qint32 base = 0;
    qint32 offset = 0;
    qint32 format = 0;
    qint32 status = 0;
    qint32 stationId = 0;
};

// One 48-byte record of the symbol file.
struct sSmbRecord {
    QString name;
    quint16 depth = 0;
    qint16 parent = 0;
    qint16 sibling = 0;
    quint8 kind = 0;
    qint32 size = 0;
};

class CSymbolImport {
public:
    static constexpr int RecordSize = 48;
    static constexpr int Levels = 15;

    explicit CSymbolImport(CVisuDoc* document);
    CSymbolImport(CVisuDoc* document, int driverId);
    ~CSymbolImport();
    CSymbolImport(const CSymbolImport&) = delete;
    CSymbolImport& operator=(const CSymbolImport&) = delete;

    // The whole import of one driver under the running driver number.
    void ImportDriverSymbols(int driverId);
    // The binding pass over the current station's entries.
    void AttachSymbols(bool createVariables, bool attachObjects);
    // True when no entry of this run has the name held in pc->Symbol_Offs and a PLC variable
    // of the current station still uses it; that variable is read into *pc.
    bool FindSymbolByOffset(svPC* pc);

    // The symbol file's bytes of the records (little-endian, names in code page 1252).
    static QByteArray SymbolFileBytes(const QList<sSmbRecord>& records);

    const QList<sSymbolEntry>& entries() const { return m_entries; }
    const QList<sSmbRecord>& records() const { return m_records; }

private:
    QString iniPath() const;
    void importStation(const svSTATION& station, PrivateProfile& ini);
    bool readWorkbook(const QString& path);
    void recomputeRecords();
    void carryOver(const QString& databasePath);
    // False on a database failure: the driver's import ends.
    bool writeStationDatabase(const QString& databasePath);
    bool writeSymbolFile(PrivateProfile& ini);
    QList<qint32> pcsUsing(const QString& name) const;
    bool bindPc(svPC& pc, const sSymbolEntry& entry);
    QString stationText(svPC* pc);

    WaitCursor m_wait;
    CVisuDoc* m_doc;
    int m_driverNumber = 0;
    svDRIVER m_driver;
    svPORT m_port;
    svSTATION m_station;
    CPlcDriverDll* m_binding = nullptr;
    int m_pageIndex = -1;
    using IsValidFn = bool (*)(svPC*);
    IsValidFn m_isValid = nullptr;
    sVpcTemp m_context;
    QList<sSymbolEntry> m_entries;
    QList<sSmbRecord> m_records;
    int m_firstEntry = 0;
    std::array<quint16, Levels> m_levels{};
    std::array<qint32, Levels> m_sums{};
};

// Fills the document's symbol-import entries (one driver, and every driver before code
// generation).
void installSymbolImport();
