/*
 * Opens one driver plug-in, looks up its exports by name and passes calls on to them. SetLanguage
 * may add a second module with the texts, which this object closes again. GetStationText and
 * GetPlcFormatString first read station or driver records from the document's database, so that
 * the plug-in gets them ready made. The protocol type last given to GetPlcAnswer stays in the
 * process-wide g_ActProtocolType, and GetStationText asks its question for that type, whichever
 * binding set it.
 */
#include "CPlcDriverDll.h"

#include "CDaoUserRecordset.h"
#include "CInitStationEx.h"
#include "HostFunctions.h"
#include "Module.h"
#include "PlcDriverHost.h"
#include "ProgramGlobals.h"
#include "SchemaStations.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <dlfcn.h>

namespace {

constexpr int CodeStationLink = -6;
constexpr int CodeStationPageDefaults = -2;
const QString NoProtocolName = QStringLiteral("GetProtocolName-Function called, but not found in the Dll");
const QString NoFormat = QStringLiteral("TODO");

// sendEvent delivers at once and does not take the event over, so the event can live on the stack
// and its result is ready on return.
intptr_t sendToPage(QWidget* page, int message, intptr_t wParam)
{
    PlcPageMessage event(message, wParam, 0);
    QCoreApplication::sendEvent(page, &event);
    return event.result;
}

}  // namespace

intptr_t CPlcDriverDll::SendPageMessage(QWidget* page, int message, intptr_t wParam, intptr_t lParam)
{
    if (!page)
        return 0;
    PlcPageMessage event(message, wParam, lParam);
    QCoreApplication::sendEvent(page, &event);
    return event.result;
}

CPlcDriverDll::CPlcDriverDll(const QString& folder, const QString& fileName) : m_fileName(fileName)
{
    if (folder.isEmpty())
        return;
    // Only ever by absolute path from the program folder: nothing on the search path can
    // stand in for a plug-in. Pages a plug-in made must never outlive its code.
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(fileName));
    m_module = Module::open(path.toStdString(), nullptr, Module::Unload::Never);
    if (!m_module)
        return;
    // AttachHost is optional. A plug-in that exports it gets the host function before its other
    // entries are used; a non-zero answer drops the module, and the binding then acts like one
    // made without a folder.
    if (auto attach = m_module->function<PlcAttachHostFn>("AttachHost")) {
        if (attach(&hostFunction) != 0) {
            m_module.reset();
            return;
        }
    }
    // This export marks a plug-in. Without it the module stays open but the remaining entries stay
    // null, so isLoaded is true while SetLanguage answers -2.
    m_GetDllVersion = m_module->function<PlcGetDllVersionFn>("GetDllVersion");
    if (!m_GetDllVersion)
        return;
    m_GetPcInfo = m_module->function<PlcGetPcInfoFn>("GetPcInfo");
    m_GetProtocolName = m_module->function<PlcGetProtocolNameFn>("GetProtocolName");
    m_GetPageIndex = m_module->function<PlcGetPageIndexFn>("GetPageIndex");
    m_Load = m_module->function<PlcLoadFn>("Load");
    m_Save = m_module->function<PlcSaveFn>("Save");
    m_Validate = m_module->function<PlcValidateFn>("Validate");
    m_ValidateDriver = m_module->function<PlcValidateDriverFn>("ValidateDriver");
    m_GetPlcAnswer = m_module->function<PlcGetPlcAnswerFn>("GetPlcAnswer");
    m_CreateDriverPage = m_module->function<PlcCreateDriverPageFn>("CreateDriverPage");
    m_LoadDriver = m_module->function<PlcLoadDriverFn>("LoadDriver");
    m_SaveDriver = m_module->function<PlcSaveDriverFn>("SaveDriver");
    m_UpdateUseCounter = m_module->function<PlcUpdateUseCounterFn>("UpdateUseCounter");
    m_CreatePcPage = m_module->function<PlcCreatePcPageFn>("CreatePcPage");
    m_SetLanguage = m_module->function<PlcSetLanguageFn>("SetLanguage");
    m_GetDriverDefaultAdjustment = m_module->function<PlcGetDriverDefaultAdjustmentFn>("GetDriverDefaultAdjustment");
    m_GetPlcFormatString = m_module->function<PlcGetPlcFormatStringFn>("GetPlcFormatString");
    m_GetFromFormat = m_module->function<PlcGetFromFormatFn>("GetFromFormat");
    m_GetVarFormatInfo = m_module->function<PlcGetVarFormatInfoFn>("GetVarFormatInfo");
}

CPlcDriverDll::~CPlcDriverDll()
{
    // Has to come first, because freeLanguageModule compares its handle with that of m_module.
    freeLanguageModule();
    m_module.reset();
}

void CPlcDriverDll::freeLanguageModule()
{
    // The plug-in's own handle belongs to m_module and is not closed here; a separate language
    // module is.
    if (m_languageModule && (!m_module || m_languageModule != m_module->handle()))
        dlclose(m_languageModule);
    m_languageModule = nullptr;
}

int CPlcDriverDll::SetLanguage(const QString& languageCode)
{
    if (!m_GetDllVersion)
        return -2;
    // The previous language module goes before the new one is asked for, so repeated calls leave
    // no handle open, and after a failed call none is loaded.
    freeLanguageModule();
    QString code = languageCode;
    while (code.size() < 3)
        code += u'_';
    // For the code DE and the file PLC___Abc.so, the code is padded to DE_ and mid(6) leaves
    // Abc.so, which gives PLCDE_Abc.so.
    m_languageModuleName = QStringLiteral("PLC") + code + m_fileName.mid(6);
    // A plug-in that has no SetLanguage cannot name a language module.
    void* handle = m_SetLanguage ? m_SetLanguage(&m_languageModuleName) : nullptr;
    // The composed name is kept on failure, so ReadVersionInfo still reports it, while GetDllName
    // falls back on the plug-in's file name.
    if (!handle)
        return -1;
    // The plug-in answered with its own module: there is no separate one to name or to close
    // later.
    if (handle == m_module->handle()) {
        m_languageModuleName.clear();
        return 0;
    }
    m_languageModule = handle;
    return 0;
}

QWidget* CPlcDriverDll::CreatePcPage(QWidget* hostPage, int pageIndex, int pageMode, int captionId)
{
    if (!m_CreatePcPage)
        return nullptr;
    // A null answer replaces the remembered page too.
    m_lastPcPage = m_CreatePcPage(hostPage, pageIndex, pageMode, captionId);
    return m_lastPcPage;
}

void CPlcDriverDll::GetStationText(int pageIndex, svPC* pc, sVpcTemp* context, QString* text)
{
    if (!m_GetPcInfo) {
        if (text)
            text->clear();
        return;
    }
    // The page index serves as the kind unless the plug-in answers the station link question with
    // non-zero. An unbound GetPlcAnswer gives 0 and so keeps the page index.
    int kind = pageIndex;
    if (GetPlcAnswer(g_ActProtocolType, CodeStationLink, nullptr) != 0) {
        // Stays 3 when the PC has no station, there is no database to look in, or the station is
        // not found.
        kind = 3;
        if (pc && pc->StationID != 0) {
            dao::Database* db = context ? plcDriverHost().database(context->document) : nullptr;
            if (db) {
                CDaoUserRecordset stations(VSTATION_Def, db);
                stations.SetDisplayMode(0);
                svSTATION station;
                // Only the two low bits of the link number count: 5 gives kind 1, 6 gives kind 2.
                if (stations.Find(dao::Filter::equals(u"[ID]", pc->StationID), &station) == 0)
                    kind = station.LinkNo & 3;
            }
        }
    }
    m_GetPcInfo(kind, pc, context, text);
}

int CPlcDriverDll::GetPageIndex(int protocolType) { return m_GetPageIndex ? m_GetPageIndex(protocolType) : -1; }

int CPlcDriverDll::GetProtocolName(int index, QString* name)
{
    if (!m_GetProtocolName) {
        if (name)
            *name = NoProtocolName;
        return -2;
    }
    return m_GetProtocolName(index, name);
}

void CPlcDriverDll::Load(QWidget* page, svPC* pc, sVpcTemp* context, int pcId)
{
    if (!m_Load)
        return;
    if (!page) {
        m_Load(page, pc, context, pcId);
        return;
    }
    // The page's answer to the begin message is kept across the load and handed back to it with
    // the end message.
    const intptr_t wasLoading = sendToPage(page, PLC_MSG_BEGIN_LOAD, 0);
    m_Load(page, pc, context, pcId);
    sendToPage(page, PLC_MSG_END_LOAD, wasLoading);
}

int CPlcDriverDll::LoadDriver(QWidget* page, svDRIVER* driver, sPlcDriverInit* init, int driverId)
{
    return m_LoadDriver ? m_LoadDriver(page, driver, init, driverId) : -1;
}

int CPlcDriverDll::Save(QWidget* page, svPC* pc, sVpcTemp* context)
{
    return m_Save ? m_Save(page, pc, context) : 0;
}

void CPlcDriverDll::SaveDriver(QWidget* page, svDRIVER* driver)
{
    if (m_SaveDriver)
        m_SaveDriver(page, driver);
}

void CPlcDriverDll::UpdateUseCounter(QWidget* page)
{
    if (m_UpdateUseCounter)
        m_UpdateUseCounter(page);
}

int CPlcDriverDll::Validate(QWidget* page) { return m_Validate ? m_Validate(page) : 0; }

int CPlcDriverDll::ValidateDriver(QWidget* page) { return m_ValidateDriver ? m_ValidateDriver(page) : 0; }

// data is untyped: with the code -2 it has to be null or point to a CInitStationPageClass, because
// it is cast without a check.
int CPlcDriverDll::GetPlcAnswer(int protocolType, int code, void* data)
{
    g_ActProtocolType = protocolType;
    if (!m_GetPlcAnswer)
        return 0;
    // The plug-in says from scratch how many station-page controls it sets; the record
    // handed over is the station page's, which holds the control states.
    if (code == CodeStationPageDefaults && data)
        static_cast<CInitStationPageClass*>(data)->m_InitStation.m_nControlCount = 0;
    return m_GetPlcAnswer(code, data);
}

QWidget* CPlcDriverDll::CreateDriverPage(QWidget* hostPage, int pageIndex)
{
    if (m_CreateDriverPage)
        m_lastDriverPage = m_CreateDriverPage(hostPage, pageIndex);
    return m_lastDriverPage;
}

void CPlcDriverDll::ReadVersionInfo(QString* fileVersion, QString* languageModuleName, QString* text1, QString* text2)
{
    // The plug-in fills local strings, so a caller may pass null for an output it does not want.
    // Without a module the version and both texts come out empty.
    QString version, first, second;
    if (m_module)
        version = QString::fromStdString(m_module->version());
    if (m_GetDllVersion)
        m_GetDllVersion(&first, &second);
    if (fileVersion)
        *fileVersion = version;
    if (languageModuleName)
        *languageModuleName = m_languageModuleName;
    if (text1)
        *text1 = first;
    if (text2)
        *text2 = second;
}

void CPlcDriverDll::GetDriverDefaultAdjustment(svDRIVER* driver, int pageIndex, int mode)
{
    if (m_GetDriverDefaultAdjustment)
        m_GetDriverDefaultAdjustment(driver, pageIndex, mode);
}

int CPlcDriverDll::GetPlcFormatString(svPC* pc, QString* text, char* extra)
{
    if (!m_GetPlcFormatString) {
        if (text)
            *text = NoFormat;
        return 0;
    }
    const PlcDriverHost& host = plcDriverHost();
    CVisuDoc* document = host.activeDocument();
    dao::Database* db = document ? host.database(document) : nullptr;
    // These defaults go to the plug-in when there is no document, database, PC or matching
    // station; the call is made all the same.
    sVpcTemp context;
    context.stationCount = 0;
    context.stationNo = 0;
    context.bitIndex = -1;
    context.document = document;
    if (db && pc) {
        CDaoUserRecordset drivers(VDRIVER_Def, db);
        drivers.SetDisplayMode(0);
        svDRIVER driver;
        // The fields of driver are read below only when this is true, since a failed Find supplies
        // no record.
        const bool haveDriver = drivers.Find(dao::Filter::equals(u"[CommonID]", pc->DriverID), &driver) == 0;
        // These protocols take their address template from the driver's comment.
        if (haveDriver && text && (driver.ProtocolType == 100 || driver.ProtocolType == 1100))
            *text = driver.Comment;
        CDaoUserRecordset stations(VSTATION_Def, db);
        stations.SetDisplayMode(0);
        svSTATION station;
        // Both conditions are needed: a station with this ID under another driver must not match.
        const auto filter = dao::Filter::equals(u"[ParentID]", pc->DriverID) && dao::Filter::equals(u"[ID]", pc->StationID);
        if (stations.Find(filter, &station) == 0) {
            context.stationNo = station.StationNo;
            context.stationCount = haveDriver ? driver.StationCount : 0;
        }
    }
    // text carries input as well as output: it may already hold the driver's comment or whatever
    // the caller left in it.
    const int result = m_GetPlcFormatString(pc, &context, text, extra);
    if (result != 0)
        return result;
    // The answer 0 means no format, so the placeholder replaces even a template taken from the
    // driver's comment.
    if (text)
        *text = NoFormat;
    return 0;
}

void CPlcDriverDll::GetFromFormat(const QString& text, svPC* pc, int16_t* stationNo)
{
    if (m_GetFromFormat)
        m_GetFromFormat(&text, pc, stationNo);
}

int CPlcDriverDll::GetVarFormatInfo(const QString& typeText, uint8_t* kind, int32_t* format)
{
    // Unbound, kind becomes 255 and format is left untouched, so a caller should look at kind
    // before using format.
    if (!m_GetVarFormatInfo) {
        if (kind)
            *kind = 255;
        return 0;
    }
    return m_GetVarFormatInfo(&typeText, kind, format);
}

void CPlcDriverDll::GetDllName(QString* text) const
{
    if (text)
        *text = m_languageModule ? m_languageModuleName : m_fileName;
}

void* CPlcDriverDll::OwnExport(const char* name) const
{
    // The address comes back untyped; the caller has to cast it to the export's true signature,
    // which nothing here checks.
    return m_module ? m_module->symbol(name) : nullptr;
}
