// Text drawn as the panel shows it: whole pixels, whole enlargement factors, the default
// outline for codes without a glyph.
#include "BitmapFaces.h"
#include "FontResources.h"
#include "PanelFontPainter.h"
#include "TestFntFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One character per pixel. Anything but opaque black or white turns into '?', so a blended edge
// fails the comparison instead of passing as ink or paper.
std::vector<std::string> rowsOf(const QImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row += p == qRgb(0, 0, 0) ? '#' : p == qRgb(255, 255, 255) ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Doubles each character and then each row, so "#." becomes two rows of "##..". That is what scale
// 2 has to give: 16 by 10 pixels for an image of 8 by 5.
std::vector<std::string> doubled(const std::vector<std::string>& rows)
{
    std::vector<std::string> out;
    for (const std::string& row : rows) {
        std::string wide;
        for (const char c : row)
            wide += std::string(2, c);
        out.push_back(wide);
        out.push_back(wide);
    }
    return out;
}

class PanelFontPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestFntSpec spec = tinyFntSpec();
        spec.face = "Painter Tiny";
        path = dir.filePath(QStringLiteral("tiny.fnt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(makeTestFnt(spec));
        // Closing flushes the bytes, which have to be in the file before the table is given its
        // path.
        f.close();
        ASSERT_EQ(g_AddFontResource(path), 1);
    }
    // Runs while dir still holds the file, as the directory goes only with the fixture.
    void TearDown() override { g_RemoveFontResource(path); }

    QTemporaryDir dir;
    QString path;
};

TEST_F(PanelFontPainterTest, TextOfARegisteredFaceGivesExactPixelsAtScaleOneAndTwo)
{
    // 'A' fills columns 0 to 3 and 'B' columns 4 to 7 with no gap added, hence the text width of
    // 8.
    const std::vector<std::string> ab = {
        ".##.###.",
        "#..##..#",
        "#######.",
        "#..##..#",
        "#..####.",
    };
    PanelFontPainter painter = PanelFontPainter::forFace(QStringLiteral("Painter Tiny"));
    ASSERT_FALSE(painter.isNull());
    EXPECT_EQ(painter.textWidth("AB"), 8);
    EXPECT_EQ(rowsOf(painter.render("AB", Qt::black, Qt::white)), ab);

    painter.setScale(2);
    EXPECT_EQ(painter.height(), 10);
    EXPECT_EQ(painter.textWidth("AB"), 16);
    EXPECT_EQ(rowsOf(painter.renderText(QStringLiteral("AB"), 1252, Qt::black, Qt::white)), doubled(ab));
}

TEST_F(PanelFontPainterTest, CodesWithoutGlyphDrawTheDefaultOutline)
{
    const PanelFontPainter painter = PanelFontPainter::forFace(QStringLiteral("Painter Tiny"));
    // The border of the 4 by 5 cell. 'Z' lies past the last glyph, 'B'; 0xFF is negative where
    // char is signed and still has to count as a code without a glyph.
    const std::vector<std::string> outline = {"####", "#..#", "#..#", "#..#", "####"};
    EXPECT_EQ(rowsOf(painter.render("Z", Qt::black, Qt::white)), outline);
    EXPECT_EQ(rowsOf(painter.render(QByteArray(1, char(0xFF)), Qt::black, Qt::white)), outline);
    EXPECT_TRUE(PanelFontPainter::forFace(QStringLiteral("No Such Face")).isNull());
    EXPECT_TRUE(PanelFontPainter().render("AB").isNull());
}

}  // namespace
