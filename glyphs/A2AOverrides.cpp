/*
 * Reads a font's code overrides once, at construction, into 256 optional slots. Lookups then work
 * from memory and fall back to the given table where a slot is empty.
 */
#include "A2AOverrides.h"

#include "KeywordFileName.h"
#include "PrivateProfile.h"

#include <QFileInfo>

namespace {
const QString Section = QStringLiteral("ANSI2ASCII");
constexpr int OverrideCodePage = 1252;
}  // namespace

QString A2AOverrides::OverridePath(const QString& fontPath)
{
    return KeywordFileName(fontPath, QStringLiteral("A2A"));
}

A2AOverrides::A2AOverrides(const QString& fontPath)
{
    const QString path = OverridePath(fontPath);
    if (!QFileInfo::exists(path))
        return;
    const PrivateProfile profile(path, OverrideCodePage);
    // A key whose value is no number counts as 0, as the profile functions read it.
    for (int code = 0; code < 256; ++code) {
        const QString key = QString::number(code);
        // hasKey tells a missing key from a stored 0, which is a valid override. The mask wraps
        // larger values: 300 becomes 44.
        if (profile.hasKey(Section, key))
            m_overrides[code] = std::uint8_t(unsigned(profile.getInt(Section, key, 0)) & 0xFF);
    }
}

std::optional<std::uint8_t> A2AOverrides::Override(unsigned windowsCode) const
{
    // The mask keeps the index in range; code 0x141 reads slot 0x41.
    return m_overrides[windowsCode & 0xFF];
}

std::uint8_t A2AOverrides::PanelCode(unsigned windowsCode, const ConvertTable& tableB) const
{
    const auto value = Override(windowsCode);
    return value ? *value : tableB[windowsCode & 0xFF];
}
