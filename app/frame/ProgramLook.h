#pragma once
// The program's look on the desktop: the product's icon on every window, command pictures
// from the desktop's icon theme, and a bundled theme where the desktop has none.
#include <QIcon>

// The theme used where the desktop names none (a bare machine, a virtual display);
// scripts/deps installs it.
inline constexpr const char* FallbackIconTheme = "Tango";

// The edition's icon (libCompany's artwork).
QIcon ProductIcon();

// Makes the fallback theme serve every name the desktop's theme lacks and gives the
// application the product's icon. Call once the application object exists.
void InstallProgramLook();
