#pragma once
// Telling the user something: a message box built from numbered texts, or one line in
// the output window. Caption 51553 marks an error, 51554 a warning or question; both
// get the text id appended so that a user can quote the message number.
#include <QString>

#include "MessageFormat.h"

inline constexpr unsigned CaptionError = 51553;
inline constexpr unsigned CaptionWarning = 51554;

// Shows the box through the injected UserPrompts; returns the pressed button.
// boxType 0 means exclamation icon with an OK button.
int DisplayUserMessage(unsigned textId, unsigned captionId, unsigned boxType = 0,
                       const FormatArg& insert1 = {}, const FormatArg& insert2 = {},
                       const FormatArg& insert3 = {});
// Caption and text exactly as DisplayUserMessage builds them, without inserts.
void FormatUserMessage(unsigned textId, unsigned captionId, QString* caption, QString* text);
// The same message as one line in output tab 2.
void DisplayInfoMessage(unsigned textId, unsigned captionId, const FormatArg& insert1 = {},
                        const FormatArg& insert2 = {}, const FormatArg& insert3 = {});
// The system's text for an errno value (0: the current errno) in an information box.
void DisplaySystemMessage(int errorCode = 0);
// A file error: the file name, the system text and the code; returns 0.
int DisplayFileError(const QString& fileName, int errorCode);
// Asks before an existing file is overwritten: 1 go on, 0 stop.
int TestFileReplace(const QString& path);
