#pragma once
// The per-font override of table B: a private profile file beside a panel font, named
// like the font up to its last "." with ".A2A". Section "ANSI2ASCII" maps a Windows code
// (decimal key) to the panel code (decimal value, taken modulo 256) used when a Windows
// bitmap font is built from the panel font.
#include "ConvertTables.h"

#include <QString>

#include <optional>

class A2AOverrides {
public:
    // Reads the overrides of the font at fontPath; no file means no overrides.
    explicit A2AOverrides(const QString& fontPath);

    // The override file's path (an existing file in any letter case, else ".A2A").
    static QString OverridePath(const QString& fontPath);

    // The panel code for a Windows code: the override, else table B's entry.
    std::uint8_t PanelCode(unsigned windowsCode, const ConvertTable& tableB = g_ConvertTableB) const;
    std::optional<std::uint8_t> Override(unsigned windowsCode) const;

private:
    std::array<std::optional<std::uint8_t>, 256> m_overrides;
};
