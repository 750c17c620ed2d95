#pragma once
// What address rule runs share beyond one run. A plug-in module holds one instance
// (moduleRuleState); tests make their own.
#include <QtGlobal>

#include <array>

struct ProfileRuleState {
    // Scratch variables 1 to 5: never reset, so one run may hand values to a later one.
    std::array<quint32, 5> scratch{};
    // 1 TEXT, 2 GRAPHIC, 3 VISU, 4 IPC; 0 until a record was loaded into a variable page.
    int deviceFamily = 0;
    // While set, Write runs leave out the bit and format suffix.
    bool suffixSwitch = false;
};

ProfileRuleState& moduleRuleState();
