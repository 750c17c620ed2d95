#pragma once
// The program's start-up steps before the main window opens, and its shutdown steps
// after the main window closed.
#include <QString>

struct StartupFolders {
    QString program;   // holds the language packs; read-only
    QString settings;  // the program settings file
    QString data;      // projects and generated data
};

// Settings file, settings read, language pack chosen and loaded. False when the program
// must end; the user has then been told why.
bool InitProgram(const StartupFolders& folders);

// Writes the settings that the program keeps across runs.
void ExitProgram();
