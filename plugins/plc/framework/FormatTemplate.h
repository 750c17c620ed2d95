#pragma once
// Where the address template of a protocol comes from: a text that carries the template
// between "<" and ">", or names (by its first three characters) a key of section
// "FormatString" in DriverInfo.cfg.
#include <QString>

#include "ProfileFile.h"

// The single-protocol plug-ins read DriverInfo.cfg with this buffer.
inline constexpr int DriverInfoBuffer = 80;

QString formatTemplateFromText(const QString& text, const QString& driverInfoPath,
                               int bufferSize = ProfileFile::TextBuffer);

// The template of a profile-driven protocol: the text is "FormatString" of "GetPlcAnswer".
QString profileFormatTemplate(const QString& profilePath, const QString& driverInfoPath);
