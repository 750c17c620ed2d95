#pragma once
// What the serial download session needs of the program around it: the settings file,
// the active project, the language texts, the questions and the progress window's
// attention. The program's own environment is installed at start-up; tests give theirs.
#include "device_api.h"

#include <string>
#include <vector>

namespace serialdownload {

inline constexpr int AbsentSetting = -65535;

// The project the session downloads: its memory areas (the application list, then the
// bank list, each up to its end record, with the states the generator gave them), the
// panel type it is made for and the drivers it requires.
struct ProjectAreas {
    std::vector<sMemoryArea> areas;
    int identification = 0;
    int requiredCount = 0;
    int required[4] = {};
};

class Environment {
public:
    virtual ~Environment() = default;
    // The program settings file (the serial line library reads and writes it too).
    virtual std::string settingsPath() = 0;
    // An integer of the settings file, AbsentSetting when the key is missing.
    virtual int readSetting(const char* section, const char* key) = 0;
    virtual void writeSetting(const char* section, const char* key, int value) = 0;
    // False without an active project that has a panel model.
    virtual bool activeProject(ProjectAreas* project) = 0;
    // The value of "Driver1" in section "DriverName" of the project folder's Driver.cfg.
    virtual std::string firstDriverName(const std::string& projectFolder) = 0;
    // A language text (UTF-8) with its inserts put in.
    virtual std::string text(unsigned id, const std::string& insert = std::string()) = 0;
    // Asks a question (caption warning) and waits for the answer: 6 yes, 7 no, 2 cancel.
    virtual int ask(unsigned message, bool withCancel, const std::string& insert1, const std::string& insert2) = 0;
    // The progress window's attention.
    virtual bool takeReactivation() { return false; }
    virtual void clearReactivation() {}
    virtual void bringToFront(void* /*window*/) {}
    virtual void flash(void* /*window*/, bool /*on*/) {}
    virtual bool mainWindowMinimised() { return false; }
    virtual void requestMainWindowFlash() {}
    virtual int caretBlinkMs() { return 530; }
};

}  // namespace serialdownload
