#pragma once
// The serial download session against our simulated panel on a pseudo-terminal, with an
// environment of plain values: no Qt, so that the same tests run against the
// ThreadSanitizer build of the serial line library.
#include "CSerialDownload.h"
#include "SerialDownloadExports.h"
#include "SerialPanel.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace serialrig {

namespace fs = std::filesystem;

class TestEnvironment final : public serialdownload::Environment {
public:
    std::string settings;
    std::map<std::string, int> values;  // "section/key"
    serialdownload::ProjectAreas project;
    bool hasProject = true;
    std::string driver1;
    std::deque<int> answers;        // scripted answers, in order (6 yes, 7 no, 2 cancel)
    std::vector<unsigned> asked;    // the questions, in order
    std::vector<std::string> inserts;

    std::string settingsPath() override { return settings; }
    int readSetting(const char* section, const char* key) override
    {
        const auto it = values.find(std::string(section) + "/" + key);
        return it == values.end() ? serialdownload::AbsentSetting : it->second;
    }
    void writeSetting(const char* section, const char* key, int value) override
    {
        values[std::string(section) + "/" + key] = value;
    }
    bool activeProject(serialdownload::ProjectAreas* out) override
    {
        if (hasProject)
            *out = project;
        return hasProject;
    }
    std::string firstDriverName(const std::string&) override { return driver1; }
    std::string text(unsigned id, const std::string& insert) override
    {
        return "T" + std::to_string(id) + (insert.empty() ? "" : " " + insert);
    }
    int ask(unsigned message, bool, const std::string& a, const std::string& b) override
    {
        asked.push_back(message);
        inserts.push_back(a + "|" + b);
        if (answers.empty())
            return 2;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The outcome of one driven download.
struct SessionRun {
    int start = 0;
    int result = 0;
    int total = 0;
    int maxPosition = 0;
    std::vector<std::string> statuses;
    std::chrono::milliseconds took{0};
    int callbacks = 0;
};

class Rig {
public:
    Rig();
    ~Rig();

    // A memory area of the project and its download file of `size` bytes (the first 32 its
    // record); state 0 writes no file.
    void addArea(const char* name, int attribute, int state, int size, std::uint16_t flags = 0);
    void endList();
    // Starts the panel and maps COM1 to it.
    void startPanel();
    // The download from start to its end; flags handed to every cycle call.
    SessionRun download(int flags = 0, std::chrono::milliseconds limit = std::chrono::milliseconds(30000));
    std::vector<std::uint8_t> fileBytes(const fs::path& path) const;
    // The configuration telegrams the panel saw, and the polls by address.
    int configurations() const;
    // The same once the panel has read as many as expected, or a generous while has passed:
    // the panel reads on its own thread, and the last telegram may still be on its way.
    int configurationsSeen(int expected) const;
    std::vector<int> pollAddresses() const;

    fs::path root, project, memory;
    TestEnvironment env;
    SerialPanel::Options panelOptions;
    SerialPanel panel;
    sDownloadParams params{};
    std::vector<std::string> expectedFiles;
};

}  // namespace serialrig
