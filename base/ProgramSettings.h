#pragma once
// The program settings file ($XDG_CONFIG_HOME/vistrel/vistrel.ini): the application's
// profile functions that every deliverable in the process uses.
#include <QString>

class PrivateProfile;

namespace ProgramSettings {

// Set once at start-up (tests point it at a temporary file).
void setFile(const QString& path);
QString file();
// The default location: $XDG_CONFIG_HOME/vistrel/vistrel.ini (~/.config when unset).
QString defaultFile();

int getInt(const QString& section, const QString& key, int defaultValue);
QString getString(const QString& section, const QString& key, const QString& defaultValue = QString());
bool writeInt(const QString& section, const QString& key, int value);
bool writeString(const QString& section, const QString& key, const QString& value);
PrivateProfile profile();

}  // namespace ProgramSettings
