// A PLC driver plug-in for the registry tests, shaped by compile definitions:
// PLC_VERSION, PLC_TYPES (protocol types), PLC_BARE (only GetDllVersion and GetProtocolName),
// PLC_NO_DLLVERSION, PLC_REFUSE_ATTACH. Its answers show what the host handed over.
#include "plc_api.h"

#include "CInitStationEx.h"
#include "ProgramGlobals.h"
#include "SchemaStations.h"

#include <QVariant>
#include <QWidget>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr int Types[] = {PLC_TYPES};
constexpr int TypeCount = int(sizeof Types / sizeof Types[0]);
QString g_languageName;
}  // namespace

EXPORT const char* ModuleVersion() { return PLC_VERSION; }

EXPORT int AttachHost(HostLookupFn)
{
#ifdef PLC_REFUSE_ATTACH
    return 1;
#else
    return 0;
#endif
}

#ifndef PLC_NO_DLLVERSION
// Text 2 tells the tests which language module name the plug-in was given last.
EXPORT void GetDllVersion(QString* description, QString* version)
{
    *description = QStringLiteral("test plug-in");
    *version = QStringLiteral("v:") + g_languageName;
}
#endif

EXPORT int GetProtocolName(int index, QString* name)
{
    if (index < 0 || index >= TypeCount)
        return -1;
    *name = QStringLiteral("Protocol %1").arg(Types[index]);
    return Types[index];
}

#ifndef PLC_BARE
EXPORT void* SetLanguage(const QString* name)
{
    g_languageName = *name;
    return PlcOwnModuleHandle(reinterpret_cast<const void*>(&GetProtocolName));
}

EXPORT int GetPageIndex(int protocolType)
{
    for (int i = 0; i < TypeCount; ++i)
        if (Types[i] == protocolType)
            return i;
    return -1;
}

// Code -6: only the first protocol keeps its stations on links.
EXPORT int GetPlcAnswer(int code, void* data)
{
    if (code == -6)
        return g_ActProtocolType == Types[0] ? 1 : 0;
    if (code == -2 && data) {
        auto* init = static_cast<CInitStationPageClass*>(data);
        return 100 + init->m_InitStation.m_nControlCount;
    }
    return 1000 + g_ActProtocolType;
}

EXPORT void GetPcInfo(int kind, svPC* pc, sVpcTemp*, QString* text)
{
    *text = QStringLiteral("kind %1 of %2").arg(kind).arg(pc ? pc->Name : QString());
}

EXPORT void Load(QWidget* page, svPC* pc, sVpcTemp*, int)
{
    if (page)
        page->setProperty("loadedWhileLoading", page->property("loading"));
    if (pc)
        pc->PcInfo = QStringLiteral("loaded");
}

EXPORT int GetPlcFormatString(svPC* pc, sVpcTemp* context, QString* text, char*)
{
    if (pc->Name == QStringLiteral("none"))
        return 0;
    *text = QStringLiteral("%1|station %2|count %3|bit %4")
                .arg(*text)
                .arg(context->stationNo)
                .arg(context->stationCount)
                .arg(context->bitIndex);
    return 1;
}

EXPORT void GetFromFormat(const QString* text, svPC* pc, int16_t*)
{
    pc->Symbol_Base = pc->Comment;
    pc->Symbol_Offs = *text;
}
#endif
