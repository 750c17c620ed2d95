// Windows bitmap font files read from bytes, corrupt ones included, and the search for
// fonts inside font resource files.
#include "FonScan.h"
#include "TestFntFile.h"
#include "WinFntFile.h"

#include <gtest/gtest.h>

namespace {

std::string rowOf(const winfnt::Glyph& g, int y)
{
    std::string row;
    for (int x = 0; x < g.width; ++x)
        row += g.pixel(x, y) ? '#' : '.';
    return row;
}

TEST(WinFntFile, BothVersionsGiveHeaderFaceAndGlyphsOfWideCharacters)
{
    for (const int version : {0x0200, 0x0300}) {
        SCOPED_TRACE(version);
        TestFntSpec spec = tinyFntSpec();
        spec.version = version;
        spec.face = "Wide";
        // 10 pixels: two columns of bytes.
        spec.glyphs.push_back({"#........#", ".#......#.", "..#....#..", "...#..#...", "....##...."});
        const auto font = winfnt::FntFont::parse(makeTestFnt(spec));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->header().version, version);
        EXPECT_EQ(font->faceName(), QStringLiteral("Wide"));
        EXPECT_EQ(font->header().firstChar, 'A');
        EXPECT_EQ(font->header().lastChar, 'C');
        EXPECT_EQ(font->width('C'), 10);
        const auto c = font->glyph('C');
        ASSERT_TRUE(c);
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(rowOf(*c, y), spec.glyphs[2][std::size_t(y)]);
        EXPECT_EQ(rowOf(*font->glyph('A'), 0), ".##.");
        EXPECT_FALSE(font->glyph('@'));
        EXPECT_FALSE(font->glyph('D'));
    }
}

TEST(WinFntFile, EveryTruncationAndBadOffsetIsRefusedOrGivesNoGlyph)
{
    const QByteArray good = makeTestFnt(tinyFntSpec());
    // Cut anywhere: either refused or every glyph lies within what is left.
    for (qsizetype n = 0; n < good.size(); ++n) {
        const auto font = winfnt::FntFont::parse(good.left(n));
        if (!font)
            continue;
        for (int code = 0; code < 256; ++code)
            (void)font->glyph(code);
        // "B" is the last glyph; the face name "Tiny" follows it.
        EXPECT_EQ(bool(font->glyph('B')), n >= good.size() - 5) << n;
    }

    struct Case {
        const char* what;
        int offset;
        int size;
        unsigned value;
        bool parses;
        bool glyphB;
        bool face = true;
    };
    const Case cases[] = {
        {"unknown version", 0, 2, 0x0100, false, false},
        {"last before first", 96, 1, 0x40, false, false},
        {"zero height", 88, 2, 0, false, false},
        {"range past the table", 96, 1, 0xFF, false, false},
        {"glyph offset past the end", 148 + 6 + 2, 4, 0xFFFFFFF0u, true, false},
        {"huge glyph width", 148 + 6, 2, 0xFFFF, true, false},
        {"face name offset past the end", 105, 4, 0x7FFFFFFF, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        for (int i = 0; i < c.size; ++i)
            bytes[c.offset + i] = char((c.value >> (8 * i)) & 0xFF);
        const auto font = winfnt::FntFont::parse(bytes);
        ASSERT_EQ(bool(font), c.parses);
        if (font) {
            EXPECT_TRUE(font->glyph('A'));
            EXPECT_EQ(bool(font->glyph('B')), c.glyphB);
            // Only a font with a face name can be offered by it.
            EXPECT_EQ(winfnt::makeBitmapFace(*font) != nullptr, c.face);
        }
    }
}

QByteArray fontOf(int version, const QByteArray& face)
{
    TestFntSpec spec = tinyFntSpec();
    spec.version = version;
    spec.face = face;
    return makeTestFnt(spec);
}

TEST(FonScan, FindsTheFontsOfOneVersionInTheirFileOrder)
{
    const QByteArray one = fontOf(0x0300, "One"), two = fontOf(0x0300, "Two"), old = fontOf(0x0200, "Old");
    // Container bytes around the fonts, as an executable's headers would be.
    const QByteArray fon = QByteArray("MZ\x90\x01", 4) + QByteArray(27, 'x') + one + QByteArray(5, 'y') + old
                           + QByteArray(3, 'z') + two + QByteArray(9, 'w');
    const std::uint32_t oneAt = 31, oldAt = oneAt + one.size() + 5, twoAt = oldAt + old.size() + 3;

    std::vector<FonEntry> threes;
    ScanFonBytes(fon, 3, &threes);
    ASSERT_EQ(threes.size(), 2u);
    EXPECT_EQ(threes[0].offset, oneAt);
    EXPECT_EQ(threes[0].size, std::uint32_t(one.size()));
    EXPECT_EQ(threes[1].offset, twoAt);
    EXPECT_EQ(threes[1].version, 3);

    std::vector<FonEntry> twos;
    ScanFonBytes(one + two, 2, &twos);
    EXPECT_TRUE(twos.empty());

    std::vector<FonEntry> both;
    ScanFonBytes(fon, 2, &both);
    ScanFonBytes(fon, 3, &both);
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[0].offset, oldAt);
    EXPECT_EQ(both[0].version, 2);
    EXPECT_EQ(both[1].offset, oneAt);
    EXPECT_EQ(both[2].offset, twoAt);

    // A plain font file is one entry at 0.
    std::vector<FonEntry> plain;
    ScanFonBytes(one, 3, &plain);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].offset, 0u);
}

TEST(FonScan, ImplausibleHeadersAndTheEvenZeroRunAreSkipped)
{
    const QByteArray font = fontOf(0x0300, "Real");
    auto found = [](const QByteArray& bytes) {
        std::vector<FonEntry> entries;
        ScanFonBytes(bytes, 3, &entries);
        return entries;
    };
    QByteArray tall = font;
    tall[88] = char(80);
    EXPECT_TRUE(found(QByteArray("ab") + tall).empty());
    QByteArray noPoints = font;
    noPoints[68] = noPoints[69] = 0;
    EXPECT_TRUE(found(noPoints).empty());
    // A size field that reaches past the file's end.
    QByteArray cut = font + QByteArray(40, 'x');
    cut[2] = char(font.size() + 20);
    EXPECT_TRUE(found(cut.left(font.size() + 10)).empty());
    EXPECT_TRUE(found(font.left(100)).empty());

    // The zero of the header ends a run of zeros: an odd run finds it, an even one not.
    EXPECT_EQ(found(QByteArray("a") + QByteArray(2, '\0') + font).size(), 1u);
    EXPECT_EQ(found(QByteArray("a") + QByteArray(1, '\0') + font).size(), 0u);
    EXPECT_EQ(found(QByteArray(3, '\0') + font).size(), 0u);
    EXPECT_EQ(found(QByteArray(4, '\0') + font).size(), 1u);
}

}  // namespace
