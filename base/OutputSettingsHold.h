#pragma once
// While one lives, the output functions read whether tab 2 is mirrored to output.txt
// once, not for every line: a run that writes thousands of lines holds one.
//
//     const OutputSettingsHold settings;
//     for (...) outtext(line, OutNormal, 2);
class OutputSettingsHold {
public:
    OutputSettingsHold();
    ~OutputSettingsHold();
    OutputSettingsHold(const OutputSettingsHold&) = delete;
    OutputSettingsHold& operator=(const OutputSettingsHold&) = delete;
};
