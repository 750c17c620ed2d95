/*
 * Follows a project's font name down to pixels: a character set number becomes a code page, a face
 * name becomes an installed font file, and a font file is drawn into a small bitmap cell. The
 * resolver test needs the Liberation and DejaVu families installed, since it compares family names
 * and checks that the file exists. The rasterizer test takes its face straight from the installed
 * families, so no substitution can change what it draws. It opens the face and sets the size
 * before it measures or draws.
 */
#include "CharSetCodePages.h"
#include "FontRasterizer.h"
#include "FontResolver.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FontCodePages, EveryCharacterSetHasItsPage)
{
    // The mapping is not one to one: 0 and 77 both give 1252, so a page cannot be turned back into
    // its character set.
    const std::pair<int, int> cases[] = {{0, 1252},   {238, 1250}, {204, 1251}, {161, 1253}, {162, 1254},
                                         {177, 1255}, {178, 1256}, {186, 1257}, {163, 1258}, {222, 874},
                                         {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
                                         {255, 437},  {77, 1252}};
    for (const auto& [charSet, page] : cases)
        EXPECT_EQ(fonts::codePageOfCharSet(charSet), page) << charSet;
    EXPECT_TRUE(fonts::isDoubleByteCharSet(130));
    EXPECT_FALSE(fonts::isDoubleByteCharSet(204));
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A short write counts as failure. The file is closed, and so flushed, when it goes out of
    // scope, before the caller has it read.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

TEST(FontResolver, InstalledFamiliesThenSubstitutesAndTheSettingsWin)
{
    const fonts::FontResolver resolver;
    struct Case {
        const char* face;
        int charSet;
        const char* family;  // null: not found
        int codePage;
    };
    // A page of 0 means that the face name itself brings no page. The first row asks with
    // character set 204 and still expects 0, so resolve() does not turn the character set into a
    // page.
    const Case cases[] = {
        {"Courier New", 204, "Liberation Mono", 0},
        {"dejavu sans mono", 0, "DejaVu Sans Mono", 0},  // installed, case-blind
        {"IBM437", 0, "DejaVu Sans Mono", 437},          // the default font of new projects, in its layout
        {"FON6X12", 0, "DejaVu Sans Mono", 0},           // a new graphic panel's panel font
        {"QPT_RU", 0, "DejaVu Sans Mono", 0},            // a text panel's font set
        {"MS Sans Serif", 0, "DejaVu Sans", 0},
        {"No Such Face", 0, nullptr, 0},
        {"", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const auto found = resolver.resolve(QString::fromUtf8(c.face), c.charSet);
        // Stops the test on a mismatch, so the block below runs only for rows that name a family.
        ASSERT_EQ(found.has_value(), c.family != nullptr);
        if (found) {
            EXPECT_EQ(found->file.family, QString::fromUtf8(c.family));
            EXPECT_EQ(found->codePage, c.codePage);
            EXPECT_TRUE(QFile::exists(found->file.path));
        }
    }

    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("fontsubst.ini"));
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(writeFile(program, "[FontSubstitutes]\r\nCourier New=Liberation Serif\r\nArial=DejaVu Serif;1250\r\n"));
    ASSERT_TRUE(writeFile(settings, "[fontsubstitutes]\r\ncourier new=DejaVu Sans Mono;1251\r\n"));
    fonts::FontSubstitutes substitutes;
    // The order of reading decides: a later file replaces entries of the same name, compared
    // without case. Courier New goes from Liberation Serif to DejaVu Sans Mono with page 1251,
    // while Arial, named only in the first file, keeps DejaVu Serif and 1250.
    substitutes.readFile(program);
    substitutes.readFile(settings);
    substitutes.readFile(dir.filePath(QStringLiteral("missing.ini")));
    const fonts::FontResolver overridden({}, substitutes);
    const auto courier = overridden.resolve(QStringLiteral("Courier New"), 0);
    ASSERT_TRUE(courier);
    EXPECT_EQ(courier->file.family, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(courier->codePage, 1251);
    const auto arial = overridden.resolve(QStringLiteral("Arial"), 0);
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->file.family, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(arial->codePage, 1250);
}

// Which rows of a 8 x 16 glyph hold ink; any ink beyond the cell width fails.
std::vector<int> inkRows(const fonts::FontRasterizer& r, char character)
{
    // Row y starts at byte 2 * y, so row 5 uses bytes 10 and 11. Eight pixels fill the first byte;
    // a ninth would show up in the second.
    std::vector<uint8_t> cell(2 * 16, 0);  // two bytes a row: the second must stay clear
    r.render(r.glyphOf(uint8_t(character), 1252), 8, 16, cell.data(), 2);
    std::vector<int> rows;
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(cell[size_t(2 * y + 1)], 0) << character << " row " << y;
        if (cell[size_t(2 * y)])
            rows.push_back(y);
    }
    return rows;
}

TEST(FontRasterizer, DejaVuSansMonoInAnEightBySixteenCell)
{
    const auto face = fonts::FontResolver::installedFamily(QStringLiteral("DejaVu Sans Mono"));
    ASSERT_TRUE(face);
    fonts::FontRasterizer r;
    ASSERT_TRUE(r.open(*face));
    ASSERT_TRUE(r.isScalable());
    // Height comes first here, while render() takes the width first.
    ASSERT_TRUE(r.setLogicalSize(16, 8));
    EXPECT_GT(r.ascent(), 8);
    EXPECT_LT(r.ascent(), 16);
    // Hinting moves pixels between versions: only the shapes' places are checked.
    EXPECT_TRUE(inkRows(r, ' ').empty());
    const std::vector<int> minus = inkRows(r, '-');
    // front() and back() need a row to look at, so an empty result must end the test here. Rows
    // are collected from the top down, which makes front() the highest one.
    ASSERT_FALSE(minus.empty());
    EXPECT_GE(minus.front(), 5);
    EXPECT_LE(minus.back(), 11);
    const std::vector<int> stop = inkRows(r, '.');
    ASSERT_FALSE(stop.empty());
    EXPECT_GE(stop.front(), 8);
    EXPECT_FALSE(inkRows(r, 'W').empty());
    EXPECT_LE(r.advance(r.glyphOf('W', 1252)), 8);
    int first = 0, last = 0;
    ASSERT_TRUE(r.codeRange(1252, &first, &last));
    EXPECT_EQ(first, 0x20);
    EXPECT_EQ(last, 0xFF);
}

}  // namespace
