#pragma once
// The branding library: what distinguishes one edition of the workstation from another.
#include <QString>

extern "C" {
// Sets *out to the company name; returns the edition identifier.
int g_GetCompanyName(QString* out);
void g_GetProductName(QString* out);
int g_GetCompanyIdentifier();
// Update-server access. The values come from the settings (never compiled in); the texts
// stay valid while the library is loaded and are never to be logged or shown.
const char* g_GetInetPath();
const char* g_GetInetUser();
const char* g_GetInetPassword();
const char* ModuleVersion();
}

// Resource path (":/branding/...") of the edition's artwork: "bitmap" 143 is the splash
// picture, "icon" 128, 129, 436 and 437 the icons; empty for anything else.
QString g_BrandingResource(const QString& type, int id);
// The product's short name (8 characters).
QString g_BrandingShortName();
// What Windows bitmap fonts built by the font editor carry: the maker's name and town
// (the copyright field) and the maker's department (after the face name).
QString g_BrandingFontCopyright();
QString g_BrandingFontMaker();

// Where the update-server access is read: the user's own file (owner-only permissions)
// overrides the defaults file of the program folder. Tests point both elsewhere.
void g_SetInetAccessFiles(const QString& userFile, const QString& defaultsFile);
