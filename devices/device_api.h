#pragma once
// The C interface between the program and a device library (dev___*.so). A library serves
// one or more panel models, addressed by a model index 0..n-1, and describes each by a
// device description record. Everything here crosses a library boundary, so it is plain C
// data with fixed layouts.
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One memory area of the panel: 32 bytes, packed, little-endian. The same layout is used in
// the device's lists, in MemoryAreas.sys and at the head of every area file.
#pragma pack(push, 1)
typedef struct sMemoryArea {
    uint16_t number;    // area number (paragraph in address modes 1 and 3)
    int32_t size;       // capacity in bytes; 0 ends a list
    int32_t attribute;  // bit 0 driver area, bits 0-3 kind, bits 4-31 memory groups
    int16_t bank;
    uint16_t flags;     // bit 0 chunked compressed data, 2 compressed copy
    int32_t used;       // bytes stored behind the record
    char name[13];      // zero-terminated
    uint8_t state;      // 0 no data, 1 written, 3 placeholder
} sMemoryArea;
#pragma pack(pop)

// Download settings block handed whole to ProjectDownloadStart (172 bytes).
#pragma pack(push, 1)
typedef struct sDownloadParams {
    int32_t useCallback;      // 0
    int32_t pcPort;           // 4: 1..4 COM1..COM4, 600 Ethernet
    int32_t downloadBaud;     // 8
    int32_t memoryType;       // 12
    int32_t stationNo;        // 16
    int32_t panelBaud;        // 20
    char lineFrame[4];        // 24: "8N1"
    int32_t one;              // 28: always 1
    int32_t systemVersion;    // 32
    char projectName[60];     // 36
    uint8_t zero96;           // 96
    char modelName[32];       // 97
    uint8_t zero129[3];       // 129
    int32_t includeArchive;   // 132
    int32_t ethernet;         // 136
    char ipAddress[20];       // 140
    int32_t downloadSetup;    // 160
    int32_t oldSetupCompatible;  // 164
    int32_t sendPasswordFile;    // 168
} sDownloadParams;
#pragma pack(pop)

// Upload settings block handed whole to ProjectUploadStart. The two pointers of the
// original layout (device list, main window) cannot keep 32-bit offsets; their slots stay
// reserved and the pointers follow the fixed part.
#pragma pack(push, 1)
typedef struct sUploadParams {
    int32_t useCallback;      // 0
    int32_t pcPort;           // 4
    int32_t pcBaud;           // 8
    int32_t unused12;         // 12
    int32_t stationNo;        // 16
    int32_t panelBaud;        // 20
    char lineFrame[4];        // 24
    int32_t one;              // 28
    uint8_t unused32[65];     // 32
    char modelText[6];        // 97: "VISU" for uploads from a VISU target
    uint8_t unused103[4];     // 103
    char modelName[25];       // 107
    uint8_t reserved132[8];   // 132: device list and main window in the original layout
    int32_t ethernet;         // 140
    char ipAddress[20];       // 144
    int32_t history;          // 164
    char projectName[260];    // 168
    void* deviceList;         // 428
    void* mainWindow;
} sUploadParams;
#pragma pack(pop)

// One key of the panel front (568 bytes, packed). The fixed fields keep their byte
// offsets up to the second text; the two picture addresses of the original layout were
// 32-bit, so they get 8-byte slots right behind it.
#pragma pack(push, 1)
typedef struct sKeyDefinition {
    int32_t rect[4];          // 0: left, top, right, bottom in panel-picture pixels
    int32_t value;            // 16: compared with -1 by the panel keys dialog
    char name[255];           // 20: zero-terminated
    uint8_t flag;             // 275: the key code byte
    uint8_t unused276[4];     // 276
    char description[272];    // 280: the second text, zero-terminated
    const char* bitmap;       // 552: normal picture (file in the device folder), or null
    const char* focusBitmap;  // 560: focus picture, or null
} sKeyDefinition;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(offsetof(sKeyDefinition, rect) == 0, "key rectangle");
static_assert(offsetof(sKeyDefinition, value) == 16, "key marker");
static_assert(offsetof(sKeyDefinition, name) == 20, "key name");
static_assert(offsetof(sKeyDefinition, flag) == 275, "key flag");
static_assert(offsetof(sKeyDefinition, description) == 280, "key second text");
static_assert(offsetof(sKeyDefinition, bitmap) == 552, "key picture");
static_assert(offsetof(sKeyDefinition, focusBitmap) == 560, "key focus picture");
static_assert(sizeof(sKeyDefinition) == 568, "key definition size");
#endif

// Device description record. The integer fields keep the byte offsets at which the
// program reads them (32-bit signed little-endian ints, 16-bit words) inside `fixed`;
// the positions that held addresses stay zero there, and names, folders, lists, tables
// and pictures live in the named part behind it.
enum { DEVICE_DESC_FIXED_SIZE = 1392 };

typedef struct sDeviceDesc {
    uint8_t fixed[DEVICE_DESC_FIXED_SIZE];

    // In place of the addresses at 20, 24, 64 and 68.
    const char* modelName;
    const char* modelDescription;
    const char* deviceFolder;
    const char* systemFileName;
    // In place of 168 and 176; each list ends with a record of size 0. The program copies
    // them, because the code generator changes its copy in place.
    const sMemoryArea* applicationAreas;
    const sMemoryArea* bankAreas;
    // In place of 1044, 1048 and 1056; filled lazily by InitKeys.
    const sKeyDefinition* const* keyDefinitions;
    int32_t keyCount;
    const int32_t* keyList;
    const uint8_t* keyTable;
    uint16_t keyTableSize;
    const char* panelBitmap;  // picture of the panel front (file in the device folder)

    // Descriptive values other parts of the program read that have no offset of their own.
    uint32_t eventMask[2];    // function events 0..31 and 32..63
    int32_t addressMode;      // 0 none, 1 and 3 segment and offset, 2 linear
    int32_t memorySize;       // bytes
    int32_t blockSize;        // block size for pictures
    int32_t maxCurveBuffer;   // largest total of curve buffer sizes
    int32_t softkeyCount;     // softkeys of the model (1036 keeps the draw-object bound)
    int32_t passwordVariable; // the password lives in the analog variable "Password"
    int32_t indexAddressing;
    int32_t inputLevel;
    int32_t scales;
    int32_t triggeredRecording;
    int32_t colorAttributes;
    int32_t specialAttribute;
    int32_t fieldConditions;
    int32_t fieldColors;
    int32_t inputOnHelpPages;
    int32_t fieldMultiplex;
    int32_t textListTypeSwitch;
    int32_t kind2Fields;
    int32_t variableDefault;
    int32_t variableMode;
    int32_t variableLimits;
    int32_t kindFeatureG[5];  // kinds 5/6/58, 8/9, 10/11, 4711, 4712
} sDeviceDesc;

// Download defaults record filled by ProjectDownloadGetDefaults.
typedef struct sDownloadDefaults {
    int32_t panelPort;
    int32_t baudRate;
    int32_t dataBits;
    int32_t stopBits;
    int32_t parity;  // 0 none, 1 odd, 2 even
} sDownloadDefaults;

typedef void (*DeviceProgressFn)(void* progressWindow);
typedef void* (*DeviceHostLookupFn)(const char* name);

// Entry points, looked up by these exact names. The status text of the cycle entries is
// a caller buffer of statusSize bytes that the library fills with its current status.
typedef const sDeviceDesc* (*DevInitFn)(int model);
typedef void (*DevReleaseAllFn)(const sDeviceDesc* desc, int model);
typedef int (*DevDownloadStartFn)(const sDownloadParams* params, const char* projectFolder, void* progressWindow,
                                  DeviceProgressFn progress, int model);
typedef int (*DevCycleFn)(int handle, int* total, char* statusText, int statusSize, int* subPosition,
                          int windowFlags, int model);
typedef void (*DevEndFn)(int handle, int model);
typedef int (*DevIsPortAvailFn)(int pcPort, int model);
typedef int (*DevGetMsgLnguInfoFn)(const sDeviceDesc* desc, char* buffer, int bufferSize, int model);
typedef int (*DevGetDefaultSystemmsgFn)(const sDeviceDesc* desc, char* buffer, int bufferSize, const char* language,
                                        int model);
typedef int (*DevGetFixedOffsetFn)(int kind, void* row, int model);
typedef int (*DevGetFieldAttributesFn)(void* buffer, int model);
typedef void (*DevGetStationPcPagesFn)(int32_t* pageSwitches, int model);
typedef void (*DevGetPortListFn)(char* buffer, int bufferSize, int model);
typedef int (*DevGetPrinterFn)(int model);
typedef int (*DevGetDllVersionFn)(char* text1, int size1, char* text2, int size2);
typedef int (*DevSetLanguageFn)(const char* languageCode, int model);
typedef int (*DevGenerateCodeFn)(void* document, int model);
typedef void (*DevGetDefaultsFn)(sDownloadDefaults* defaults, int model);
typedef void (*DevInitKeysFn)(const sDeviceDesc* desc, int model);
typedef int (*DevUploadStartFn)(const sUploadParams* params, const char* targetFolder, void* progressWindow,
                                DeviceProgressFn progress, int model);
typedef int (*DevProjectImportFn)(void* document, const char* folder, const char* name, int operation);
// Optional: adds the library's own default objects to a new project of that model.
typedef void (*DevSetDefaultFn)(void* document, const char* modelName);
// Optional: the host's name-to-function table, handed over right after loading.
typedef void (*DevAttachHostFn)(DeviceHostLookupFn lookup);
// Optional, our simulated panels only: where the panel's memory lies and an error to
// answer (failCode < 0) at cycle failAtCycle of the next transfers.
typedef void (*DevSimulatorSetupFn)(const char* panelFolder, int failCode, int failAtCycle);
// Optional, tests only: folder transfers stand still after afterChunks chunks until the
// hold is lifted with a negative count.
typedef void (*DevSimulatorHoldFn)(int afterChunks);

// Lists of strings cross the boundary as '\n'-separated text in a caller buffer.

#ifdef __cplusplus
}
#endif
