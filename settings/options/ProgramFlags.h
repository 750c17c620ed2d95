#pragma once
// The eight switches of the program settings' "Flags" section that the program options
// page edits. Each is read with the default its own reader uses, so that the page shows
// what the program does and an OK without changes changes nothing.
#include <QString>

#include <array>

struct ProgramFlag {
    QString key;
    int control;       // the page's check box
    int defaultValue;  // what the key's reader takes when it is missing
    bool setOnlyWhenOne;  // the box is set for 1 only; otherwise for every value but 0
};

inline constexpr int ProgramFlagCount = 8;
using ProgramFlagBoxes = std::array<bool, ProgramFlagCount>;

// OutPutFile, ShowKeyDlg, ShowWarning, DisplayDlg, PcToolTip, PcToolTipBk,
// GenerateInvisibleFields, PasswordRequest, in this order.
const std::array<ProgramFlag, ProgramFlagCount>& programFlags();
// The index of a key in programFlags(); -1 when it is none of them.
int programFlagIndex(const QString& key);

// The boxes as the settings file gives them.
ProgramFlagBoxes ReadProgramFlags();
// Writes each key as 1 or 0; false when the settings file refused one.
bool WriteProgramFlags(const ProgramFlagBoxes& boxes);
// The boxes of the preset button.
ProgramFlagBoxes ProgramFlagPreset();
