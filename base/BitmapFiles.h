#pragma once
// Bitmap files of the project's pictures: whether a panel of 16 colours or fewer can show
// one, and new white bitmaps of a chosen size and colour depth.
#include <QString>

namespace PictureTexts {
inline constexpr unsigned MissingValues = 51538;     // new bitmap without name, size or depth
inline constexpr unsigned OverwriteFile = 51539;     // %s exists: overwrite?
inline constexpr unsigned NoPictureChosen = 81802;
inline constexpr unsigned NewEntryChosen = 81803;
inline constexpr unsigned PictureUnreadable = 81804; // %s missing or unreadable
inline constexpr unsigned TooManyColours = 81805;    // %s deeper than 4 bits
}  // namespace PictureTexts

// 1 when the picture has more than 16 colours (a bitmap deeper than 4 bits, another format
// that is not 1-bit or indexed with at most 16 colours), else 0. A file that is missing or
// cannot be read counts 0 and, with report, says so. With report, a deep picture is named
// when deviceColours is 1 to 16 (the target panel's colour count; 0 without a device).
int CheckBitmapFile(const QString& path, bool report, int deviceColours);
// The message of a deep picture as one line, for the output window.
QString TooManyColoursLine(const QString& path);

// Writes a white Windows bitmap (bits 1, 4, 8 or 16; 16 as 5-5-5 without colour table).
// False when the values are out of range or the file cannot be written.
bool WriteBlankBitmap(const QString& path, int width, int height, int bits);
