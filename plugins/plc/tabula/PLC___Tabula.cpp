// PLC___Tabula: the protocols that profile files describe. Its exports are the plug-in
// interface of plc_api.h; everything else stays inside the library.
#include "CPageDRIVER___Tabula.h"
#include "CPagePLC___Tabula.h"
#include "DriverAdjustment.h"
#include "PluginSkeleton.h"
#include "ProgramGlobals.h"
#include "TabulaAnswers.h"
#include "TabulaPcRecords.h"
#include "WaitCursor.h"
#include "plc_api.h"

#include <QFileInfo>

#include <dlfcn.h>

// extern "C" keeps the names unmangled, as the host looks them up by exact text, and default
// visibility exports them even when the library is built with hidden symbols.
#define TABULA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The library's own file, as the loader opened it.
QString ownPath()
{
    // Asks the loader which file contains this very function, so the result follows the library if
    // it is renamed or moved. A failed lookup gives an empty string.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&ownPath), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

}  // namespace

TABULA_EXPORT const char* ModuleVersion() { return "2.0.0"; }

// Passes on the folder and file name the library was loaded from, plus its own handle. The result
// of AttachPlugin goes back to the host, where non-zero means the plug-in is refused.
TABULA_EXPORT int AttachHost(HostLookupFn lookup)
{
    const QFileInfo self(ownPath());
    return AttachPlugin(lookup, self.absolutePath(), self.fileName(),
                        PlcOwnModuleHandle(reinterpret_cast<const void*>(&AttachHost)));
}

TABULA_EXPORT void GetDllVersion(QString*, QString* version)
{
    // The profiles decide what the plug-in speaks, so it has no fixed version.
    if (version)
        *version = QStringLiteral("variabel");
}

// A null name keeps the current language. The texts come from this library itself, so its own
// handle is both the resource handle and the answer.
TABULA_EXPORT void* SetLanguage(const QString* languageModuleName)
{
    if (languageModuleName)
        g_LanguageCode = LanguageCodeOfModule(*languageModuleName);
    g_hPluginResources = g_hPluginModule;
    return g_hPluginModule;
}

TABULA_EXPORT int GetProtocolName(int index, QString* name)
{
    return SkeletonProtocolName(index, name);
}

// More than a lookup: a known protocol also becomes the one in use, which profileInUse reads
// later. An unknown one leaves the previous choice in place.
TABULA_EXPORT int GetPageIndex(int protocolType)
{
    const int index = SkeletonPageIndex(protocolType);
    if (index >= 0)
        g_ActProtocolType = protocolType;
    return index;
}

TABULA_EXPORT QWidget* CreateDriverPage(QWidget* hostPage, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= g_ProtocolList.size())
        return nullptr;
    CheckLanguageSection(pageIndex);
    WaitCursor wait;
    return new CPageDRIVER___Tabula(hostPage, pageIndex, g_LanguageCode);
}

TABULA_EXPORT int LoadDriver(QWidget* page, svDRIVER* driver, sPlcDriverInit* init, int)
{
    if (!driver)
        return -1;
    auto* driverPage = dynamic_cast<CPageDRIVER___Tabula*>(page);
    // Without a page of this plug-in nothing is loaded, but the call still selects the driver's
    // protocol through GetPageIndex.
    if (!driverPage)
        return GetPageIndex(driver->ProtocolType);
    driverPage->Load(*driver, init);
    return driverPage->pageIndex();
}

TABULA_EXPORT int ValidateDriver(QWidget*) { return 1; }

// Answers 0 and leaves the record alone when the page is of another class or either pointer is
// null.
TABULA_EXPORT int SaveDriver(QWidget* page, svDRIVER* driver)
{
    auto* driverPage = dynamic_cast<CPageDRIVER___Tabula*>(page);
    return driverPage && driver ? driverPage->Save(*driver) : 0;
}

TABULA_EXPORT void UpdateUseCounter(QWidget* page)
{
    if (auto* driverPage = dynamic_cast<CPageDRIVER___Tabula*>(page))
        driverPage->UpdateUseCounter();
}

TABULA_EXPORT void GetDriverDefaultAdjustment(svDRIVER* driver, int pageIndex, int mode)
{
    // An index outside the protocol list leaves the record unchanged, and the caller gets no sign
    // of it.
    if (!driver || pageIndex < 0 || pageIndex >= g_ProtocolList.size())
        return;
    const sProtocolEntry& entry = g_ProtocolList[pageIndex];
    ApplyDriverDefaults(*driver, ProtocolProfileOf(pageIndex), entry.protocolType, entry.name, mode);
}

namespace {

// Outside a page every profile read goes to the protocol in use.
QString profileInUse()
{
    // Uses the skeleton lookup rather than GetPageIndex, so reading the profile does not change
    // the protocol in use.
    return ProtocolProfileOf(SkeletonPageIndex(g_ActProtocolType));
}

}  // namespace

TABULA_EXPORT int GetPlcAnswer(int code, void* data)
{
    if (code == -5) {
        // The page's record as the check leaves it (the check's result is not asked).
        auto* given = static_cast<sPlcPageRecord*>(data);
        auto* pcPage = given ? dynamic_cast<CPagePLC___Tabula*>(given->page) : nullptr;
        if (!pcPage || !given->record)
            return 0;
        pcPage->Check();
        *given->record = pcPage->recordCopy();
        return 1007;
    }
    // With null data these two codes fall through to TabulaPlcAnswer like any other code.
    if ((code == -12 || code == -13) && data) {
        auto* pc = static_cast<svPC*>(data);
        return code == -12 ? TabulaParseComment(profileInUse(), g_LanguageCode, *pc)
                           : TabulaWriteComment(profileInUse(), *pc);
    }
    return TabulaPlcAnswer(profileInUse(), g_LanguageCode, code, data);
}

TABULA_EXPORT QWidget* CreatePcPage(QWidget* hostPage, int pageIndex, int pageMode, int captionId)
{
    if (pageIndex < 0 || pageIndex >= g_ProtocolList.size())
        return nullptr;
    WaitCursor wait;
    CheckLanguageSection(pageIndex);
    // The device says whether trigger bits can be entered and the cycle time edited.
    int values[2] = {1, 1};
    // Asks question 1 for values[0] and question 2 for values[1]. A zero answer resets the value
    // to 1, whatever the callback wrote, so an unanswered question allows the field.
    if (auto devAnswer = hostCallback<int (*)(int, int*)>("g_PcGetDevAnswer"))
        for (int i = 0; i < 2; ++i)
            if (devAnswer(i + 1, &values[i]) == 0)
                values[i] = 1;
    // A caption id of 0 selects the default 1211.
    auto* page = new CPagePLC___Tabula(hostPage, pageIndex, pageMode, captionId == 0 ? 1211 : captionId,
                                       g_ProtocolList[pageIndex].protocolType, values[0] != 0, values[1] != 0,
                                       g_LanguageCode);
    // Only the first page is remembered; later ones do not replace it while the pointer is set.
    if (!g_FirstPcPage)
        g_FirstPcPage = page;
    return page;
}

// The record is prepared with the page's own profile, or with the one in use when there is no
// page. This comes before LoadPcIntoPage, so the page shows the prepared record.
TABULA_EXPORT void Load(QWidget* page, svPC* pc, sVpcTemp* context, int editedId)
{
    if (!pc)
        return;
    auto* pcPage = dynamic_cast<CPagePLC___Tabula*>(page);
    TabulaLoadRecord(pcPage ? ProtocolProfileOf(pcPage->pageIndex()) : profileInUse(), *pc, context, editedId);
    if (pcPage)
        pcPage->LoadPcIntoPage(*pc, context, editedId);
}

TABULA_EXPORT int Validate(QWidget* page)
{
    auto* pcPage = dynamic_cast<CPagePLC___Tabula*>(page);
    // The host's part is exchanged only after the page's own check has passed. A page of another
    // class counts as valid.
    return pcPage ? pcPage->Check() && pcPage->ExchangeHostPart() : 1;
}

TABULA_EXPORT int Save(QWidget* page, svPC* pc, sVpcTemp* context)
{
    if (!pc)
        return 0;
    auto* pcPage = dynamic_cast<CPagePLC___Tabula*>(page);
    if (pcPage)
        pcPage->Save(*pc, context);
    // Runs after the page has written its data, so PcInfo describes the new values. Without a page
    // it still refreshes PcInfo from the record as given.
    TabulaPcInfo(pcPage ? ProtocolProfileOf(pcPage->pageIndex()) : profileInUse(), *pc, context, &pc->PcInfo);
    return 1;
}

// Has no page to ask, so the text depends on the protocol last selected through GetPageIndex. A
// null record leaves the text untouched.
TABULA_EXPORT void GetPcInfo(int, svPC* pc, sVpcTemp* context, QString* text)
{
    if (pc)
        TabulaPcInfo(profileInUse(), *pc, context, text);
}
