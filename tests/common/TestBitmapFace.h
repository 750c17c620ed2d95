#pragma once
// A panel bitmap face made in code for tests that need a known font: "IBM437", 8 x 16
// cells, every code 32..255 a glyph of the full cell whose ink is one column (code % 8)
// over rows 2..13; code 32 has no ink, codes below 32 no glyph.
#include "BitmapFaces.h"

#include <memory>

inline std::shared_ptr<BitmapFace> makeTestBitmapFace(const QString& name = QStringLiteral("IBM437"))
{
    auto face = std::make_shared<BitmapFace>();
    face->name = name;
    face->cell = QSize(8, 16);
    for (int code = 32; code < 256; ++code) {
        QImage glyph(8, 16, QImage::Format_Mono);
        glyph.setColor(0, qRgb(255, 255, 255));
        glyph.setColor(1, qRgb(0, 0, 0));
        glyph.fill(0);
        if (code != 32) {
            for (int y = 2; y <= 13; ++y)
                glyph.setPixel(code % 8, y, 1);
        }
        face->glyphs[std::size_t(code)] = glyph;
    }
    return face;
}

// Registers the face for the lifetime of the object.
class TestBitmapFaceScope {
public:
    explicit TestBitmapFaceScope(const QString& name = QStringLiteral("IBM437")) : m_name(name)
    {
        g_RegisterBitmapFace(makeTestBitmapFace(name));
    }
    ~TestBitmapFaceScope() { g_UnregisterBitmapFace(m_name); }

private:
    QString m_name;
};
