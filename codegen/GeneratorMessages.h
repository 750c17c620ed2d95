#pragma once
// Where the generator reports: tab 2 of the output window and message boxes in the
// program (OutputWindowMessages), a recorder in tests.
#include "MessageFormat.h"

#include <QString>

class GeneratorMessages {
public:
    virtual ~GeneratorMessages() = default;

    // Empties the output tab.
    virtual void clearOutput() = 0;
    // One line as it stands; kind 0 normal, 1 warning, 2 error.
    virtual void line(const QString& text, int kind) = 0;
    // A numbered text formatted with its inserts, as one line of that kind.
    virtual void textLine(unsigned textId, int kind, const FormatArg& insert1 = {}, const FormatArg& insert2 = {},
                          const FormatArg& insert3 = {}) = 0;
    // Caption and numbered text as one line; caption 51553 makes it an error, 51554 a warning.
    virtual void infoMessage(unsigned textId, unsigned captionId, const FormatArg& insert1 = {},
                             const FormatArg& insert2 = {}, const FormatArg& insert3 = {}) = 0;
    // A message box; answers the button pressed.
    virtual int messageBox(unsigned textId, unsigned captionId, unsigned boxType, const FormatArg& insert1 = {},
                           const FormatArg& insert2 = {}, const FormatArg& insert3 = {}) = 0;
    // A file that could not be read or written, with the system's reason.
    virtual void fileError(const QString& path, const QString& reason) = 0;
    virtual void beep() = 0;
};
