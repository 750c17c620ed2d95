#pragma once
// The language pack in use: which one start-up takes, loading one by name, and the
// name the rest of the program reads.
#include <QString>

#include <memory>

class CLanguageDllList;
class LanguagePack;

// Loads fileName from the list's folder (letter case ignored); null with *error when the
// file is missing or malformed.
std::shared_ptr<LanguagePack> LoadLanguagePackFile(const CLanguageDllList& list, const QString& fileName,
                                                   QString* error = nullptr);

// File name of the pack in use; empty until one is chosen.
QString languageLibraryName();
void setLanguageLibraryName(const QString& fileName);

// The pack that matches a locale name as LC_ALL, LC_MESSAGES or LANG give it: "de..."
// takes LNGD.lng, anything else LNGGB.lng.
QString LocaleLanguagePack(const QString& locale);
// The user's locale name: the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty.
QString UserLocaleName();

// The first usable of "DLLName" (section "Application Language"), LNGD.lng, LNGGB.lng,
// LNGF.lng; failing those, the first usable pack the scan finds. Without a "DLLName" (a
// first start) the pack of the user's locale is tried first. The pack loaded becomes
// current, its description the list's current one, and its name is written back as
// "DLLName" when it differs. False (with *error) when no pack could be loaded.
bool ChooseStartupLanguage(CLanguageDllList& list, QString* error = nullptr);
