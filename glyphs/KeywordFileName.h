#pragma once
// The file name that a keyword-table read or write works on, decided once per call:
// the path with its extension replaced, matched without regard to letter case against
// the files that exist in its folder, as the panel tools' home platform matches names.
#include <QString>

// The path with everything after the last "." of its file name replaced by extName
// (appended after a "." when the name has none).
QString ReplaceExtension(const QString& path, const QString& extName);

// ReplaceExtension, then an existing file whose name equals the result in any letter
// case (the exact spelling preferred); the result itself when there is none.
QString KeywordFileName(const QString& path, const QString& extName);
