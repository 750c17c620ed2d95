#pragma once
// The interface between the program and a PLC driver plug-in (PLC___*.so). Host and
// plug-ins are built by one toolchain against one Qt and one libCorvane, so records,
// strings and pages cross as C++ objects by pointer; a string handed over by pointer
// belongs to the caller. The entry points are looked up by these exact names.
#include <QEvent>
#include <QString>

#include <dlfcn.h>
#include <stdint.h>

class CNameList;
class CVisuDoc;
class QWidget;
struct svDRIVER;
struct svPC;

// The PLC-connection context handed to a plug-in beside a PC record.
struct sVpcTemp {
    int16_t stationNo = -1;           // [StationNo] of the PC's station
    QString stationName = QStringLiteral(" ");
    int16_t stationCount = 0;         // [StationCount] of the PC's driver
    int16_t dataType = -1;            // analog data type of the owning variable
    int16_t arrayLength = -1;
    int32_t bitIndex = 0;             // -1 none
    QString bitName;
    int16_t triggerLength = -1;
    int32_t arrayKind = 0;            // 0 to 19
    int32_t arrayPcId = 0;
    CVisuDoc* document = nullptr;
    CNameList* stationNames = nullptr;
    QString* protocolName = nullptr;
    const uint8_t* fieldAttributes = nullptr;  // 12 bytes
};

// What the host hands to LoadDriver beside the driver record.
struct sPlcDriverInit {
    CVisuDoc* document = nullptr;
    int* rows = nullptr;  // [0] cycle-time row shown, [1] parameter rows shown
};

// The data of GetPlcAnswer -4 (the protocol's driver tag): the caller's buffer and its size
// in bytes; the tag is cut to fit and always terminated.
struct sPlcTextBuffer {
    char* text = nullptr;
    int capacity = 0;
};

// The data of GetPlcAnswer -5: a PLC-variable page of the plug-in and the record that
// receives the page's copy of its PC record (a page pointer does not fit a record column).
struct sPlcPageRecord {
    QWidget* page = nullptr;
    svPC* record = nullptr;
};

// A window message to a page (3024 begin load, 3025 end load, ...): sent, not posted,
// and answered in result.
class PlcPageMessage : public QEvent {
public:
    // One fixed number: plug-ins are loaded with local symbols, so a type registered at
    // run time would differ between modules.
    static constexpr QEvent::Type EventType = QEvent::Type(QEvent::User + 1024);
    PlcPageMessage(int message, intptr_t wParam, intptr_t lParam)
        : QEvent(EventType), message(message), wParam(wParam), lParam(lParam)
    {
    }
    int message;
    intptr_t wParam;
    intptr_t lParam;
    intptr_t result = 0;
};

enum {
    PLC_MSG_BEGIN_LOAD = 3024,
    PLC_MSG_END_LOAD = 3025,
    // To the sheet around a page (wParam 200, lParam 3042): 1 from the PLC connection's own
    // sheet, where a connection cannot change between own PC and array bit.
    PLC_MSG_OWN_SHEET = 3042,
};

// What the driver sheet tells a plug-in's driver page standing in it, as PlcPageMessage
// numbers. The page answers in result: 1 done (or valid), -1 refused, 0 not handled (the
// host then does what the host page would).
enum {
    PLC_PAGE_INITDIALOG = 0x0110,  // the page joined the sheet: bind the shared controls
    PLC_PAGE_SETACTIVE = 0x7E00,   // the page becomes the active one
    PLC_PAGE_KILLACTIVE = 0x7E01,  // leaving the page, OK or Apply: take the data over
    PLC_PAGE_APPLY = 0x7E02,       // OK or Apply after every page took its data over
};

extern "C" {
typedef void* (*HostLookupFn)(const char* name);

// Linux entries every library of ours has: its version text, and the host's name table
// right after loading (non-zero refuses, and the plug-in is not registered).
typedef const char* (*PlcModuleVersionFn)();
typedef int (*PlcAttachHostFn)(HostLookupFn lookup);

// The 19 entries. SetLanguage answers a module handle: null none, the plug-in's own
// handle (PlcOwnModuleHandle) when it has no language module of its own.
typedef void* (*PlcSetLanguageFn)(const QString* languageModuleName);
typedef QWidget* (*PlcCreatePcPageFn)(QWidget* hostPage, int pageIndex, int pageMode, int captionId);
typedef void (*PlcGetPcInfoFn)(int kind, svPC* pc, sVpcTemp* context, QString* text);
typedef int (*PlcGetPageIndexFn)(int protocolType);
typedef int (*PlcGetProtocolNameFn)(int index, QString* name);
typedef void (*PlcLoadFn)(QWidget* page, svPC* pc, sVpcTemp* context, int pcId);
typedef int (*PlcLoadDriverFn)(QWidget* page, svDRIVER* driver, sPlcDriverInit* init, int driverId);
typedef int (*PlcSaveFn)(QWidget* page, svPC* pc, sVpcTemp* context);
typedef int (*PlcSaveDriverFn)(QWidget* page, svDRIVER* driver);
typedef void (*PlcUpdateUseCounterFn)(QWidget* page);
typedef int (*PlcValidateFn)(QWidget* page);
typedef int (*PlcValidateDriverFn)(QWidget* page);
typedef int (*PlcGetPlcAnswerFn)(int code, void* data);
typedef QWidget* (*PlcCreateDriverPageFn)(QWidget* hostPage, int pageIndex);
typedef void (*PlcGetDllVersionFn)(QString* description, QString* version);
typedef void (*PlcGetDriverDefaultAdjustmentFn)(svDRIVER* driver, int pageIndex, int mode);
typedef int (*PlcGetPlcFormatStringFn)(svPC* pc, sVpcTemp* context, QString* text, char* extra);
typedef void (*PlcGetFromFormatFn)(const QString* text, svPC* pc, int16_t* stationNo);
// Size in bytes of a variable of the type text, -1 when unknown; may change kind and format.
typedef int (*PlcGetVarFormatInfoFn)(const QString* typeText, uint8_t* kind, int32_t* format);
}

// The host driver page's callbacks (looked up by name: g_DriverOnInitDialog, ...). Every one
// takes the host page that CreateDriverPage was given; the combo notifications carry
// (wParam, lParam) as the window messages did: lParam is the control id.
typedef int (*PlcDriverOnInitDialogFn)(QWidget* host, QWidget* nameCombo, QWidget* groupCombo,
                                       QWidget* protocolCombo, QWidget* comment, QWidget* cycleTime);
// saveAndValidate 1 takes the shared controls over (0 refused); 0 shows them.
typedef int (*PlcDriverDoDataExchangeFn)(QWidget* host, int saveAndValidate, int nameControlId);
typedef int (*PlcDriverHostFn)(QWidget* host);
typedef int (*PlcDriverSetModifiedFn)(QWidget* host, int modified);
typedef int (*PlcDriverMessageFn)(QWidget* host, intptr_t wParam, intptr_t lParam);
typedef int (*PlcDriverPreTranslateFn)(QWidget* host, QEvent* event, QWidget* target);
typedef QWidget* (*PlcCreateGroupComboFn)();
typedef void (*PlcRegisterNameComboFn)(QWidget* combo);

// The loader's handle of the module that holds address: what the host's handle of the
// plug-in is, and what SetLanguage answers when there is no separate language module.
inline void* PlcOwnModuleHandle(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return nullptr;
    void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);  // NOLOAD took a reference; the handle stays valid while loaded
    return handle;
}

// The PLC connection page's callbacks (looked up by name: g_PcOnInitDialog, ...). Every one
// takes the host page that CreatePcPage was given, unless it takes the document.
typedef int (*PlcPcSetVpcTempFn)(QWidget* host, svPC* pc, sVpcTemp* context);
typedef int (*PlcPcOnInitDialogFn)(QWidget* host, QWidget* nameCombo, QWidget* driverCombo, QWidget* comment,
                                   QWidget* commentCaption);
// saveAndValidate 1 takes the host's part over (0 refused); 0 shows it.
typedef int (*PlcPcDoDataExchangeFn)(QWidget* host, int saveAndValidate, int nameControlId);
typedef int (*PlcPcHostFn)(QWidget* host);
typedef int (*PlcPcSetModifiedFn)(QWidget* host, int modified);
typedef int (*PlcPcMessageFn)(QWidget* host, intptr_t wParam, intptr_t lParam);
typedef int (*PlcPcGetStationNoFn)(QWidget* host, const QString* stationName, int driverId);
typedef int (*PlcPcGetPcByIdFn)(QWidget* host, int id, svPC* buffer);
typedef int (*PlcPcDefaultTitlesFn)(QWidget* host, QString* titles);  // ten texts
typedef void (*PlcPcCreateBitarrayPcFn)(QWidget* host, svPC* pc, sVpcTemp* context);
typedef int (*PlcDisplayUserMessageFn)(unsigned textId, unsigned captionId, unsigned boxType, const QString* text1,
                                       const QString* text2, const QString* text3, void* resource);
typedef int (*PlcPcGetDevTypeFn)(CVisuDoc* document);
// module: the plug-in's own handle (PlcOwnModuleHandle); 1 when every PC was converted.
typedef int (*PlcPcSwitchPcModeFn)(void* document, int mode, void* module, int driverId);
// The plug-in's export "SwitchPcMode": converts one address; non-zero converted.
typedef int (*PlcSwitchPcModeFn)(svPC* pc, int16_t* stationNo, int mode);
