#pragma once
// The file that mirrors output tab 2 ("output.txt"). It stays open between lines of a
// run, so a long operation pays one write and one flush per line instead of an open,
// a seek and a close.
#include <QString>

namespace OutputFile {

// Appends one line; opens (or switches to) the file at path first. A read-only file
// is made writable. False when the file cannot be opened or written.
bool append(const QString& path, const QString& line);
// Empties the file at path, creating it when missing, and keeps it open.
bool recreate(const QString& path);
// Lets go of the open file (project closed, output window gone).
void close();

}  // namespace OutputFile
