#pragma once
// The file name that a keyword-table read or write works on, decided once per call:
// the path with its extension replaced, matched without regard to letter case against
// the files that exist in its folder, as the panel tools' home platform matches names.
#include <QString>

// The path with everything after the last "." of its file name replaced by extName
// (appended after a "." when the name has none).
QString ReplaceExtension(const QString& path, const QString& extName);

// The path itself when it names an existing file whose extension is extName in any
// letter case; else ReplaceExtension, then an existing file whose name equals that in
// any letter case (the exact spelling preferred); else ReplaceExtension's result.
QString KeywordFileName(const QString& path, const QString& extName);
