#pragma once
// One download over a serial line through the serial line library: configuration
// telegrams with the download baud rate, the panel's identification, its type and driver
// version checked against the project, then the project's download files (one per memory
// area, "<area>.VDD") as START, header, 240-byte blocks and end of file each, and END.
// The caller drives it by calling cycle() again and again (states 1 to 21).
//
//   CSerialDownload session(environment, slot);
//   if (session.start(params, folder, window, callback) == 0)
//       while ((r = session.cycle(&total, &status, &position, flags)) >= 0 && r < total) ...
#include "Linvar.h"
#include "SerialDownloadEnvironment.h"
#include "device_api.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace serialdownload {

// Results of the session besides the serial line library's.
enum SessionResult {
    NoSlot = -6,
    NoTimer = -3,
    InvalidSettings = -1,
    NoPort = -2,
    NoPortLibrary = -4,
    NoAnswer = -100,
    Refused = -101,
    WrongIdentification = -102,
    TimerFailed = -103,
    BadHandle = -104,
    FileError = -5000,
};

// The finest grain of the session's periodic timer, in ms (20 in the program; tests go finer).
void setTimerResolution(int milliseconds);
int timerResolution();

class CSerialDownload {
public:
    CSerialDownload(Environment& environment, int slot);
    ~CSerialDownload();
    CSerialDownload(const CSerialDownload&) = delete;
    CSerialDownload& operator=(const CSerialDownload&) = delete;

    // 0, or a negative start result; the caller then ends the session.
    int start(const sDownloadParams& params, const std::string& projectFolder, void* progressWindow,
              DeviceProgressFn callback);
    // The progress count (finished once it reaches *total), 0 while waiting, or an error.
    int cycle(int* total, std::string* statusText, int* stepPosition, int flags);

    int state() const { return m_state; }
    // The settings in use (after start).
    int configDelay() const { return m_configDelay; }
    int configRepeat() const { return m_configRepeat; }

private:
    using Clock = std::chrono::steady_clock;

    int readDownloadSettings();
    void buildFileList();
    bool willBeSent(const sMemoryArea& area) const;
    bool isSystemArea(const sMemoryArea& area) const { return (area.attribute & 1) != 0; }
    int runState(std::string* statusText, int* stepPosition, int flags);
    int sendUser(const std::vector<std::uint8_t>& payload, int address);
    int applyParameters();
    bool startTimer(int periodMs);
    void killTimer();
    void pollTimer();
    bool attention(int flags);
    void driverCheck(int* stepPosition);
    int computeTotal();
    std::string versionText(int high, int middle, int low) const;
    int answerByte(int position) const;

    Environment& m_env;
    const int m_slot;
    sDownloadParams m_params{};
    int m_station = 0;
    int m_configDelay = 550, m_configRepeat = 3, m_flashWriteTimeout = 4000, m_extractTimeout = 8000;
    bool m_tick = false;
    int m_timerPeriod = 0;  // 0 when the periodic timer is not running
    Clock::time_point m_timerDue{};
    int m_step = 0;
    int m_savedTeleTimeout = 0;
    bool m_unpack = false;
    bool m_withSystemFiles = false;
    std::FILE* m_file = nullptr;
    long m_fileLength = 0;
    size_t m_area = 0;
    int m_state = 0;
    int m_repeatCount = 0;
    bool m_fallbackDone = false;
    int m_error = 0;
    int m_total = 0;
    int m_progress = 0;
    unsigned m_question = 0;
    char m_fileName[13] = {};
    std::uint32_t m_offset = 0;
    int m_fileIndex = 0;
    int m_channel = -1;
    sUnipComParameter m_com{};
    sUnipConfig7D m_config{};
    sUnipTeleInfo m_info{};
    std::string m_folder;
    int m_panelVersion[3] = {};
    bool m_panelVersionKnown = false;
    std::uint32_t m_projectVersion = 0;
    void* m_window = nullptr;
    Clock::time_point m_lastFlash{};
    bool m_firstFlash = true;
    bool m_attentionUsed = false;
    std::uint8_t m_answer[512] = {};
    int m_answerLength = 0;
    int m_lastResult = 0;
    std::uint8_t m_identification[512] = {};
    int m_identificationLength = 0;
    std::uint8_t m_sequence = 0;
    std::vector<sMemoryArea> m_files;
    ProjectAreas m_project;
};

}  // namespace serialdownload
