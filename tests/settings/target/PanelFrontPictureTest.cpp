// The panel front drawn for the model list from the model's description: models that
// differ look different, the display keeps its proportions and the keys their places.
#include "PanelFrontPicture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const QColor Background(240, 240, 240);
const QColor KeyColour(226, 226, 214);
const QColor TextLcd(168, 190, 88), TextInk(52, 64, 28);
const QSize Cell(80, 48);

// A model as our libraries describe one: keys of 48 x 32 in rows of 8 under the display.
sTargetEntry model(int family, int width, int height, int colors, int keys = 0, int softkeys = 0)
{
    sTargetEntry e;
    e.family = family;
    e.right = width;
    e.bottom = height;
    e.colors = colors;
    e.softkeys = softkeys;
    for (int i = 0; i < keys; ++i)
        e.keys.append(QRect(8 + (i % 8) * 56, height + 8 + (i / 8) * 40, 48, 32));
    return e;
}

QRect boundsOf(const QImage& image, std::initializer_list<QColor> colours)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (const QColor& c : colours)
                if (image.pixelColor(x, y) == c)
                    bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(PanelFront, ModelsThatDifferInWhatTheLibrarySaysDrawDifferently)
{
    const struct {
        const char* what;
        sTargetEntry first, second;
    } cases[] = {
        {"text panel and graphic panel of one size", model(1, 240, 64, 1, 8), model(2, 240, 64, 1, 8)},
        {"16 and 256 colours", model(2, 320, 240, 16), model(2, 320, 240, 256)},
        {"display sizes", model(2, 320, 240, 16, 8), model(2, 640, 480, 16, 8)},
        {"monochrome and colour", model(2, 240, 128, 1, 16), model(2, 240, 128, 16, 16)},
        {"VISU panel and panel PC", model(3, 1024, 768, 65536), model(4, 1024, 768, 16777216)},
        {"text lines of one width", model(1, 240, 32, 1, 24), model(1, 240, 64, 1, 24)},
        {"key count", model(1, 240, 64, 1, 24), model(1, 240, 64, 1, 32)},
        {"softkey count", model(3, 640, 480, 65536, 0, 8), model(3, 640, 480, 65536, 0, 10)},
    };
    for (const auto& c : cases) {
        const QImage first = DrawPanelFront(c.first, Cell, Background);
        const QImage second = DrawPanelFront(c.second, Cell, Background);
        EXPECT_EQ(first.size(), Cell) << c.what;
        EXPECT_NE(first, second) << c.what;
    }
}

TEST(PanelFront, TheDisplayKeepsItsProportionsAndTheKeysSitUnderIt)
{
    // A text display of 120 x 32 pixels alone fills the width.
    const QRect lone = boundsOf(DrawPanelFront(model(1, 120, 32, 1), Cell, Background), {TextLcd, TextInk});
    ASSERT_TRUE(lone.isValid());
    EXPECT_NEAR(double(lone.width()) / lone.height(), 120.0 / 32, 0.3);
    EXPECT_GE(lone.width(), Cell.width() - 10);

    // With 16 keys in two rows under it the front is wider than the display.
    const QImage front = DrawPanelFront(model(1, 120, 32, 1, 16), Cell, Background);
    const QRect screen = boundsOf(front, {TextLcd, TextInk});
    const QRect keys = boundsOf(front, {KeyColour});
    ASSERT_TRUE(screen.isValid());
    ASSERT_TRUE(keys.isValid());
    EXPECT_GT(keys.top(), screen.bottom());
    EXPECT_GT(keys.width(), 2 * screen.width());
    EXPECT_NEAR(keys.left(), screen.left(), 2);

    EXPECT_FALSE(boundsOf(DrawPanelFront(model(3, 640, 480, 65536), Cell, Background), {KeyColour}).isValid());
}

TEST(PanelFront, WhatTheLibraryLeavesOutStillGivesAFront)
{
    sTargetEntry odd = model(2, 0, 0, 0);
    odd.keys = {QRect(), QRect(10, 10, -5, 4)};
    const QImage front = DrawPanelFront(odd, Cell, Background);
    EXPECT_NE(front.pixelColor(Cell.width() / 2, Cell.height() / 2), Background);
    EXPECT_EQ(front.pixelColor(0, 0), Background);
    EXPECT_FALSE(boundsOf(front, {KeyColour}).isValid());

    // A cell too small for a housing stays empty.
    const QImage tiny = DrawPanelFront(model(2, 320, 240, 16, 8), QSize(6, 6), Background);
    EXPECT_FALSE(boundsOf(tiny, {QColor(20, 20, 20)}).isValid());
    EXPECT_EQ(tiny.pixelColor(3, 3), Background);
}

}  // namespace
