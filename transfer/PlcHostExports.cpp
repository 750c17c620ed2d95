/*
 * Connects calls made by name through the host function table to the plug-in bindings. Most
 * functions work out a protocol type, from an argument, the project's driver table or
 * DriverInfo.cfg, let CPlcDriverList find the binding for it and pass the call on. Three of them
 * also leave the type in g_ActProtocolType, which is shared state of the program. Types served
 * only by the default binding are handed to protocol 100 where an address text is read or shown.
 */
#include "PlcHostExports.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "HostFunctions.h"
#include "PlcDriverHost.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "SchemaStations.h"
#include "CaseBlindLookup.h"

namespace {

constexpr int DriverInfoBuffer = 80;
// The protocols whose address template comes from DriverInfo.cfg or the driver's comment.
constexpr int TemplateProtocol = 100;
constexpr int UserTemplateProtocol = 1100;

QString driverInfoPath()
{
    // The file is looked up without regard to case; if it is not found, the plain path is returned
    // and the reads below give their defaults.
    const QString folder = plcDriverHost().programFolder();
    const QString found = findCaseBlind(folder, QStringLiteral("DriverInfo.cfg"));
    return found.isEmpty() ? folder + QStringLiteral("DriverInfo.cfg") : found;
}

}  // namespace

extern "C" int g_GetPlcAnswer(int protocolType, int code, void* data)
{
    const int type = protocolType & 0xFFFF;
    // Asked for a family (code x 10) that no protocol has as its own number, the family's
    // first protocol answers, from its own profile.
    if (type % 10 == 0 && !CPlcDriverList::IsProtocolAvailable(type)) {
        // Only the low word is exchanged, the upper 16 bits reach the plug-in unchanged: if 121 is
        // the first protocol of family 120, 0x10078 becomes 0x10079. A result of 0 leaves the type
        // as asked.
        if (const int member = CPlcDriverList::FamilyMember(type))
            protocolType = (protocolType & ~0xFFFF) | member;
    }
    CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(protocolType & 0xFFFF);
    return binding ? binding->GetPlcAnswer(protocolType, code, data) : 0;
}

extern "C" int g_GetPlcFormatString(svPC* pc, QString* text, char* extra)
{
    const PlcDriverHost& host = plcDriverHost();
    CVisuDoc* document = host.activeDocument();
    if (!pc || pc->DriverID == 0 || !document)
        return 0;
    dao::Database* db = host.database(document);
    if (!db)
        return 0;
    // The way to the plug-in runs from the PC's DriverID to the VDRIVER record with that CommonID
    // and from its ProtocolType to the binding.
    CDaoUserRecordset drivers(VDRIVER_Def, db);
    drivers.SetDisplayMode(0);
    svDRIVER driver;
    if (drivers.Find(dao::Filter::equals(u"[CommonID]", pc->DriverID), &driver) != 0)
        return 0;
    // Set before the binding is looked up, so the type changes even when no plug-in is found and 0
    // is returned.
    g_ActProtocolType = driver.ProtocolType;
    CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(driver.ProtocolType);
    return binding ? binding->GetPlcFormatString(pc, text, extra) : 0;
}

extern "C" void g_PcGetFromFormat(const QString* driverName, const QString* address, svPC* pc, int16_t* stationNo)
{
    if (!driverName || !pc)
        return;
    // The comment field carries the template to the plug-in during the call, so the PC's own
    // comment is saved here and put back at the end. Any early return added in between would have
    // to restore it too.
    const QString comment = pc->Comment;
    const PrivateProfile info(driverInfoPath());
    const int type = info.getInt(QStringLiteral("K7VEX"), *driverName, TemplateProtocol);
    CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(type);
    // Compared by family: 121 and 125 both give 12, so a type already set within the same family
    // stays.
    if (g_ActProtocolType / 10 != type / 10)
        g_ActProtocolType = type;
    bool withTemplate = type == TemplateProtocol || type == UserTemplateProtocol;
    // The default binding means that the type has no plug-in of its own; protocol 100 then reads
    // the address and needs the template.
    if (binding == CPlcDriverList::defaultBinding()) {
        binding = CPlcDriverList::FindPlcDriver(TemplateProtocol);
        withTemplate = true;
    }
    if (withTemplate) {
        QString format = info.getString(QStringLiteral("FormatString"), *driverName, QString(), DriverInfoBuffer);
        if (format.isEmpty())
            format = info.getString(QStringLiteral("UserFormatString"), *driverName, QString(), DriverInfoBuffer);
        // The plug-in gets the driver name and its template as "Name<format>"; FormatString goes
        // before UserFormatString, and the brackets stay empty when neither is set.
        pc->Comment = *driverName + u'<' + format + u'>';
    }
    if (binding)
        binding->GetFromFormat(address ? *address : QString(), pc, stationNo);
    pc->Comment = comment;
}

extern "C" int g_PcGetDllName(QString* text, CVisuDoc* document, int protocolType)
{
    // Cleared first, so that the caller finds an empty text whenever 0 is returned.
    if (text)
        text->clear();
    if (!document)
        return 0;
    CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(protocolType);
    if (!binding)
        return 0;
    binding->GetDllName(text);
    return 1;
}

extern "C" int g_PcGetDevAnswer(int code, int* value)
{
    const PlcDriverHost& host = plcDriverHost();
    CVisuDoc* document = host.activeDocument();
    if (!document || code < 1 || code > 3)
        return 0;
    const CDeviceDll* device = host.currentDevice(document);
    int answer = 0;
    // Without a current device the answer is 0, yet the function still returns 1, since the code
    // itself was valid.
    if (device)
        answer = code == 1 ? device->GetDescInt840() : code == 2 ? device->GetDescInt836() : device->GetDescInt644();
    if (value)
        *value = answer;
    return 1;
}

extern "C" void g_GetPcInfo(CVisuDoc* document, int protocolType, svPC* pc, sVpcTemp* context, QString* text)
{
    if (!document)
        return;
    CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(protocolType);
    // The type is exchanged together with the binding, because the page index below and
    // g_ActProtocolType must belong to the plug-in that is called.
    if (binding && binding == CPlcDriverList::defaultBinding()) {
        protocolType = TemplateProtocol;
        binding = CPlcDriverList::FindPlcDriver(protocolType);
    }
    g_ActProtocolType = protocolType;
    if (binding)
        binding->GetStationText(binding->GetPageIndex(protocolType), pc, context, text);
}

void registerPlcHostFunctions()
{
    registerHostFunction("g_GetPlcAnswer", reinterpret_cast<void*>(&g_GetPlcAnswer));
    registerHostFunction("g_GetPlcFormatString", reinterpret_cast<void*>(&g_GetPlcFormatString));
    registerHostFunction("g_PcGetFromFormat", reinterpret_cast<void*>(&g_PcGetFromFormat));
    registerHostFunction("g_PcGetDllName", reinterpret_cast<void*>(&g_PcGetDllName));
    registerHostFunction("g_PcGetDevAnswer", reinterpret_cast<void*>(&g_PcGetDevAnswer));
    registerHostFunction("g_GetPcInfo", reinterpret_cast<void*>(&g_GetPcInfo));
}
