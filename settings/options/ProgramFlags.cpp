/*
 * Reads and writes the switches by walking one table that holds each key, its check box, its
 * default and its rule for being set. A switch is known by its position in that table, so the
 * arrays of boxes, the preset and programFlagIndex all depend on the table's order.
 */
#include "ProgramFlags.h"

#include "ProgramSettings.h"
#include "SettingsKeys.h"

using namespace SettingsKeys;

const std::array<ProgramFlag, ProgramFlagCount>& programFlags()
{
    static const std::array<ProgramFlag, ProgramFlagCount> flags{{
        {OutPutFile, 1714, DefaultOutPutFile, false},
        {ShowKeyDlg, 1133, DefaultShowKeyDlg, true},
        {ShowWarning, 1137, DefaultShowWarning, false},
        {DisplayDlg, 1148, DefaultDisplayDlg, true},
        {PcToolTip, 1160, DefaultPcToolTip, false},
        {PcToolTipBk, 2827, DefaultPcToolTipBk, false},
        {GenerateInvisibleFields, 2828, DefaultGenerateInvisibleFields, true},
        {PasswordRequest, 2817, DefaultPasswordRequest, false},
    }};
    return flags;
}

int programFlagIndex(const QString& key)
{
    const auto& flags = programFlags();
    for (int i = 0; i < ProgramFlagCount; ++i) {
        if (flags[std::size_t(i)].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

ProgramFlagBoxes ReadProgramFlags()
{
    ProgramFlagBoxes boxes{};
    const auto& flags = programFlags();
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const int value = ProgramSettings::getInt(Flags, flags[i].key, flags[i].defaultValue);
        // A stored 2 sets the ShowWarning box but not the ShowKeyDlg box.
        boxes[i] = flags[i].setOnlyWhenOne ? value == 1 : value != 0;
    }
    return boxes;
}

bool WriteProgramFlags(const ProgramFlagBoxes& boxes)
{
    bool written = true;
    const auto& flags = programFlags();
    for (std::size_t i = 0; i < flags.size(); ++i)
        written = ProgramSettings::writeInt(Flags, flags[i].key, boxes[i] ? 1 : 0) && written;
    return written;
}

ProgramFlagBoxes ProgramFlagPreset()
{
    // By table position, this turns off ShowKeyDlg, DisplayDlg and GenerateInvisibleFields and
    // turns on the other five.
    return {true, false, true, false, true, true, false, true};
}
