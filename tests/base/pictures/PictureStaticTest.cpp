/*
 * Checks CPictureStatic as a picture model, without showing a window: loading, display size and
 * mode, choice of scaling, quality and JPEG output. The tests save small generated images with
 * savePicture, load them back and look at the result through displaySize and GetPixel. For
 * scaling, redRows turns the whole displayed picture into text that is compared with stored golden
 * rows.
 */
#include "CPictureStatic.h"
#include "QStringPrint.h"
#include "TestApplication.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The format is given apart from the name, so a test can pick any spelling of the suffix, such as
// "lower.bmp" or "photo.JPG", and still get a valid file.
QString savePicture(const QTemporaryDir& dir, const QString& name, const QImage& image, const char* format)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// Squares of a single pixel, black at the top left. Every neighbour differs, so any blending while
// scaling shows up as grey.
QImage checkerboard4()
{
    QImage image(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    return image;
}

// The red channel of every pixel, row by row: the checkerboard is grey.
QString redRows(CPictureStatic& picture)
{
    QString text;
    // The loops follow the display size, not the size of the loaded image, since GetPixel takes
    // coordinates of the scaled picture.
    for (int y = 0; y < picture.displaySize().height(); ++y) {
        for (int x = 0; x < picture.displaySize().width(); ++x)
            text += QString::number(qRed(picture.GetPixel(x, y)), 16).rightJustified(2, QLatin1Char('0'));
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace

TEST(PictureStaticModel, FitSizeKeepsAspectAndReportsNoChangeTheSecondTime)
{
    testApplication();
    QTemporaryDir dir;
    CPictureStatic picture;
    ASSERT_TRUE(picture.LoadImage(savePicture(dir, "wide.png", QImage(400, 100, QImage::Format_RGB32), "PNG")));
    EXPECT_EQ(picture.mode(), CPictureStatic::ModeImageSize);
    EXPECT_EQ(picture.displaySize(), QSize(400, 100));
    // 400 x 100 has to shrink by half to fit a width of 200, which makes the height 50 although
    // 200 would be allowed.
    EXPECT_TRUE(picture.FitSize(200, 200, true));
    EXPECT_EQ(picture.displaySize(), QSize(200, 50));
    EXPECT_EQ(picture.mode(), CPictureStatic::ModeSized);
    // Mode 0 serves as a marker: had the second FitSize set the size again, the mode would read
    // ModeSized. The call still returns true, because false is for a box with an empty side.
    picture.SetMode(0);
    EXPECT_TRUE(picture.FitSize(200, 200, true));
    EXPECT_EQ(picture.mode(), 0) << "an unchanged size sets nothing";
    EXPECT_FALSE(picture.FitSize(0, 10, true));

    // Mode 7 is stored as ModeImageSize but leaves the fitted 200 x 50 in place, whereas mode 2
    // goes back to the image's own 400 x 100.
    picture.SetMode(7);
    EXPECT_EQ(picture.mode(), CPictureStatic::ModeImageSize);
    EXPECT_EQ(picture.displaySize(), QSize(200, 50)) << "mode 7 keeps the size";
    picture.SetMode(2);
    EXPECT_EQ(picture.displaySize(), QSize(400, 100));
}

TEST(PictureStaticModel, LoadingAndQualityEdges)
{
    testApplication();
    QTemporaryDir dir;
    CPictureStatic picture;
    EXPECT_FALSE(picture.LoadImage(dir.filePath("missing.png")));
    // With no picture loaded, a pixel reads as opaque black.
    EXPECT_EQ(picture.GetPixel(0, 0), 0xFF000000u);
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_FALSE(picture.LoadImage(junk.fileName()));

    // Lower-case ".bmp" scales nearest; the JPEG does not.
    ASSERT_TRUE(picture.LoadImage(savePicture(dir, "lower.bmp", checkerboard4(), "BMP")));
    EXPECT_TRUE(picture.nearestNeighbour());
    ASSERT_TRUE(picture.LoadImage(savePicture(dir, "photo.JPG", checkerboard4(), "JPG")));
    EXPECT_FALSE(picture.nearestNeighbour());

    // A transparent pixel reads as 0xFF000008, which differs from the plain black returned
    // outside. (2, 1) is the last pixel of the 3 x 2 picture and (3, 1) the first one beyond its
    // right edge.
    QImage clear(3, 2, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(picture.LoadImage(savePicture(dir, "clear.png", clear, "PNG")));
    EXPECT_EQ(picture.GetPixel(2, 1), 0xFF000008u);
    EXPECT_EQ(picture.GetPixel(3, 1), 0xFF000000u) << "outside the picture";

    // Quality is held to 0 to 100: 120 becomes 100, -5 becomes 0, and 85 passes unchanged.
    for (auto [given, kept] : {std::pair{120, 100}, {-5, 0}, {85, 85}}) {
        picture.SetQuality(given);
        EXPECT_EQ(picture.GetQuality(), kept) << given;
    }
}

TEST(PictureStaticModel, JpegOutputDecodesAtTheDisplaySize)
{
    testApplication();
    QTemporaryDir dir;
    CPictureStatic picture;
    ASSERT_TRUE(picture.LoadImage(savePicture(dir, "board.png", checkerboard4(), "PNG")));
    // Without keeping the aspect, the square picture takes exactly the 16 x 8 asked for.
    picture.FitSize(16, 8, false);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.SaveJpeg(buffer));
    // Closing and reopening the buffer puts the read position back at the start of the data.
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpg");
    const QImage decoded = reader.read();
    ASSERT_FALSE(decoded.isNull());
    // JPEG is lossy, so only the size is compared and no pixel values.
    EXPECT_EQ(decoded.size(), QSize(16, 8));
    QByteArray format;
    EXPECT_TRUE(GetEncoderClsid(QStringLiteral("image/jpeg"), &format));
    EXPECT_FALSE(GetEncoderClsid(QStringLiteral("image/none"), &format));
}


TEST(PictureStaticModel, CheckerboardScaledToEightMatchesGoldenPixels)
{
    testApplication();
    QTemporaryDir dir;
    CPictureStatic picture;
    ASSERT_TRUE(picture.LoadImage(savePicture(dir, "board.BMP", checkerboard4(), "BMP")));
    picture.FitSize(8, 8, false);
    // Nearest scaling turns each source pixel into a block of 2 x 2, so only 00 and ff occur.
    EXPECT_EQ(redRows(picture), QStringLiteral("0000ffff0000ffff\n"
                                               "0000ffff0000ffff\n"
                                               "ffff0000ffff0000\n"
                                               "ffff0000ffff0000\n"
                                               "0000ffff0000ffff\n"
                                               "0000ffff0000ffff\n"
                                               "ffff0000ffff0000\n"
                                               "ffff0000ffff0000\n"));
    ASSERT_TRUE(picture.LoadImage(savePicture(dir, "board.png", checkerboard4(), "PNG")));
    picture.FitSize(8, 8, false);
    // Smooth scaling samples between pixel centres. Column 1 of the first row lies at (1 + 0.5) /
    // 2 - 0.5 = 0.25 between black and white, giving a quarter of 255, or 40 in hex; column 2 lies
    // at 0.75 and gives bf. The corners have nothing beyond them to blend with and keep 00 or ff.
    EXPECT_EQ(redRows(picture), QStringLiteral("0040bfbf4040bfff\n"
                                               "40609f9f60609fbf\n"
                                               "bf9f60609f9f6040\n"
                                               "bf9f60609f9f6040\n"
                                               "40609f9f60609fbf\n"
                                               "40609f9f60609fbf\n"
                                               "bf9f60609f9f6040\n"
                                               "ffbf4040bfbf4000\n"));
}
