#pragma once
// The output of one command that may write a line for every object it handles: the first
// lines of each warning or error text, then, when the command ends, how many more there
// were (the plain lines it writes for each object all stay); and the lines of tab 2 kept
// in output.txt's buffer until it ends, so the file is written once, before it returns.
#include "OutputSettingsHold.h"
#include "UserMessages.h"

class CommandOutput {
public:
    static constexpr int LinesPerText = 100;
    CommandOutput() : m_limit(LinesPerText) {}
    ~CommandOutput() { m_limit.finish(); }
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;

private:
    // Built first and ended last: the closing lines go out under the hold.
    OutputSettingsHold m_settings;
    InfoLineLimit m_limit;
};
