#pragma once
// Panel bitmap faces that character sets draw with: glyphs by code at a native cell size,
// registered by face name for the run. A character set whose face names one of them draws
// its glyphs (scaled to the set's cell) instead of a system font.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

struct BitmapFace {
    QString name;
    QSize cell;                      // the face's own cell size in pixels
    std::array<QImage, 256> glyphs;  // by code; a null image is a code without glyph
    // Set pixels are the glyph's ink: any image format, a pixel counts when it is not
    // transparent and darker than mid-grey (monochrome images: bit value 1).
    bool isInk(int code, int x, int y) const;
};

// Adds or replaces the face of that name.
void g_RegisterBitmapFace(std::shared_ptr<const BitmapFace> face);
// False when no face of that name was registered.
bool g_UnregisterBitmapFace(const QString& name);
// Exact, case-sensitive name as the system's font names are; null when none.
std::shared_ptr<const BitmapFace> g_FindBitmapFace(const QString& name);
QStringList g_BitmapFaceNames();
