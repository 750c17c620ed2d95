// The exports of the TCP plug-ins (plc_api.h). Each plug-in serves one protocol and reads
// no profile; its own file names the protocol and the driver page.
#include "CPageDRIVER___Netrun.h"
#include "CPagePLC___Netrun.h"
#include "FormatTemplate.h"
#include "AddressFormat.h"
#include "NetrunAnswers.h"
#include "NetrunPlugin.h"
#include "PluginSkeleton.h"
#include "ProfilePaths.h"
#include "WaitCursor.h"
#include "plc_api.h"

#include <QFileInfo>

#include <dlfcn.h>

#define NETRUN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Passes this function's own address to dladdr, so the answer is the folder of the shared object
// holding the code, not that of the running program. A module at /opt/a/b.so gives "/opt/a/", and
// callers can append a file name directly. On failure the result is empty.
QString ownFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&ownFolder), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + u'/';
}

PcAddress addressOf(const svPC& pc)
{
    // The values fill PcAddress by position, so this order must follow its member order. Length
    // becomes unsigned here and GetFromFormat casts it back: -1 travels as 65535 and returns as
    // -1.
    return {quint16(pc.Length), pc.Adr_Type, pc.Adr_Base, pc.Adr_Offs, pc.Adr_Frmt,
            pc.Adr_Bit, pc.Adr_Trig_Bit, pc.Adr_Ext1, pc.Adr_Ext2};
}

}  // namespace

NETRUN_EXPORT const char* ModuleVersion() { return "2.0.0"; }

// Never refuses: the one protocol needs no file beside the plug-in.
NETRUN_EXPORT int AttachHost(HostLookupFn lookup)
{
    // Has to run before the other exports: the lookup, the module handles and the program folder
    // set here are globals, and the format exports build the path of DriverInfo.cfg from that
    // folder.
    g_HostLookup = lookup;
    g_hPluginModule = g_hPluginResources = PlcOwnModuleHandle(reinterpret_cast<const void*>(&AttachHost));
    g_ProgramFolder = ownFolder();
    return 0;
}

NETRUN_EXPORT void GetDllVersion(QString*, QString* version)
{
    if (version)
        *version = QString::fromLatin1(ModuleVersion());
}

// The texts come from the program's language pack: the plug-in is its own language module.
NETRUN_EXPORT void* SetLanguage(const QString*)
{
    // The requested language is ignored; whatever is asked for, the resources point at the
    // plug-in's own module again.
    g_hPluginResources = g_hPluginModule;
    return g_hPluginModule;
}

NETRUN_EXPORT int GetProtocolName(int index, QString* name)
{
    return NetrunGetProtocolName(PluginProtocolType(), index, name);
}

// Both arguments of the choice are fixed: the one PC page has index 0, the only index CreatePcPage
// accepts.
NETRUN_EXPORT int GetPageIndex(int) { return 0; }

NETRUN_EXPORT QWidget* CreateDriverPage(QWidget* hostPage, int)
{
    WaitCursor wait;
    return PluginCreateDriverPage(hostPage);
}

NETRUN_EXPORT int LoadDriver(QWidget* page, svDRIVER* driver, sPlcDriverInit* init, int)
{
    if (!driver)
        return -1;
    // The server connection's page derives from this class, so one cast serves both plug-ins. A
    // null or foreign page fails the cast and is answered with 0, while a missing driver gives -1.
    auto* driverPage = dynamic_cast<CPageDRIVER___Netrun*>(page);
    if (!driverPage)
        return 0;
    driverPage->Load(*driver, init);
    return 0;
}

// Accepts without looking at the page; the combos and options are checked in the page's
// DoDataExchange.
NETRUN_EXPORT int ValidateDriver(QWidget*) { return 1; }

NETRUN_EXPORT int SaveDriver(QWidget* page, svDRIVER* driver)
{
    auto* driverPage = dynamic_cast<CPageDRIVER___Netrun*>(page);
    // 0 means nothing was stored: no driver, a foreign page, or a page whose dialog has not been
    // set up yet.
    return driverPage && driver ? driverPage->Save(*driver) : 0;
}

NETRUN_EXPORT void UpdateUseCounter(QWidget* page)
{
    if (auto* driverPage = dynamic_cast<CPageDRIVER___Netrun*>(page))
        driverPage->UpdateUseCounter();
}

NETRUN_EXPORT void GetDriverDefaultAdjustment(svDRIVER* driver, int, int keep)
{
    if (driver)
        NetrunDriverDefaults(*driver, PluginProtocolType(), keep);
}

NETRUN_EXPORT int GetPlcAnswer(int code, void* data)
{
    if (code == -5) {
        auto* given = static_cast<sPlcPageRecord*>(data);
        auto* pcPage = given ? dynamic_cast<CPagePLC___Netrun*>(given->page) : nullptr;
        if (!pcPage || !given->record)
            return 0;
        // CheckFields comes before the copy, so the caller receives the record as that call leaves
        // it.
        pcPage->CheckFields();
        *given->record = pcPage->recordCopy();
        return NetrunProtocolType;
    }
    return NetrunPlcAnswer(code, data);
}

NETRUN_EXPORT QWidget* CreatePcPage(QWidget* hostPage, int pageIndex, int pageMode, int captionId)
{
    if (pageIndex != 0)
        return nullptr;
    WaitCursor wait;
    // Both values start at 1, so without the host callback the fields are shown and the cycle time
    // is editable. An answer of 0 means no value was given, and 1 is put back in case the call
    // wrote something.
    int values[2] = {1, 1};
    if (auto devAnswer = hostCallback<int (*)(int, int*)>("g_PcGetDevAnswer"))
        for (int i = 0; i < 2; ++i)
            if (devAnswer(i + 1, &values[i]) == 0)
                values[i] = 1;
    QWidget* page = PluginCreatePcPage(hostPage, pageMode, captionId == 0 ? 1211 : captionId, values[0] != 0,
                                       values[1] != 0);
    // Only the first page created is remembered; later pages leave the pointer alone.
    if (!g_FirstPcPage)
        g_FirstPcPage = page;
    return page;
}

NETRUN_EXPORT void Load(QWidget* page, svPC* pc, sVpcTemp* context, int editedId)
{
    if (!pc)
        return;
    // Changes the caller's record, and does so before the page loads it, so the page already sees
    // type 16 for an array element that had no type.
    if (pc->PcType == 0 && context && context->arrayKind != 0)
        pc->PcType = 16;
    if (auto* pcPage = dynamic_cast<CPagePLC___Netrun*>(page))
        pcPage->LoadPcIntoPage(*pc, context, editedId);
}

NETRUN_EXPORT int Validate(QWidget* page)
{
    auto* pcPage = dynamic_cast<CPagePLC___Netrun*>(page);
    // The host part is exchanged only after the page's own check has passed. A page of another
    // class counts as valid.
    return pcPage ? pcPage->Check() && pcPage->ExchangeHostPart() : 1;
}

NETRUN_EXPORT int Save(QWidget* page, svPC* pc, sVpcTemp* context)
{
    if (!pc)
        return 0;
    if (auto* pcPage = dynamic_cast<CPagePLC___Netrun*>(page))
        pcPage->Save(*pc, context);
    // Built after the page has stored its fields, because the text is made from the record. It is
    // refreshed even when there is no page to save.
    pc->PcInfo = NetrunPcInfo(*pc, context);
    return 1;
}

NETRUN_EXPORT void GetPcInfo(int, svPC* pc, sVpcTemp* context, QString* text)
{
    if (pc && text)
        *text = NetrunPcInfo(*pc, context);
}

// The template comes with the text: "<template>" or a key of DriverInfo.cfg (80 characters).
NETRUN_EXPORT int GetPlcFormatString(svPC* pc, sVpcTemp* context, QString* text, char* extra)
{
    if (!pc || !text)
        return 0;
    // The text is both input and output: the template must be taken from it before the formatter
    // overwrites it. The five-argument call below is the formatter's overload, not this export
    // again.
    const QString formatTemplate = formatTemplateFromText(*text, driverInfoPath(g_ProgramFolder), DriverInfoBuffer);
    return GetPlcFormatString(formatTemplate, addressOf(*pc), context ? quint16(context->stationNo) : 0, text, extra);
}

NETRUN_EXPORT void GetFromFormat(const QString* text, svPC* pc, int16_t* stationNo)
{
    if (!text || !pc)
        return;
    // Here the template comes from the record's Comment, since the text argument holds the address
    // to be read. The address starts with the record's own values, so fields the parser leaves
    // alone keep them.
    const QString formatTemplate = formatTemplateFromText(pc->Comment, driverInfoPath(g_ProgramFolder), DriverInfoBuffer);
    PcAddress address = addressOf(*pc);
    quint16 station = stationNo ? quint16(*stationNo) : 0;
    GetFromFormat(formatTemplate, *text, address, &station);
    pc->Length = qint16(address.Length);
    pc->Adr_Type = address.Adr_Type;
    pc->Adr_Base = address.Adr_Base;
    pc->Adr_Offs = address.Adr_Offs;
    pc->Adr_Frmt = address.Adr_Frmt;
    pc->Adr_Bit = address.Adr_Bit;
    pc->Adr_Trig_Bit = address.Adr_Trig_Bit;
    pc->Adr_Ext1 = address.Adr_Ext1;
    pc->Adr_Ext2 = address.Adr_Ext2;
    // Without a station pointer, parsing starts from 0 and the station found is dropped.
    if (stationNo)
        *stationNo = qint16(station);
}
