#pragma once
// The exports of libGlyphen.so, looked up by name by the program that loads it.
// Strings and arrays that cross them belong to the caller.
#include <QString>
#include <QStringList>

#include <vector>

class QObject;

#define GLYPHEN_EXPORT extern "C" __attribute__((visibility("default")))

// Runs the font editor sheet modally: 1 (OK) or 2 (Cancel).
GLYPHEN_EXPORT int Glyphen();
// Table A (panel code to Windows code) and B (Windows code to panel code) at code & 0xFF.
GLYPHEN_EXPORT unsigned Convert_A(unsigned code);
GLYPHEN_EXPORT unsigned Convert_B(unsigned code);
// The comments and bitmaps of the 224 characters of a panel font, by Windows code
// (element i - 32), and HORBYTES, HORPIXEL, VERPIXEL of the space. The caller sizes the
// arrays (at least 224 and 3 elements); they are written into, never grown. 1 when the
// font was read, 0 when not (nothing is touched then).
GLYPHEN_EXPORT int GetFontComments(const QString& fontPath, QObject* parent, QStringList* comments,
                                   QStringList* bitmaps, std::vector<unsigned>* metrics);
// Sets the conversion tables back to their built-in contents; the program calls it
// after every load, since a library it closed may have stayed mapped.
GLYPHEN_EXPORT void ResetConvertTables();

// The types the program looks the exports up with.
using GlyphenFn = int (*)();
using ConvertFn = unsigned (*)(unsigned);
using GetFontCommentsFn = int (*)(const QString&, QObject*, QStringList*, QStringList*, std::vector<unsigned>*);
using ResetConvertTablesFn = void (*)();
