#pragma once
// A BDF bitmap font written by a test: one strike of cell height 16 (ascent 12) or another
// height (ascent three quarters of it), Unicode code points, every glyph a known pattern of
// rows (one byte per 8 pixels of its width).
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TestBdfGlyph {
    uint32_t unicode;
    int width;  // 8 or 16
};

// Row r of a glyph: a pattern that differs per character and row.
inline std::vector<uint8_t> testBdfRows(uint32_t unicode, int width, int height = 16)
{
    std::vector<uint8_t> rows;
    for (int r = 0; r < height; ++r)
        for (int b = 0; b < width / 8; ++b)
            rows.push_back(uint8_t((unicode * 7 + uint32_t(r) * 13 + uint32_t(b) * 5) | 0x81));
    return rows;
}

inline bool writeTestBdf(const QString& path, const QString& family, const std::vector<TestBdfGlyph>& glyphs,
                         int height = 16)
{
    const int descent = height / 4;
    QStringList lines = {
        QStringLiteral("STARTFONT 2.1"),
        QStringLiteral("FONT -test-%1-medium-r-normal--%2-%3-75-75-c-80-iso10646-1").arg(family).arg(height).arg(10 * height),
        QStringLiteral("SIZE %1 75 75").arg(height),
        QStringLiteral("FONTBOUNDINGBOX 16 %1 0 -%2").arg(height).arg(descent),
        QStringLiteral("STARTPROPERTIES 7"),
        QStringLiteral("FAMILY_NAME \"%1\"").arg(family),
        QStringLiteral("PIXEL_SIZE %1").arg(height),
        QStringLiteral("FONT_ASCENT %1").arg(height - descent),
        QStringLiteral("FONT_DESCENT %1").arg(descent),
        QStringLiteral("CHARSET_REGISTRY \"ISO10646\""),
        QStringLiteral("CHARSET_ENCODING \"1\""),
        QStringLiteral("AVERAGE_WIDTH 80"),
        QStringLiteral("ENDPROPERTIES"),
        QStringLiteral("CHARS %1").arg(glyphs.size()),
    };
    for (const TestBdfGlyph& g : glyphs) {
        lines << QStringLiteral("STARTCHAR u%1").arg(g.unicode, 4, 16, QLatin1Char('0'))
              << QStringLiteral("ENCODING %1").arg(g.unicode) << QStringLiteral("SWIDTH %1 0").arg(g.width * 1000 / height)
              << QStringLiteral("DWIDTH %1 0").arg(g.width)
              << QStringLiteral("BBX %1 %2 0 -%3").arg(g.width).arg(height).arg(descent) << QStringLiteral("BITMAP");
        const std::vector<uint8_t> rows = testBdfRows(g.unicode, g.width, height);
        const int perRow = g.width / 8;
        for (int r = 0; r < height; ++r) {
            QString hex;
            for (int b = 0; b < perRow; ++b)
                hex += QStringLiteral("%1").arg(rows[size_t(r * perRow + b)], 2, 16, QLatin1Char('0')).toUpper();
            lines << hex;
        }
        lines << QStringLiteral("ENDCHAR");
    }
    lines << QStringLiteral("ENDFONT");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(lines.join(u'\n').toLatin1() + '\n') > 0;
}
