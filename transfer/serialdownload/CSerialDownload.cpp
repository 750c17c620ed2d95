/*
 * Sends a project's files to a panel over a serial port, one small step per cycle() call. start()
 * prepares the line, the settings and the file list; cycle() polls the line, sorts out errors and
 * lets runState() move on. States 1 to 4 search for the panel, 5 to 10 identify it and ask
 * questions, 11 to 18 send the files, and 19 to 21 close the download. Timers are deadlines
 * checked in cycle(), so nothing advances unless it is called. The destructor closes the port and
 * any open file.
 */
#include "CSerialDownload.h"

#include "SerialDownloadExports.h"
#include "SerialDownloadTelegrams.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <strings.h>

namespace serialdownload {

namespace {

constexpr int PositionEnd = 50000;
// Enters the step computed in state 17, so the two have to change together.
constexpr int FlashTickMs = 100;
constexpr int StepWithoutLength = 50000;  // a file or time-out of 0 would divide by zero

// Message numbers of the session's status texts and questions.
constexpr unsigned TextLooking = 708;
constexpr unsigned TextIdentifying = 709;
constexpr unsigned TextSendingSystem = 710;
constexpr unsigned TextSending = 711;
constexpr unsigned TextFlashWriting = 712;
constexpr unsigned TextUnpacking = 713;
constexpr unsigned AskDriverVersion = 705;
constexpr unsigned AskOtherPanelType = 706;
constexpr unsigned AskNoIdentification = 733;
constexpr unsigned AskDriverMissing = 812;
constexpr unsigned AskNoDriverList = 813;

constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;

// Shared by all downloads, hence atomic.
std::atomic<int> g_resolution{20};

// The member pointer lets one table serve both reading and writing back the settings.
struct Setting {
    const char* key;
    int low, high;
    int CSerialDownload::*field;
};

// A missing file gives the cause "file not found", a refused one "access denied".
int fileCause(int error) { return error == ENOENT ? 2 : (error == EACCES || error == EPERM) ? 5 : 1; }

// The file of the folder whose name matches case-blind; the name itself when none does.
std::string findFile(const std::string& folder, const std::string& name)
{
    // Returning the plain name when nothing matches lets the caller's fopen fail and supply the
    // error cause. Of two names that differ only in case, the first one the directory yields wins.
    std::string found = folder + name;
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
                found = folder + entry->d_name;
                break;
            }
        ::closedir(dir);
    }
    return found;
}

}  // namespace

void setTimerResolution(int milliseconds) { g_resolution = std::clamp(milliseconds, 1, 1000); }
int timerResolution() { return g_resolution.load(); }

CSerialDownload::CSerialDownload(Environment& environment, int slot) : m_env(environment), m_slot(slot) {}

// Also cleans up after a start() that failed once the port was open, as start() itself does not
// close it.
CSerialDownload::~CSerialDownload()
{
    if (m_channel >= 0)
        UnipCloseCom(m_channel);
    killTimer();
    if (m_file)
        std::fclose(m_file);
}

int CSerialDownload::start(const sDownloadParams& params, const std::string& projectFolder, void* progressWindow,
                           DeviceProgressFn callback)
{
    m_folder = projectFolder;
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
    m_window = progressWindow;
    m_params = params;

    UnipDefaultComParameter(&m_com);
    m_com.mode = 'M';
    m_com.variant = 'B';
    m_com.charTimeout = 100;
    m_com.teleTimeout = 500;
    m_com.teleRepeat = 2;
    const std::string settings = m_env.settingsPath();
    // Our serial-port layer finds the device of a COM number in its own section.
    UnipReadComDevices(settings.c_str());
    const int read = UnipReadIniUnipSection(1, &m_com, settings.c_str());
    if (read != UnipErrSectionEmpty) {
        // Only the three time values stay; a value the key cannot take removes the key.
        sUnipComParameter kept{};
        kept.charTimeout = m_com.charTimeout;
        kept.teleTimeout = m_com.teleTimeout;
        kept.teleRepeat = m_com.teleRepeat;
        kept.baudRate = -1;
        kept.slaveAddress = -1;
        UnipWriteIniUnipSection(1, &kept, settings.c_str());
        if (read == UnipErrValue)
            return InvalidSettings;
    }

    // The panel is first addressed at its own rate and frame; state 4 changes to the download
    // rate.
    m_com.baudRate = params.panelBaud;
    std::memcpy(m_com.frame, params.lineFrame, sizeof m_com.frame);
    m_com.frame[3] = 0;
    m_station = params.stationNo;

    if (params.pcPort < 1 || params.pcPort > 4)
        return NoPort;
    m_channel = UnipOpenCom(params.pcPort);
    if (m_channel < 0)
        return m_channel == UnipErrPortLibrary ? NoPortLibrary : NoPort;
    if (UnipSetComParameter(m_channel, &m_com) != 0)
        return NoPort;

    // State 17 raises the time-out for slow panel work and state 13 restores it from here.
    m_savedTeleTimeout = m_com.teleTimeout;
    if (readDownloadSettings() != 0)
        return InvalidSettings;

    // This telegram tells the panels which line settings to change to. Its rate and frame have to
    // equal those that state 4 applies on this side, or the two would no longer understand each
    // other.
    m_config.config1 = 1;
    m_config.config2 = 1;
    m_config.config3 = 0;
    m_config.baudRate = params.downloadBaud;
    std::memcpy(m_config.frame, "8E1", 4);
    m_config.config4 = 6;

    attachCallback(m_slot, m_channel, progressWindow, callback);
    buildFileList();
    m_state = 1;
    m_progress = 0;
    return 0;
}

int CSerialDownload::readDownloadSettings()
{
    static const Setting settings[] = {
        {"ConfigDelay", 0, 2000, &CSerialDownload::m_configDelay},
        {"ConfigRepeat", 0, 10, &CSerialDownload::m_configRepeat},
        {"FlashWriteTimeout", 0, 65535, &CSerialDownload::m_flashWriteTimeout},
        {"ExtractTimeout", 0, 65535, &CSerialDownload::m_extractTimeout},
    };
    bool invalid = false;
    int absent = 0;
    for (const Setting& s : settings) {
        const int value = m_env.readSetting("ProjectDownload", s.key);
        if (value == AbsentSetting) {
            ++absent;
            continue;
        }
        // Reading stops at the first value out of range: a ConfigRepeat of 11 is refused,
        // ConfigDelay has already been taken over, and the two after it are not read.
        if (value < s.low || value > s.high) {
            invalid = true;
            break;
        }
        this->*s.field = value;
    }
    // Writes the fields in use, which replaces the bad value, and also creates the keys when none
    // of the four exists. With one to three absent nothing is written.
    if (invalid || absent == 4)
        for (const Setting& s : settings)
            m_env.writeSetting("ProjectDownload", s.key, this->*s.field);
    return invalid ? InvalidSettings : 0;
}

void CSerialDownload::buildFileList()
{
    m_files.clear();
    m_project = ProjectAreas();
    if (!m_env.activeProject(&m_project))
        m_project = ProjectAreas();
    // The application list, then the bank list, each up to its end record; one end record stays.
    for (const sMemoryArea& a : m_project.areas)
        if (a.number != 0)
            m_files.push_back(a);
    // State 13 walks the list without checking an index, so this record must always be there to
    // stop it.
    m_files.push_back(sMemoryArea{});
}

// Used for both the total and the choice of the next file, so that the two agree. System files go
// out only once m_withSystemFiles is set.
bool CSerialDownload::willBeSent(const sMemoryArea& area) const
{
    return area.state != 0 && (!isSystemArea(area) || m_withSystemFiles);
}

int CSerialDownload::sendUser(const std::vector<std::uint8_t>& payload, int address)
{
    return UnipSendUser7F(m_channel, address, int(payload.size()), payload.data());
}

int CSerialDownload::applyParameters() { return UnipSetComParameter(m_channel, &m_com); }

bool CSerialDownload::startTimer(int periodMs)
{
    // A deadline that only sets the tick, checked on every cycle call.
    m_timerPeriod = std::max(periodMs, timerResolution());
    m_timerDue = Clock::now() + std::chrono::milliseconds(m_timerPeriod);
    return true;
}

void CSerialDownload::killTimer() { m_timerPeriod = 0; }

void CSerialDownload::pollTimer()
{
    if (m_timerPeriod <= 0)
        return;
    const auto now = Clock::now();
    if (now < m_timerDue)
        return;
    m_tick = true;
    // Counting from the old deadline keeps the rhythm, and ticks missed by a late call are
    // dropped. With a period of 100 and a deadline at 1000, a call at 1030 sets 1100, but a call
    // at 1250 sets 1350.
    m_timerDue += std::chrono::milliseconds(m_timerPeriod);
    if (m_timerDue <= now)
        m_timerDue = now + std::chrono::milliseconds(m_timerPeriod);
}

// Bytes beyond the received length read as 0, so a short answer brings in no leftovers.
int CSerialDownload::answerByte(int position) const
{
    return position < m_identificationLength ? m_identification[position] : 0;
}

// Each part is cut to its low byte, so callers may pass a shifted whole version: 0x021805 gives
// 02.24.05.
std::string CSerialDownload::versionText(int high, int middle, int low) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", high & 0xFF, middle & 0xFF, low & 0xFF);
    return text;
}

// True only when no window flag is set, so that a question appears in front of the engineer. Until
// then the state stays as it is and each cycle comes back here, flashing no more often than the
// caret blinks.
bool CSerialDownload::attention(int flags)
{
    if (!m_attentionUsed) {
        m_attentionUsed = true;
        // A restore from before the first question must not bring this window forward.
        m_env.clearReactivation();
    }
    if (!(flags & 1) && m_env.takeReactivation())
        m_env.bringToFront(m_window);
    if (flags == 0) {
        m_env.flash(m_window, false);
        return true;
    }
    if (m_env.mainWindowMinimised())
        m_env.requestMainWindowFlash();
    const auto now = Clock::now();
    if (m_firstFlash || now - m_lastFlash >= std::chrono::milliseconds(m_env.caretBlinkMs())) {
        m_firstFlash = false;
        m_lastFlash = now;
        m_env.flash(m_window, true);
    }
    return false;
}

// Returns a negative error or the progress so far; the transfer is complete when that reaches the
// total. The in-out values are worked on as copies, and leave() writes them back on every way out.
// total is left alone when the call ends early.
int CSerialDownload::cycle(int* total, std::string* statusText, int* stepPosition, int flags)
{
    int position = stepPosition ? *stepPosition : 0;
    std::string status = statusText ? *statusText : std::string();
    auto leave = [&](int result) {
        if (stepPosition)
            *stepPosition = position;
        if (statusText)
            *statusText = status;
        return result;
    };
    pollTimer();
    int r = UnipEvaluate(m_channel, m_answer, &m_info);
    m_lastResult = r;
    // State 6 copies this many bytes, so the length must stay within the answer buffer.
    if (r > 0)
        m_answerLength = std::clamp(int(m_info.length), 0, int(sizeof m_answer));
    if (r <= 0) {
        // While the panel unpacks or writes flash, only the ticks move the step bar. It starts
        // again at 1 if the panel takes longer than the bar was set up for.
        if (m_state == 18 && m_tick) {
            position = position >= PositionEnd ? 1 : position + m_step;
            m_tick = false;
        }
        if (r == 0)
            return leave(0);
        // The short poll of state 4 failed. One more search from state 2 uses 19200 baud, 8E1 and
        // the other station number, unless the first search already used exactly these.
        if (m_state == 5 && !m_fallbackDone) {
            m_fallbackDone = true;
            const bool sameLine = m_params.panelBaud == 19200 && std::strncmp(m_params.lineFrame, "8E1", 3) == 0
                                  && m_params.stationNo == m_params.one;
            if (!sameLine) {
                m_com.baudRate = 19200;
                std::memcpy(m_com.frame, "8E1", 4);
                m_station = m_params.one;
                applyParameters();
                position = 0;
                m_state = 2;
                return leave(0);
            }
        }
        // No panel has been reached in these states, so there is no download to close and the
        // error goes straight back.
        if (m_state >= 1 && m_state <= 4)
            return leave(r);
        // Later errors are kept while states 20 and 21 tell the panels that the download is over;
        // state 21 then returns them.
        m_error = (r == UnipResTimeout && m_state == 5) ? NoAnswer : r;
        m_state = 20;
    }
    // The configuration telegrams are paced by the timer, not by an answer.
    if (m_state == 3 && !m_tick)
        return leave(0);
    // One count per step in these states, matching what computeTotal() adds up.
    if (m_state >= 11 && m_state <= 19)
        ++m_progress;
    const int result = runState(&status, &position, flags);
    if (result < 0)
        return leave(result);
    // The download ends in state 21 only, once the panel has answered END and every panel
    // on the line has been told.
    if (m_progress >= m_total && m_state < 21)
        m_progress = m_total - 1;
    if (total)
        *total = m_total;
    return leave(m_progress);
}

// Four steps fall outside the files: states 11, 12, the last pass of 13, and 19. Each file adds
// five, for states 13, 14, 15, 17 and 18, plus one per data block. Files of 3 and 1 blocks give 4
// + 8 + 6 = 18. A file that cannot be opened gives a negative error.
int CSerialDownload::computeTotal()
{
    int total = 4;
    for (const sMemoryArea& a : m_files) {
        if (a.number == 0)
            break;
        if (!willBeSent(a))
            continue;
        std::FILE* f = std::fopen(findFile(m_folder, std::string(a.name, strnlen(a.name, sizeof a.name)) + ".VDD").c_str(), "rb");
        if (!f)
            return FileError - fileCause(errno);
        std::fseek(f, 0, SEEK_END);
        const long length = std::ftell(f);
        std::fclose(f);
        const long data = std::max(0L, length - HeadSize);
        total += 5 + int((data + BlockSize - 1) / BlockSize);
    }
    return total;
}

// Decides between sending at once, state 11, and asking first, state 10. The answer holds the
// version in bytes 9 to 11, the number of drivers in byte 20 and the driver numbers from byte 21,
// four bytes apart.
void CSerialDownload::driverCheck(int* position)
{
    // Only driver numbers whose byte arrived count; k may claim more than were sent.
    const int k = answerByte(20);
    std::vector<int> panelDrivers;
    for (int i = 0; i < k && 21 + 4 * i < m_identificationLength; ++i)
        panelDrivers.push_back(m_identification[21 + 4 * i]);
    bool missing = false;
    const int count = std::clamp(m_project.requiredCount, 0, 4);
    for (int i = 0; i < count; ++i) {
        const int required = m_project.required[i];
        // A required code of 0 asks for nothing. Only the low byte is compared, as the panel sends
        // one byte per driver.
        if (required != 0 && std::find(panelDrivers.begin(), panelDrivers.end(), required & 0xFF) == panelDrivers.end())
            missing = true;
    }
    const bool allFF = answerByte(9) == 0xFF && answerByte(10) == 0xFF && answerByte(11) == 0xFF
                       && answerByte(12) == 0xFF;
    m_panelVersion[0] = answerByte(9);
    m_panelVersion[1] = answerByte(10);
    m_panelVersion[2] = answerByte(11);
    m_panelVersionKnown = true;
    m_projectVersion = std::uint32_t(m_params.systemVersion);
    // An empty driver list leads to a question only if the middle version byte is above 23. The
    // same limit applies to a missing driver below; lower versions go on to the version
    // comparison.
    if (allFF || (k == 0 && answerByte(10) > 23)) {
        m_question = AskNoDriverList;
        m_state = 10;
        *position = PositionEnd;
        return;
    }
    if (missing && answerByte(10) > 23) {
        m_question = AskDriverMissing;
        m_state = 10;
        *position = PositionEnd;
        return;
    }
    // "Driver1" ends in the driver's number times ten and a four-character extension;
    // a shorter value names no driver file.
    const std::string driver = m_env.firstDriverName(m_folder);
    int driverNumber = 0;
    if (driver.size() >= 8) {
        // For a name ending in 0120 and a four-character extension this gives 120 / 10 = 12. Text
        // that is no number gives 0, which skips the driver comparison.
        const std::string digits = driver.substr(driver.size() - 8, 4);
        driverNumber = (std::atoi(digits.c_str()) / 10) & 0xFF;
    }
    const std::uint32_t expected = m_projectVersion & 0xFFFFFF;
    const std::uint32_t panel = std::uint32_t(m_panelVersion[0] << 16 | m_panelVersion[1] << 8 | m_panelVersion[2]);
    const int firstDriver = 21 < m_identificationLength ? m_identification[21] : 0;
    // The order matters: a project without a system version is sent as it is, a different first
    // driver brings in the system files without a question, and only then do unequal versions lead
    // to one.
    if (expected == 0) {
        m_state = 11;
    } else if (driverNumber != 0 && driverNumber != firstDriver) {
        m_withSystemFiles = true;
        m_state = 11;
    } else if (panel == expected) {
        m_state = 11;
    } else {
        m_question = AskDriverVersion;
        m_state = 10;
        *position = PositionEnd;
    }
}

// Runs one state and returns 0 to go on or a negative error. A state sends at most one telegram,
// so the next cycle can wait for its answer before the following state runs.
int CSerialDownload::runState(std::string* status, int* position, int flags)
{
    switch (m_state) {
    case 1:
        m_total = 100;
        // The bar moves once in state 2, once per repeat and once in state 4. With 3 repeats the
        // step is 50000 / 5 = 10000, which ends exactly at the full bar.
        m_step = PositionEnd / (m_configRepeat + 2);
        *position = 0;
        *status = m_env.text(TextLooking);
        m_repeatCount = 0;
        m_error = 0;
        m_fallbackDone = false;
        m_progress = 0;
        m_state = 2;
        return 0;
    case 2:
        if (const int sent = UnipSendConfig7D(m_channel, 0, &m_config); sent < 0)
            return sent;
        m_tick = false;
        if (!startTimer(m_configDelay))
            return TimerFailed;
        *position += m_step;
        m_state = 3;
        return 0;
    case 3:
        m_tick = false;
        // Each tick sends one repeat. The tick after the last repeat ends the search, so that
        // telegram gets its full delay too.
        if (m_repeatCount < m_configRepeat) {
            ++m_repeatCount;
            if (const int sent = UnipSendConfig7D(m_channel, 0, &m_config); sent < 0)
                return sent;
            *position += m_step;
            return 0;
        }
        killTimer();
        m_repeatCount = 0;
        m_state = 4;
        return 0;
    case 4: {
        // This side now follows the settings just sent to the panels. The short poll finds out
        // whether a panel has followed; its result is seen in state 5.
        m_com.baudRate = m_params.downloadBaud;
        std::memcpy(m_com.frame, "8E1", 4);
        m_com.variant = 'B';
        if (const int applied = applyParameters(); applied < 0)
            return applied;
        *position += m_step;
        if (const int sent = UnipSendShortPoll(m_channel, m_station); sent < 0)
            return sent;
        m_state = 5;
        return 0;
    }
    case 5: {
        const auto request = identificationRequest();
        m_sequence = FirstSequence;
        if (const int sent = sendUser(request, m_station); sent < 0)
            return sent;
        *status = m_env.text(TextIdentifying);
        *position = 0;
        m_state = 6;
        return 0;
    }
    case 6:
        // Any other positive result means that the panel answered without an identification. The
        // project then goes out unasked if it has no system version, and after a question
        // otherwise.
        if (m_lastResult == UnipResUser) {
            std::memcpy(m_identification, m_answer, size_t(m_answerLength));
            m_identificationLength = m_answerLength;
            if (m_identificationLength > 4 && m_identification[4] == 3) {
                m_state = 7;
            } else {
                // Going through state 19 instead of returning lets the panel receive its end
                // telegram before the error is reported.
                m_error = WrongIdentification;
                m_state = 19;
            }
            return 0;
        }
        if ((m_params.systemVersion & 0xFFFFFF) == 0) {
            m_state = 11;
        } else {
            m_projectVersion = std::uint32_t(m_params.systemVersion);
            m_question = AskNoIdentification;
            m_state = 10;
            *position = PositionEnd;
        }
        return 0;
    case 7:
        // A panel of the project's own type needs no question.
        m_state = answerByte(5) == m_project.identification ? 9 : 8;
        *position = 25000;
        return 0;
    case 8:
        if (!attention(flags))
            return 0;
        if (m_env.ask(AskOtherPanelType, false, std::string(), std::string()) == AnswerYes) {
            m_state = 9;
        } else {
            m_error = Refused;
            m_state = 19;
        }
        return 0;
    case 9:
        driverCheck(position);
        return 0;
    case 10: {
        if (!attention(flags))
            return 0;
        const std::string panel = m_panelVersionKnown
                                      ? versionText(m_panelVersion[0], m_panelVersion[1], m_panelVersion[2])
                                      : std::string("--.--.--");
        const std::string project =
            versionText(int(m_projectVersion >> 16), int(m_projectVersion >> 8), int(m_projectVersion));
        const int answer = m_env.ask(m_question, true, panel, project);
        if (answer == AnswerYes || answer == AnswerNo) {
            // Yes sends the system files as well, No sends the project alone, and any other answer
            // ends the download.
            m_withSystemFiles = answer == AnswerYes;
            m_state = 11;
        } else {
            m_error = Refused;
            m_state = 19;
        }
        return 0;
    }
    case 11: {
        m_sequence = nextSequence(m_sequence);
        if (const int sent = sendUser(startTelegram(m_sequence, m_params.memoryType), m_station); sent < 0)
            return sent;
        const int total = computeTotal();
        if (total < 0)
            return total;
        // Replaces the provisional 100 of state 1. It can be worked out only now, because the
        // questions decide whether system files count.
        m_total = total;
        status->clear();
        *position = 0;
        m_state = 12;
        return 0;
    }
    case 12:
        // m_area runs over the whole list, while m_fileIndex counts only the files sent, so the
        // numbers the panel gets have no gaps.
        m_area = 0;
        m_fileIndex = 0;
        m_state = 13;
        return 0;
    case 13: {
        // Ends the ticks and the long time-out that state 17 may have set for the previous file.
        killTimer();
        m_com.teleTimeout = m_savedTeleTimeout;
        applyParameters();
        while (m_files[m_area].number != 0 && !willBeSent(m_files[m_area]))
            ++m_area;
        const sMemoryArea& a = m_files[m_area];
        if (a.number == 0) {
            m_state = 19;
            return 0;
        }
        std::memcpy(m_fileName, a.name, sizeof m_fileName);
        m_fileName[12] = 0;
        if (m_file)
            std::fclose(m_file);
        m_file = std::fopen(findFile(m_folder, std::string(m_fileName) + ".VDD").c_str(), "rb");
        if (!m_file)
            return FileError - fileCause(errno);
        std::fseek(m_file, 0, SEEK_END);
        m_fileLength = std::ftell(m_file);
        std::fseek(m_file, 0, SEEK_SET);
        // Bit 1 always asks for unpacking, bit 2 only when the memory type is 0.
        m_unpack = (a.flags & 1) != 0 || ((a.flags & 2) != 0 && m_params.memoryType == 0);
        // The longer the file, the smaller the step per telegram: 120000 bytes give 100, 60000
        // bytes give 200.
        m_step = m_fileLength > 0 ? int(12000000 / m_fileLength) : StepWithoutLength;
        *status = m_env.text(isSystemArea(a) ? TextSendingSystem : TextSending, std::string(m_fileName) + ".VDD");
        m_state = 14;
        return 0;
    }
    case 14: {
        std::uint8_t head[HeadSize];
        if (std::fread(head, 1, HeadSize, m_file) != size_t(HeadSize))
            return FileError;
        const sMemoryArea& a = m_files[m_area];
        m_sequence = nextSequence(m_sequence);
        const int type = isSystemArea(a) ? 1 : m_params.memoryType;
        if (const int sent = sendUser(fileHeader(m_sequence, m_fileIndex, m_fileName, type, head), m_station); sent < 0)
            return sent;
        *position += m_step;
        m_state = 15;
        return 0;
    }
    case 15:
        m_offset = 0;
        m_state = 16;
        return 0;
    case 16: {
        std::uint8_t block[BlockSize];
        const size_t got = std::fread(block, 1, BlockSize, m_file);
        if (got > 0) {
            m_sequence = nextSequence(m_sequence);
            if (const int sent = sendUser(dataBlock(m_sequence, m_fileIndex, m_offset, block, int(got)), m_station);
                sent < 0)
                return sent;
            m_offset += std::uint32_t(got);
        }
        // Only a short read ends the file. A file whose data fills its last block exactly
        // therefore takes one more pass, which reads and sends nothing.
        if (got < size_t(BlockSize))
            m_state = 17;
        *position += m_step;
        return 0;
    }
    case 17: {
        const sMemoryArea& a = m_files[m_area];
        const bool flash = m_params.memoryType == 1 || isSystemArea(a);
        if (m_unpack || flash) {
            // Set before the end-of-file telegram goes out, because the panel's answer to it may
            // have to wait for the unpacking and the flash writing; the two times add up.
            m_com.teleTimeout = (m_unpack ? m_extractTimeout : 0) + (flash ? m_flashWriteTimeout : 0);
            if (m_unpack && flash)
                *status = m_env.text(TextUnpacking) + " / " + m_env.text(TextFlashWriting);
            else
                *status = m_env.text(m_unpack ? TextUnpacking : TextFlashWriting);
            applyParameters();
            // 50000 positions times 100 ms, divided by the time-out: 10000 ms gives 500 per tick,
            // so the bar is full after 100 ticks, or 10 seconds.
            m_step = m_com.teleTimeout > 0 ? 5000000 / m_com.teleTimeout : StepWithoutLength;
            m_tick = false;
            if (!startTimer(FlashTickMs))
                return TimerFailed;
        } else {
            status->clear();
            m_tick = false;
        }
        m_sequence = nextSequence(m_sequence);
        if (const int sent = sendUser(endOfFile(m_sequence, m_fileIndex, m_fileName), m_station); sent < 0)
            return sent;
        ++m_area;
        ++m_fileIndex;
        *position = 0;
        m_state = 18;
        return 0;
    }
    case 18:
        // Reached only after the panel has answered the end of the file, as cycle() stays in front
        // of this state until then.
        status->clear();
        *position = 0;
        m_state = 13;
        return 0;
    case 19:
        m_sequence = nextSequence(m_sequence);
        if (const int sent = sendUser(endTelegram(m_sequence), m_station); sent < 0)
            return sent;
        status->clear();
        *position = 0;
        m_state = 20;
        return 0;
    case 20:
        // Every panel on the line learns that the download is over.
        if (const int sent = sendUser(endTelegram(0x80), 0); sent < 0)
            return sent;
        m_state = 21;
        return 0;
    case 21:
        // An error stored earlier comes out here, after the end telegrams, so a failed download
        // never reaches its total.
        if (m_error != 0)
            return m_error;
        // cycle() holds the progress one below the total until this state, so reaching the total
        // is the caller's sign of success.
        m_progress = std::max(m_progress, m_total);
        return 0;
    default:
        return BadHandle;
    }
    return 0;
}

}  // namespace serialdownload
