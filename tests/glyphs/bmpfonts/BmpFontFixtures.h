#pragma once
// Panel fonts made in code for the Windows font tests, and what a Windows font built from
// them must show for each Windows code.
#include "CPanelFont.h"
#include "ConvertTables.h"
#include "LanguagePack.h"
#include "PanelBitmap.h"

#include <gtest/gtest.h>

#include <memory>

#include <functional>
#include <string>
#include <vector>

namespace bmpfonts_test {

// The English pack while it lives, so that a message's caption carries its text number.
class EnglishTexts {
public:
    EnglishTexts()
    {
        auto pack = std::make_shared<LanguagePack>();
        EXPECT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
    }
    ~EnglishTexts() { setCurrentLanguagePack(nullptr); }
};

// A pixel pattern that differs from code to code, so that a glyph in the wrong place shows.
inline bool patternPixel(int code, int x, int y) { return ((x * 7 + y * 3 + code) % 5) == 0 || x == y % 4; }

// Sets a glyph of HORPIXEL × HORBYTES by VERPIXEL from a pixel function.
inline void setGlyph(CPanelFont& font, int code, int horPixel, int horBytes, int verPixel,
                     const std::function<bool(int, int)>& pixel)
{
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < verPixel; ++y)
        for (int b = 0; b < horBytes; ++b) {
            std::uint8_t v = 0;
            for (int k = 0; k < horPixel; ++k)
                if (pixel(b * horPixel + k, y))
                    v |= std::uint8_t(1u << k);
            bytes.push_back(v);
        }
    font.SetPanelFontMetrics(code, QString(), horPixel, horBytes, verPixel, QByteArray());
    font.SetPanelFontBitmap(code, PanelBitmapText(bytes));
}

inline void fillFont(CPanelFont& font, int from, int to, int horPixel, int horBytes, int verPixel)
{
    font.setLineDistance(verPixel);
    font.setSubLength(2);
    for (int code = from; code <= to; ++code)
        setGlyph(font, code, horPixel, horBytes, verPixel, [code](int x, int y) { return patternPixel(code, x, y); });
}

// The rows of a panel glyph as '#' and '.'.
inline std::vector<std::string> panelRows(const CPanelFont& font, int code)
{
    const sPanelFontChar c = font.GetPanelFontChar(code);
    const PanelPixels p = PanelBitmapPixels(c.bitmap, c.horPixel, c.horBytes, c.verPixel);
    std::vector<std::string> rows;
    for (int y = 0; y < p.height; ++y) {
        std::string row;
        for (int x = 0; x < p.width; ++x)
            row += p.at(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> outlineRows(int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += (y == 0 || y == height - 1 || x == 0 || x == width - 1) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bmpfonts_test
