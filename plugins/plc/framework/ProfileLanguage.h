#pragma once
// The language sections of a protocol profile: one per three-character language code
// ("GB_", "D__", ...), holding field labels and the error texts that the rules name.
#include <QString>

class ProfileFile;

inline constexpr char16_t FallbackLanguageSection[] = u"GB_";

// code when the profile has a section of that name with keys in it, else "GB_".
QString languageSectionFor(const ProfileFile& profile, const QString& code);

// A text of the language section; a missing or empty key gives its default: "Station number:"
// for "StationNoTitle", empty for every other key.
QString profileLanguageText(const ProfileFile& profile, const QString& languageSection, const QString& key);
// The same with the caller's default (the station page's own mode texts, for example).
QString profileLanguageText(const ProfileFile& profile, const QString& languageSection, const QString& key,
                            const QString& defaultValue);
