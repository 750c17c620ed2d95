#pragma once
// The file that mirrors output tab 2 ("output.txt"). It stays open between lines of a
// run, so a long operation pays one write and one flush per line instead of an open,
// a seek and a close.
#include <QString>

namespace OutputFile {

// Appends one line; opens (or switches to) the file at path first, or again when it went
// away. A read-only file is made writable. False when the file cannot be opened or
// written. Held (inside one command): the open file is taken as it is and the line may
// wait in the buffer until flush().
bool append(const QString& path, const QString& line, bool held = false);
// Writes what waits in the buffer; false when it cannot.
bool flush();
// Empties the file at path, creating it when missing, and keeps it open.
bool recreate(const QString& path);
// Lets go of the open file (project closed, output window gone).
void close();

}  // namespace OutputFile
