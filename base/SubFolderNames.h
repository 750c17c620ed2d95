#pragma once
// The sub-folders the program keeps inside its own folder and inside every project
// folder. Each ends with the separator; they are the defaults of the settings "Fonts",
// "Projects", "Functs" and "Grafics" in section "Project Path". Join them with
// joinPath, which takes the '\' as well.
#include <QLatin1String>

inline constexpr QLatin1String FontsSubFolder{"Fonts\\"};        // panel and system fonts
inline constexpr QLatin1String ProjectsSubFolder{"Projects\\"};  // projects
inline constexpr QLatin1String FunctSubFolder{"Funct\\"};        // function definition files
inline constexpr QLatin1String GraficSubFolder{"Grafic\\"};      // pictures
