// PLC___Tabula: the protocols that profile files describe. Its exports are the plug-in
// interface of plc_api.h; everything else stays inside the library.
#include "CPageDRIVER___Tabula.h"
#include "DriverAdjustment.h"
#include "PluginSkeleton.h"
#include "ProgramGlobals.h"
#include "TabulaAnswers.h"
#include "plc_api.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <dlfcn.h>

#define TABULA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The library's own file, as the loader opened it.
QString ownPath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&ownPath), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

class WaitCursor {
public:
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor), m_set = true;
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_set = false;
};

struct ListAtExit {
    ~ListAtExit() { FreeProfileList(); }
} g_listAtExit;

}  // namespace

TABULA_EXPORT const char* ModuleVersion() { return "2.0.0"; }

TABULA_EXPORT int AttachHost(HostLookupFn lookup)
{
    const QFileInfo self(ownPath());
    return AttachPlugin(lookup, self.absolutePath(), self.fileName(),
                        PlcOwnModuleHandle(reinterpret_cast<const void*>(&AttachHost)));
}

TABULA_EXPORT void GetDllVersion(QString*, QString* version)
{
    if (version)
        *version = QStringLiteral("variabel");
}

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
    if (!driverPage)
        return GetPageIndex(driver->ProtocolType);
    driverPage->Load(*driver, init);
    return driverPage->pageIndex();
}

TABULA_EXPORT int ValidateDriver(QWidget*) { return 1; }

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
    if (!driver || pageIndex < 0 || pageIndex >= g_ProtocolList.size())
        return;
    const sProtocolEntry& entry = g_ProtocolList[pageIndex];
    ApplyDriverDefaults(*driver, ProtocolProfileOf(pageIndex), entry.protocolType, entry.name, mode);
}

TABULA_EXPORT int GetPlcAnswer(int code, void* data)
{
    return TabulaPlcAnswer(ProtocolProfileOf(SkeletonPageIndex(g_ActProtocolType)), g_LanguageCode, code, data);
}
