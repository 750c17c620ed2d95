#pragma once
// The binding of one PLC driver plug-in: its module and its 19 entries, each bound by name.
// Every wrapper calls its entry only when bound and otherwise answers a fixed default, so
// the default binding (no module at all) answers every protocol type no plug-in serves.
#include "plc_api.h"

#include <QString>

#include <memory>

class Module;
class QWidget;

class CPlcDriverDll {
public:
    // Loads folder/fileName by absolute path; an empty folder makes a binding without module.
    CPlcDriverDll(const QString& folder, const QString& fileName);
    virtual ~CPlcDriverDll();
    CPlcDriverDll(const CPlcDriverDll&) = delete;
    CPlcDriverDll& operator=(const CPlcDriverDll&) = delete;

    const QString& fileName() const { return m_fileName; }
    const QString& languageModuleName() const { return m_languageModuleName; }
    bool isLoaded() const { return m_module != nullptr; }
    bool hasGetDllVersion() const { return m_GetDllVersion != nullptr; }
    bool hasGetProtocolName() const { return m_GetProtocolName != nullptr; }
    QWidget* lastPcPage() const { return m_lastPcPage; }
    QWidget* lastDriverPage() const { return m_lastDriverPage; }

    // 0 ok, -1 no language module, -2 not a plug-in (no GetDllVersion).
    int SetLanguage(const QString& languageCode);
    QWidget* CreatePcPage(QWidget* hostPage, int pageIndex, int pageMode, int captionId);
    // The address text of a PC; the kind given to the plug-in follows the station's link.
    void GetStationText(int pageIndex, svPC* pc, sVpcTemp* context, QString* text);
    int GetPageIndex(int protocolType);
    int GetProtocolName(int index, QString* name);
    // Brackets the call with 3024 and 3025 to the page, so it does not refresh meanwhile.
    void Load(QWidget* page, svPC* pc, sVpcTemp* context, int pcId);
    // -1 when unbound.
    int LoadDriver(QWidget* page, svDRIVER* driver, sPlcDriverInit* init, int driverId);
    int Save(QWidget* page, svPC* pc, sVpcTemp* context);
    void SaveDriver(QWidget* page, svDRIVER* driver);
    void UpdateUseCounter(QWidget* page);
    int Validate(QWidget* page);
    int ValidateDriver(QWidget* page);
    // Sets g_ActProtocolType first, also when unbound.
    int GetPlcAnswer(int protocolType, int code, void* data);
    QWidget* CreateDriverPage(QWidget* hostPage, int pageIndex);
    void ReadVersionInfo(QString* fileVersion, QString* languageModuleName, QString* text1, QString* text2);
    void GetDriverDefaultAdjustment(svDRIVER* driver, int pageIndex, int mode);
    // The active document's view of the PC's driver and station goes with the call.
    int GetPlcFormatString(svPC* pc, QString* text, char* extra);
    void GetFromFormat(const QString& text, svPC* pc, int16_t* stationNo);
    int GetVarFormatInfo(const QString& typeText, uint8_t* kind, int32_t* format);
    // Sends a page message (3026, 3037, ...) to a plug-in page; its answer, 0 without page.
    static intptr_t SendPageMessage(QWidget* page, int message, intptr_t wParam, intptr_t lParam);
    // The language module's name when one is loaded, else the plug-in's file name.
    void GetDllName(QString* text) const;
    // An export of the plug-in's own module beyond the 19 entries; null when unbound or missing.
    void* OwnExport(const char* name) const;

private:
    QString m_fileName;
    QString m_languageModuleName;
    std::unique_ptr<Module> m_module;
    void* m_languageModule = nullptr;
    QWidget* m_lastPcPage = nullptr;
    QWidget* m_lastDriverPage = nullptr;

    PlcSetLanguageFn m_SetLanguage = nullptr;
    PlcCreatePcPageFn m_CreatePcPage = nullptr;
    PlcGetPcInfoFn m_GetPcInfo = nullptr;
    PlcGetPageIndexFn m_GetPageIndex = nullptr;
    PlcGetProtocolNameFn m_GetProtocolName = nullptr;
    PlcLoadFn m_Load = nullptr;
    PlcLoadDriverFn m_LoadDriver = nullptr;
    PlcSaveFn m_Save = nullptr;
    PlcSaveDriverFn m_SaveDriver = nullptr;
    PlcUpdateUseCounterFn m_UpdateUseCounter = nullptr;
    PlcValidateFn m_Validate = nullptr;
    PlcValidateDriverFn m_ValidateDriver = nullptr;
    PlcGetPlcAnswerFn m_GetPlcAnswer = nullptr;
    PlcCreateDriverPageFn m_CreateDriverPage = nullptr;
    PlcGetDllVersionFn m_GetDllVersion = nullptr;
    PlcGetDriverDefaultAdjustmentFn m_GetDriverDefaultAdjustment = nullptr;
    PlcGetPlcFormatStringFn m_GetPlcFormatString = nullptr;
    PlcGetFromFormatFn m_GetFromFormat = nullptr;
    PlcGetVarFormatInfoFn m_GetVarFormatInfo = nullptr;

    void freeLanguageModule();
};
