#pragma once
// Pictures in the report: the scale a bitmap is shown at, and the RTF picture that holds
// it as a Windows metafile with one stretched 16-colour device-independent bitmap.
#include <QByteArray>
#include <QImage>

namespace report_picture {

// Per cent of the natural size (one pixel = 15 twips) for a bitmap of w x h pixels:
// mode 0 a page picture, > 0 a text bitmap of that point size and `lines` lines, -1 and
// -2 fixed, below -2 an object on a panel -mode pixels wide. Kept as a fraction so that
// a page picture is shown exactly at its width class.
double scale(int mode, int w, int h, int lines);
// The width class of a panel (or object) w pixels wide, in twips.
int targetWidth(int w);
// Shown size in twips at scale d.
int shownLength(int pixels, double d);

// The image reduced to the standard 16-colour VGA palette by nearest colour.
QImage toVga16(const QImage& image);
// The bits as a 4-bit DIB stores them: rows bottom-up, each padded to 4 bytes.
QByteArray dibBits(const QImage& vga16);
// The metafile: header, window and colour records, one stretched DIB, end record.
QByteArray dibMetafile(const QImage& image);
// The whole "{\ul0\pict ... }" group with the metafile in lower-case hexadecimal.
QByteArray rtfPicture(const QImage& image, int scalePercent, bool frame);

}  // namespace report_picture
