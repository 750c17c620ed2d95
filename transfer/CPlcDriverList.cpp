/*
 * Keeps one process-wide table of the protocols that driver plug-ins offer, and for each list the
 * number of drivers in its document that use each protocol. Scanning turns every protocol of a
 * plug-in into an entry that shares the plug-in's binding; lookups then search the entries by
 * protocol type. The table lives as long as any list does: the constructor and destructor count
 * instances, and the last list to go empties it. Use counts come from the document's driver
 * records, read once per database, and AddUse keeps them up to date afterwards.
 */
#include "CPlcDriverList.h"
#include "InstallFolder.h"

#include "Module.h"
#include "PlcDriverHost.h"
#include "PlcDriverTable.h"
#include "SchemaStations.h"
#include "UserMessages.h"
#include "CDaoUserRecordset.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace plcdrivers {

Table& table()
{
    // Never destroyed: a list held by a static object may go after the statics of this file.
    static Table* t = new Table;
    return *t;
}

void assertGuiThread()
{
    // Passes when no application object exists yet. Q_ASSERT vanishes in builds with QT_NO_DEBUG,
    // so this finds mistakes but does not prevent them.
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

}  // namespace plcdrivers

using plcdrivers::table;

namespace {

constexpr unsigned TextDriversWithoutPlugin = 51801;
const QString DefaultPluginName = QStringLiteral("DefaultPlc.dll");
const char* const PluginPattern = "PLC___*.so";
// A plug-in that never ends its protocol list must not hang the program.
constexpr int MaxProtocolsPerPlugin = 1000;

}  // namespace

CPlcDriverList::CPlcDriverList() : m_languageCode(plcDriverHost().languageCode())
{
    plcdrivers::assertGuiThread();
    // Runs before this list is counted. For the first list instances is still 0, so ScanDrivers
    // only registers entries and neither counts uses nor fills the output lists.
    if (!plcDriverHost().startingUp())
        ScanDrivers();
    auto& t = table();
    // The empty folder makes a binding without a module, which FindPlcDriver returns for types
    // that have no enabled entry.
    if (t.instances == 0)
        t.defaultBinding = std::make_unique<CPlcDriverDll>(QString(), DefaultPluginName);
    ++t.instances;
    m_defaultDriver = 0;
    m_defaultStation = 0;
}

CPlcDriverList::~CPlcDriverList()
{
    plcdrivers::assertGuiThread();
    m_uses.clear();
    auto& t = table();
    if (--t.instances > 0)
        return;
    t.instances = 0;
    plcdrivers::forgetListing();
    // Entries hold bare pointers to the bindings, so they go before the bindings do.
    t.entries.clear();
    t.bindings.clear();
    t.defaultBinding.reset();
}

int CPlcDriverList::AttachDocument(CVisuDoc* document)
{
    m_document = document;
    // Another project database behind the document: its drivers are counted afresh.
    if (m_bCounted && m_countedDatabase != plcDriverHost().database(document)) {
        m_bCounted = false;
        m_countedDatabase = nullptr;
        m_uses.clear();
    }
    if (plcDriverHost().startingUp())
        return 0;
    return CountStationProtocols();
}

int CPlcDriverList::ScanDrivers(QStringList* names, QList<quint16>* types)
{
    plcdrivers::assertGuiThread();
    auto& t = table();
    // Installed (updated) plug-ins first; the program's own of the same name is then passed over.
    QStringList modules;
    for (const QString& folder : {installationFolder(), plcDriverHost().programFolder()}) {
        for (const std::string& found : findModules(folder.toStdString(), PluginPattern))
            modules.append(QString::fromStdString(found));
    }
    QSet<QString> seen;
    for (const QString& path : std::as_const(modules)) {
        const QFileInfo module(path);
        const QString fileName = module.fileName();
        const QString folder = module.absolutePath() + u'/';
        if (seen.contains(fileName))
            continue;
        seen.insert(fileName);
        // While lists exist, a registered plug-in keeps its entries and binding, since uses may
        // point to them. A plug-in that registered nothing is not in the table and is opened again
        // by each scan.
        if (t.instances > 0
            && std::any_of(t.entries.begin(), t.entries.end(), [&](const auto& e) { return e->fileName == fileName; }))
            continue;
        auto binding = std::make_unique<CPlcDriverDll>(folder, fileName);
        const int language = binding->SetLanguage(m_languageCode);
        // Only -2 rejects the file. With -1 just the language module is lacking, and the protocols
        // are registered with languageLoaded 0.
        if (language == -2)
            continue;
        QString version, languageModule, text1, text2;
        binding->ReadVersionInfo(&version, &languageModule, &text1, &text2);
        // A plug-in of another major version is still entered in the table, but the lookups by
        // protocol type pass it over.
        const qint32 enabled = IsEnabledVersion(version) ? 1 : 0;
        bool registered = false;
        for (int n = 0; n < MaxProtocolsPerPlugin && binding->hasGetProtocolName(); ++n) {
            QString name;
            const int type = binding->GetProtocolName(n, &name);
            if (type == -1)
                break;
            auto entry = std::make_unique<sPlcDriverEntry>();
            entry->fileName = fileName;
            entry->fileVersion = version;
            entry->protocolName = name;
            entry->protocolType = type;
            entry->protocolIndex = n;
            entry->enabled = enabled;
            // This pointer stays good when the binding moves into t.bindings below, because moving
            // a unique_ptr leaves its object in place.
            entry->binding = binding.get();
            entry->languageModuleName = languageModule;
            entry->versionText1 = text1;
            entry->versionText2 = text2;
            entry->languageLoaded = language == 0 ? 1 : 0;
            t.entries.push_back(std::move(entry));
            registered = true;
            // Comes after the push_back because CountProtocolUses works through AddUse, which
            // looks for the new entry in the table.
            if (t.instances > 0 && enabled)
                CountProtocolUses(type);
        }
        // A plug-in without protocols has nothing to register; its binding goes.
        if (registered)
            t.bindings.push_back(std::move(binding));
    }
    // Reports the enabled entries of earlier scans too, not just new ones, and appends to what the
    // caller's lists already hold.
    if (t.instances > 0) {
        for (const auto& e : t.entries) {
            if (!e->enabled)
                continue;
            if (names)
                names->append(e->protocolName);
            if (types)
                types->append(quint16(e->protocolType));
        }
    }
    return 0;
}

CPlcDriverDll* CPlcDriverList::FindPlcDriver(int protocolType)
{
    plcdrivers::assertGuiThread();
    // When two enabled entries share a type, the one registered first wins, so the order of
    // scanning matters.
    for (const auto& e : table().entries) {
        if (e->protocolType == protocolType && e->enabled)
            return e->binding;
    }
    return table().defaultBinding.get();
}

int CPlcDriverList::IsProtocolAvailable(int protocolType)
{
    for (const auto& e : table().entries) {
        if (e->protocolType == protocolType && e->enabled)
            return 1;
    }
    return 0;
}

int CPlcDriverList::FamilyMember(int familyType)
{
    for (const auto& e : table().entries) {
        // Whole-number division makes a family of ten: 100 to 109 all give 10, so asking for 104
        // may return 100. The answer 0 means no member.
        if (e->enabled && e->protocolType / 10 == familyType / 10)
            return e->protocolType;
    }
    return 0;
}

int CPlcDriverList::AddUse(int releaseType, int addType)
{
    plcdrivers::assertGuiThread();
    // The stored drivers must be counted before a change is applied; otherwise a release would
    // find nothing to take from, and a later count would add the new use again.
    CountStationProtocols();
    if (releaseType != 0) {
        auto it = std::find_if(m_uses.begin(), m_uses.end(),
                               [&](const sPlcProtocolUse& u) { return u.protocolType == releaseType; });
        // The element goes with its last use, so m_uses holds only types with a count above zero.
        if (it != m_uses.end() && --it->count <= 0)
            m_uses.erase(it);
    }
    if (addType == 0)
        return 0;
    for (auto& u : m_uses) {
        if (u.protocolType == addType) {
            ++u.count;
            return 0;
        }
    }
    // Reached only for a type not yet in use. If no enabled entry serves it the answer is -1,
    // though the release above has already taken effect.
    for (const auto& e : table().entries) {
        if (e->protocolType == addType && e->enabled == 1) {
            m_uses.push_back({addType, 1, e->binding});
            return 0;
        }
    }
    return -1;
}

int CPlcDriverList::CountStationProtocols()
{
    if (m_bCounted || !m_document)
        return 0;
    dao::Database* db = plcDriverHost().database(m_document);
    if (!db)
        return 0;
    // Set before the loop because AddUse calls this method again; the flag makes that inner call
    // return at once instead of starting another count.
    m_bCounted = true;
    m_countedDatabase = db;
    CDaoUserRecordset drivers(VDRIVER_Def, db);
    svDRIVER driver;
    int missing = 0;
    int rc = drivers.Read(-2, &driver);
    for (; rc == 0; rc = drivers.Read(-3, &driver)) {
        // AddUse gives 0 or -1, so one driver without a plug-in is enough to make missing
        // non-zero, and a single message covers them all.
        if (driver.CommonID > 0 && driver.ProtocolType != 0)
            missing |= AddUse(0, driver.ProtocolType);
    }
    if (missing != 0)
        return DisplayUserMessage(TextDriversWithoutPlugin, CaptionWarning);
    return rc;
}

// Catches up when a scan adds a protocol after the document was counted: AddUse had turned its
// drivers away for lack of an enabled entry.
void CPlcDriverList::CountProtocolUses(int protocolType)
{
    if (!m_bCounted || !m_document)
        return;
    dao::Database* db = plcDriverHost().database(m_document);
    // With another database behind the document the old counts no longer apply; AttachDocument
    // starts them afresh.
    if (!db || db != m_countedDatabase)
        return;
    CDaoUserRecordset drivers(VDRIVER_Def, db);
    svDRIVER driver;
    for (int rc = drivers.Read(-2, &driver); rc == 0; rc = drivers.Read(-3, &driver)) {
        if (driver.CommonID > 0 && driver.ProtocolType == protocolType)
            AddUse(0, protocolType);
    }
}

void CPlcDriverList::SetLastStation(int driverId, int stationId)
{
    m_defaultDriver = driverId;
    m_defaultStation = stationId;
}

void CPlcDriverList::GetLastStation(int* driverId, int* stationId) const
{
    if (driverId)
        *driverId = m_defaultDriver;
    if (stationId)
        *stationId = m_defaultStation;
}

// The result points into m_uses: an AddUse that releases the last use of this type removes the
// element.
const sPlcProtocolUse* CPlcDriverList::FindUse(int protocolType) const
{
    for (const auto& u : m_uses) {
        if (u.protocolType == protocolType)
            return &u;
    }
    return nullptr;
}

bool CPlcDriverList::IsEnabledVersion(const QString& fileVersion)
{
    return majorVersion(fileVersion.toStdString()) == 2;
}

int CPlcDriverList::entryCount() { return int(table().entries.size()); }

const sPlcDriverEntry* CPlcDriverList::entry(int index)
{
    const auto& entries = table().entries;
    // An index out of range gives null. Each entry is allocated on its own, so its address does
    // not change as the table grows.
    return index >= 0 && index < int(entries.size()) ? entries[size_t(index)].get() : nullptr;
}

CPlcDriverDll* CPlcDriverList::defaultBinding() { return table().defaultBinding.get(); }

int CPlcDriverList::instanceCount() { return table().instances; }
