#pragma once
// Public interface of libLinvar: up to eight channels of the panels' serial telegram
// protocol (short poll, configuration 7D, time synchronisation 7E, user data 7F) and
// in-system programming with Intel-HEX lines. Plain C functions and records only.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LINVAR_API __attribute__((visibility("default")))

typedef struct sUnipComParameter {
    char mode;               // 'M' master, 'S' slave
    char variant;            // 'A' ASCII, 'B' BINARY, 'I' in-system programming
    char sendSubVariant;     // 'A' ASCII, 'T' T_ASCII (variant 'A' only)
    char receiveSubVariant;  // 'A' ASCII, 'T' T_ASCII (variant 'A' only)
    int32_t charTimeout;     // ms of silence after which a telegram counts as broken
    int32_t teleTimeout;     // ms a master waits for an answer
    int32_t teleRepeat;      // transmissions after the first before giving up
    int32_t baudRate;
    char frame[4];           // "8E1": data bits, parity, stop bits
    int32_t slaveAddress;    // own station address of a slave, 1 to 223
} sUnipComParameter;

typedef struct sUnipConfig7D {
    uint8_t config1;
    uint8_t config2;
    uint8_t config3;
    int32_t baudRate;  // a baud rate of the code table, or a code 0 to 12 itself
    char frame[4];     // "7E2" or "8E1"
    uint8_t config4;
} sUnipConfig7D;

typedef struct sUnipTeleInfo {
    uint8_t address;
    uint8_t command;   // 0x7F for a user telegram, else 0
    uint8_t reserved;  // always 0
    int32_t length;    // data bytes handed out
} sUnipTeleInfo;

// Called on the channel's I/O thread with the user value and 0 when a telegram completes
// or an in-system-programming answer is accepted.
typedef void (*UnipTeleReceiveProc)(intptr_t userValue, int32_t value);

enum UnipError {
    UnipErrBusy = -1000,             // a telegram is outstanding
    UnipErrPortLibrary = -1001,
    UnipErrPortLost = -1002,
    UnipErrChannel = -1003,          // channel number outside 0 to 7, empty slot, or no free slot
    UnipErrNoComPort = -1004,
    UnipErrSection = -1005,          // section number outside 1 to 32
    UnipErrTimer = -1006,
    UnipErrSectionEmpty = -1007,     // the section holds none of its keys
    UnipErrShortWrite = -1008,
    UnipErrSlavePoll = -1009,
    UnipErrLength = -1010,
    UnipErrValue = -1011,
    UnipErrSettingsWrite = -1012,    // the settings file could not be written
};

enum UnipResult {
    UnipResUser = 1,
    UnipResPoll = 3,
    UnipResAck = 4,
    UnipResEot = 5,
    UnipResIdle = 10,
    UnipResIspU = 10000,
    UnipResOverrun = -1,
    UnipResParity = -2,
    UnipResFraming = -3,
    UnipResCheck = -4,
    UnipResTimeout = -5,
    UnipResBroken = -6,
    UnipResNoEtx = -12,
    UnipResUnexpected = -13,
    UnipResOtherStation = -15,
    UnipResNak = -17,
    UnipResIspRefused = -10000,
};

// Channels and parameters.
LINVAR_API int UnipIsComAvailable(int comNumber);
LINVAR_API void UnipDefaultComParameter(sUnipComParameter* parameter);
LINVAR_API int UnipReadIniUnipSection(int section, sUnipComParameter* parameter, const char* settingsPath);
LINVAR_API int UnipWriteIniUnipSection(int section, const sUnipComParameter* parameter, const char* settingsPath);
LINVAR_API int UnipOpenCom(int comNumber);
LINVAR_API int UnipCloseCom(int channel);
LINVAR_API int UnipGetErrorState(int channel);
LINVAR_API int UnipGetComParameter(int channel, sUnipComParameter* parameter);
LINVAR_API int UnipSetComParameter(int channel, const sUnipComParameter* parameter);

// Telegrams.
LINVAR_API int UnipSendShortPoll(int channel, int address);
LINVAR_API int UnipSendConfig7D(int channel, int address, const sUnipConfig7D* config);
LINVAR_API int UnipSendTimeSync(int channel, int address);
LINVAR_API int UnipSendUser7F(int channel, int address, int length, const uint8_t* data);
LINVAR_API int ISPSendU(int channel);
LINVAR_API int ISPSendHex(int channel, int recordType, int address, const char* dataText);
// data must have room for 255 bytes.
LINVAR_API int UnipEvaluate(int channel, uint8_t* data, sUnipTeleInfo* info);
LINVAR_API int UnipSetTeleReceiveProc(int channel, intptr_t userValue, UnipTeleReceiveProc callback);

// The device a COM number opens ("/dev/ttyUSB0"); null or "" returns to /dev/ttyS<n-1>.
LINVAR_API int UnipSetComDevice(int comNumber, const char* devicePath);
// Takes the keys "COM<n>=<device>" of the section "ComPorts" of a settings file;
// the number of devices taken.
LINVAR_API int UnipReadComDevices(const char* settingsPath);
// Finest timer grain, in ms, for channels opened afterwards (default 20; 1 to 1000).
LINVAR_API void UnipSetMinTimerResolution(int milliseconds);

LINVAR_API const char* ModuleVersion(void);

#ifdef __cplusplus
}
#endif
