#pragma once
// A download as the panel takes it into its memory folder: START, then per file its
// header, data blocks at the expected offsets and end of file, then END. Shared by the
// TCP and the serial flavour of the simulated panel.
#include "PanelFrames.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

class DownloadReceiver {
public:
    explicit DownloadReceiver(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    ~DownloadReceiver() { dropPartial(); }

    // 0 taken, else the error byte (panelframes::Error).
    uint8_t take(const panelframes::Bytes& p);
    bool finished() const { return m_finished; }
    // An aborted download leaves no half file; done before the peer hears of the refusal.
    void abandon() { dropPartial(); }

private:
    std::filesystem::path partial() const { return m_folder / (m_name + ".part"); }
    void dropPartial();

    std::filesystem::path m_folder;
    std::ofstream m_file;
    std::string m_name;
    bool m_open = false;
    bool m_finished = false;
    uint16_t m_nextIndex = 0;
    uint32_t m_received = 0;
};
