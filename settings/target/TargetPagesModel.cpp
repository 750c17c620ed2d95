/*
 * Carries two pages from the document's records to edited values and back. In the configuration
 * model, Init loads the record, OnActive adapts to the chosen device, Exchange turns the shown
 * names into ids, and StoreTarget writes them and moves the use counts. In the driver model, Setup
 * reads the default records, FillLists offers ports and protocols, Exchange checks the choice and
 * fills the records, and StoreDriver writes them. Init or Setup must come first, since the storing
 * methods use the document pointer without a test; Exchange must precede storing, which takes its
 * results from the members.
 */
#include "TargetPagesModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "PortTypes.h"
#include "TargetSystemModel.h"
#include "TransferServices.h"
#include "UserMessages.h"

namespace {

// Indexed by Combo, like ComboBits and ComboIds: a new or moved enumerator needs its entry at the
// same place in each of them.
constexpr DocTable ComboTables[TargetConfigModel::ComboCount] = {TabAmib, TabDmib, TabDmib, TabAmib};
// The device's flag bits that enable each combo.
constexpr unsigned ComboBits[TargetConfigModel::ComboCount] = {0x100, 0x002, 0x004, 0x200};
constexpr int DriverNameWidth = 31;
// Code of the plug-in's answer whether a protocol serves a port type.
constexpr int CodeRunsOnPort = -1;
constexpr int ControlPorts = 1544, ControlName = 1558;

// Gives a pointer into the record itself, so the same mapping serves reading in Init and writing
// in StoreTarget. Extra takes the default branch.
qint32* fieldOf(svCommon& info, TargetConfigModel::Combo combo)
{
    switch (combo) {
    case TargetConfigModel::Mode: return &info.ModeID;
    case TargetConfigModel::Horn: return &info.HupeID;
    case TargetConfigModel::Lamp: return &info.LampeID;
    default: return &info.Anker13ID;
    }
}

}  // namespace

// ---- configuration page -------------------------------------------------------------

void TargetConfigModel::Init(CVisuDoc* doc, const QString& chosenModel)
{
    m_doc = doc;
    svCommon& info = doc->projectInfo();
    QString stored = info.MachineText.left(MachineTextLength);
    while (stored.startsWith(u' '))
        stored.remove(0, 1);
    // The field is blank-padded: its trailing blanks are no part of the text.
    while (stored.endsWith(u' '))
        stored.chop(1);
    // A stored text counts as edited, which stops OnActive from replacing it with the model's
    // name. A field of blanks only is empty by now and follows the model.
    machineTextEdited = !stored.isEmpty();
    machineText = machineTextEdited ? stored : chosenModel.left(MachineTextLength);
    option = (info.SortFlag & 2) != 0;
    // The ids are not read in this case and stay as they were, zero in a new object.
    if (info.IsFirstTime || locked) {
        listIndex = 0;
        return;
    }
    for (int c = 0; c < ComboCount; ++c)
        ids[c] = *fieldOf(info, Combo(c));
    listIndex = info.Anker12ID;
}

bool TargetConfigModel::firstTime() const
{
    return m_doc && m_doc->projectInfo().IsFirstTime;
}

void TargetConfigModel::OnActive(const QString& chosenModel)
{
    if (!machineTextEdited)
        machineText = chosenModel.left(MachineTextLength);
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    optionEnabled = device && device->GetDescInt1340() != 0;
    // Clearing the choice makes StoreTarget clear the record's bit too. OnActive does not set it
    // again when a later device has the option.
    if (!optionEnabled)
        option = false;
}

bool TargetConfigModel::ComboEnabled(Combo combo) const
{
    if (locked || firstTime())
        return false;
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    // A bit in either word is enough: together 0x102 enables Mode and Horn. Without a device no
    // combo is enabled.
    const unsigned flags = device ? (device->GetDescWord740() | device->GetDescWord764()) : 0;
    return (flags & ComboBits[combo]) != 0;
}

qint32 TargetConfigModel::IdOfName(Combo combo, const QString& name) const
{
    const QString text = name.trimmed();
    if (text.isEmpty() || text == g_strNoneElement)
        return 0;
    CNameList* list = m_doc ? m_doc->nameList(ComboTables[combo]) : nullptr;
    if (!list)
        return -1;
    // A missing list and an unknown name give the same -1, which Exchange takes as a refusal; 0 is
    // a valid answer meaning no object.
    const long id = list->FindInList(text);
    return id > 0 ? qint32(id) : -1;
}

QString TargetConfigModel::NameOfId(Combo combo, qint32 id) const
{
    CNameList* list = m_doc && id > 0 ? m_doc->nameList(ComboTables[combo]) : nullptr;
    const QString* name = list ? list->Find(id) : nullptr;
    return name ? *name : QString();
}

int TargetConfigModel::Exchange(const QString (&names)[ComboCount], int list)
{
    if (firstTime())
        return 0;
    // The ids are collected here first, so that one unknown name leaves ids and listIndex
    // untouched, even when the combos before it were found.
    qint32 found[ComboCount] = {};
    // The combos are read in the order the exchange visits them.
    static constexpr Combo order[ComboCount] = {Mode, Horn, Lamp, Extra};
    for (Combo c : order) {
        found[c] = IdOfName(c, names[c]);
        if (found[c] == -1) {
            DisplayUserMessage(targetsys::TextNoSuchObject, CaptionWarning, 0, names[c].trimmed());
            return ComboIds[c];
        }
    }
    for (int c = 0; c < ComboCount; ++c)
        ids[c] = found[c];
    listIndex = list;
    return 0;
}

int TargetConfigModel::StoreTarget()
{
    svCommon& info = m_doc->projectInfo();
    const bool first = info.IsFirstTime != 0;
    // Counts by the ids that stand in the record at the moment of the call. It must therefore run
    // down before the fields are overwritten and up afterwards: when the lamp changes from 5 to 7,
    // 5 loses a use and 7 gains one, while an unchanged id ends where it began. An id of 0 names
    // no object and is skipped.
    const auto count = [&](bool up) {
        for (int c = 0; c < ComboCount; ++c) {
            const qint32 id = *fieldOf(info, Combo(c));
            CNameList* list = m_doc->nameList(ComboTables[c]);
            if (id <= 0 || !list)
                continue;
            if (up)
                list->IncCounter(id);
            else
                list->DecCounter(id);
        }
    };
    if (!first)
        count(false);
    info.MachineText = machineText.left(MachineTextLength).leftJustified(MachineTextLength, u' ');
    for (int c = 0; c < ComboCount; ++c)
        *fieldOf(info, Combo(c)) = ids[c];
    info.Anker12ID = listIndex;
    // Only the bit of value 2 changes; the other bits of SortFlag are kept.
    info.SortFlag = qint16(option ? (info.SortFlag | 2) : (info.SortFlag & ~2));
    if (!first) {
        count(true);
        m_doc->SetModifiedFlag(true);
    }
    if (CDaoUserRecordset* set = m_doc->GetProjectInfoSet(); set && set->IsInit())
        set->Write(-2, &info);
    return 0;
}

// ---- driver page --------------------------------------------------------------------

int StationKindForPortValue(int value, int current)
{
    // The results lie within 30 to 48: 1 to 8 become 30 to 37, 100 and 101 become 38 and 39, 500
    // and 501 become 40 and 41, 200 becomes 44, and 600 to 603 become 45 to 48.
    if (value >= 1 && value <= 8)
        return value + 29;
    if (value == 100 || value == 101)
        return value - 62;
    if (value == 200)
        return 44;
    if (value == 500 || value == 501)
        return value - 460;
    if (value >= 600 && value <= 603)
        return value - 555;
    return current;
}

void TargetDriverModel::Setup(CVisuDoc* doc)
{
    m_doc = doc;
    if (CDaoUserRecordset* set = doc->recordset(TabPort))
        set->Read(0, &port);
    if (CDaoUserRecordset* set = doc->recordset(TabDriver))
        set->Read(0, &driver);
    defaultDriverName = driver.Name;
    driverName = defaultDriverName.left(DriverNameWidth);
    nameEdited = false;
}

int TargetDriverModel::ask(int protocol, int code, void* data) const
{
    // pluginAnswer, when set, takes the place of the transfer services. With neither, the answer
    // is 0, which runsOnPort and Exchange read as a refusal.
    if (pluginAnswer)
        return pluginAnswer(protocol, code, data);
    if (transferServices().GetPlcAnswer)
        return transferServices().GetPlcAnswer(quint16(protocol), code, data);
    return 0;
}

bool TargetDriverModel::FillLists()
{
    ports.clear();
    portSelected = -1;
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    QStringList deviceList;
    if (device)
        device->GetPortList(&deviceList);
    QList<int> offered;
    for (const QString& entry : deviceList) {
        bool ok = false;
        // A plain number is the port code itself. Names are converted below: "COM2" gives 31 and
        // "Ethernet1" gives 45. Any other text keeps the 0 of the failed conversion and drops out
        // in the loop over 30 to 48.
        int code = entry.trimmed().toInt(&ok);
        if (!ok) {
            // Our device libraries name their ports ("COM2", "Ethernet1").
            QString text = entry.trimmed();
            if (text.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive))
                code = 29 + text.mid(3).trimmed().toInt();
            else if (text.startsWith(QStringLiteral("Ethernet"), Qt::CaseInsensitive))
                code = 44 + text.mid(8).trimmed().toInt();
        }
        offered.append(code);
    }
    const QStringList names = loadText(targetsys::TextPorts).split(u',');
    // Walking the codes instead of the device's entries sorts the ports and drops duplicates. Code
    // 30 takes item 1 of the text list, so item 0 is not used. An item's data is the port type,
    // whereas rememberedPort is compared with the code.
    for (int code = 30; code <= 48; ++code) {
        if (!offered.contains(code))
            continue;
        ports.append({names.value(code - 29).trimmed(), g_GetPortType(code)});
        if (code == rememberedPort)
            portSelected = int(ports.size()) - 1;
    }
    // A remembered port the device lacks selects the first item.
    if (portSelected < 0 && !ports.isEmpty())
        portSelected = 0;

    protocols.clear();
    protocolSelected = -1;
    QStringList protocolNames;
    QList<quint16> types;
    if (m_doc)
        m_doc->plcDrivers().ScanDrivers(&protocolNames, &types);
    for (int i = 0; i < protocolNames.size() && i < types.size(); ++i) {
        // Only the last three digits count: 1050 is left out, 1150 is offered.
        if (types[i] % 1000 < 100)
            continue;
        protocols.append({protocolNames[i], types[i]});
        if (protocolSelected < 0 && protocolNames[i] == rememberedProtocol)
            protocolSelected = int(protocols.size()) - 1;
    }
    if (protocolSelected < 0 && !protocols.isEmpty())
        protocolSelected = 0;
    // Needs both selections made above, and may move the port, so the name is proposed after it.
    preselectValidPair();
    ProposeName();
    return protocolSelected >= 0;
}

bool TargetDriverModel::runsOnPort(int protocol, int portIndex) const
{
    // A copy, because the plug-in gets a pointer and may write its own value there; the list must
    // keep the port type.
    qint32 value = ports[portIndex].data;
    return ask(protocols[protocol].data, CodeRunsOnPort, &value) != 0;
}

void TargetDriverModel::preselectValidPair()
{
    if (portSelected < 0 || protocolSelected < 0 || runsOnPort(protocolSelected, portSelected))
        return;
    // The port is kept when a protocol runs on it; else the protocol, when a port fits it;
    // else the first pair that fits. A pair that the exchange would refuse is never offered.
    for (int p = 0; p < protocols.size(); ++p) {
        if (runsOnPort(p, portSelected)) {
            protocolSelected = p;
            return;
        }
    }
    for (int q = 0; q < ports.size(); ++q) {
        if (runsOnPort(protocolSelected, q)) {
            portSelected = q;
            return;
        }
    }
    // When this search fails as well, the selection stays as it was and Exchange refuses it with
    // its message.
    for (int p = 0; p < protocols.size(); ++p) {
        for (int q = 0; q < ports.size(); ++q) {
            if (runsOnPort(p, q)) {
                protocolSelected = p;
                portSelected = q;
                return;
            }
        }
    }
}

void TargetDriverModel::ProposeName()
{
    if (nameEdited || portSelected < 0 || portSelected >= ports.size())
        return;
    // Built from the default name each time, so port prefixes do not pile up: "COM1" and a default
    // of "PLC" give "COM1-PLC", and choosing "COM2" gives "COM2-PLC".
    driverName = (ports[portSelected].text + u'-' + defaultDriverName).left(DriverNameWidth);
}

void TargetDriverModel::SelectPort(int index)
{
    portSelected = index;
    ProposeName();
}

void TargetDriverModel::SelectProtocol(int index)
{
    protocolSelected = index;
    ProposeName();
}

int TargetDriverModel::Exchange()
{
    if (portSelected < 0 || portSelected >= ports.size())
        return ControlPorts;
    if (protocolSelected < 0 || protocolSelected >= protocols.size())
        return ControlPorts;
    port.Name = ports[portSelected].text;
    port.PortType = ports[portSelected].data;
    // m_countedType is the type whose use is already counted, 0 at first. After a refusal further
    // down, a second try with the same type does not count again.
    const int type = protocolType();
    driver.ProtocolType = qint16(type);
    // One use of the protocol, moved when the engineer comes back and chooses another.
    if (m_countedType != type && m_doc->plcDrivers().AddUse(m_countedType, type) == 0)
        m_countedType = type;
    const QString name = driverName.left(DriverNameWidth).trimmed();
    CNameList* list = m_doc->nameList(TabDriver);
    if (name.isEmpty() || (list && list->FindInList(name) > 0)) {
        DisplayUserMessage(targetsys::TextNameTaken, CaptionWarning, 0, name);
        return ControlName;
    }
    // The plug-in may replace this value through the pointer. The station kind below is derived
    // from what it left there, not from port.PortType.
    qint32 value = port.PortType;
    if (ask(type, CodeRunsOnPort, &value) == 0) {
        DisplayUserMessage(targetsys::TextProtocolPort, CaptionError, 0, protocols[protocolSelected].text, port.Name);
        return ControlPorts;
    }
    m_doc->setCurrentObjectType(qint16(StationKindForPortValue(value, m_doc->currentObjectType())));
    // Reached only by an accepted choice, so the next FillLists preselects the last pair that
    // passed the checks.
    rememberedProtocol = protocols[protocolSelected].text;
    QString portName;
    rememberedPort = g_GetPortName(port.PortType, &portName);
    return 0;
}

int TargetDriverModel::StoreDriver(bool withPort, const std::function<int()>& storeGroup)
{
    // This local name hides the member list ports, which holds the page's items.
    CDaoUserRecordset* ports = m_doc->recordset(TabPort);
    CDaoUserRecordset* drivers = m_doc->recordset(TabDriver);
    if (!ports || !drivers)
        return -1;
    if (CPlcDriverDll* binding = driver.ProtocolType ? CPlcDriverList::FindPlcDriver(driver.ProtocolType) : nullptr) {
        const int page = binding->GetPageIndex(driver.ProtocolType);
        // Runs before the name, port and group are set, so that those stand whatever the plug-in
        // fills in.
        binding->GetDriverDefaultAdjustment(&driver, page, 0);
        QString name;
        if (binding->GetProtocolName(page, &name) && !name.isEmpty())
            driver.ProtocolName = name;
        else if (protocolSelected >= 0)
            driver.ProtocolName = protocols.value(protocolSelected).text;
    } else {
        driver.ProtocolName = g_strNoneElement;
    }
    if (withPort) {
        // Port and driver refer to each other. The port is written first to have an id for
        // driver.PortID, then the driver, then the port again with DriverID. Without withPort the
        // driver is rewritten under the id it already has.
        port.CommonID = m_doc->GetNewMasterID();
        if (port.CommonID <= 0 || ports->Write(port.CommonID, &port) != 0)
            return -1;
        driver.Name = driverName.left(DriverNameWidth).trimmed();
        driver.PortID = port.CommonID;
        driver.Group1 = group;
        driver.CommonID = m_doc->GetNewMasterID();
        driver.UseCount = 1;
        CDeviceDll* device = m_doc->currentDevice();
        // A kind code of 5 gives "K5"; without a device it is "K0".
        driver.Filecode = QStringLiteral("K%1").arg(device ? quint16(device->MapKindCode(port.PortType)) : 0);
        driver.FilecodeType = quint8('K');
    }
    if (driver.CommonID <= 0 || drivers->Write(driver.CommonID, &driver) != 0)
        return -1;
    if (withPort) {
        port.DriverID = driver.CommonID;
        if (ports->Write(port.CommonID, &port) != 0)
            return -1;
        // The group's use follows the name; its failure has shown its message.
        if (storeGroup)
            storeGroup();
    }
    // The name lists are told only after the writes have succeeded; a failed write has returned
    // before.
    if (CNameList* list = m_doc->nameList(TabDriver))
        list->OnUpdate();
    if (CNameList* list = m_doc->nameList(TabPort))
        list->OnUpdate();
    return 0;
}
