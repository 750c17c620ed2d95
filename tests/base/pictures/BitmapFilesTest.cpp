/*
 * Checks the writing of blank bitmap files and the test of a picture file's colour depth, both on
 * real files in a temporary directory. Blank files are examined twice, first as raw header fields
 * at fixed offsets and then as pixels decoded by Qt. They also serve as input for CheckBitmapFile,
 * next to missing, truncated and Qt-saved pictures. Its outcomes are told apart by the return
 * value together with the numbered message box caught by ScriptedPrompts, as the return value
 * alone does not separate them.
 */
#include "BitmapFiles.h"
#include "LanguagePack.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray readAllOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which then fails the size comparison in
    // the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bitmap headers are little-endian on any machine, hence the explicit conversion. The caller must
// make sure that four bytes follow the offset.
quint32 u32At(const QByteArray& data, int offset) { return qFromLittleEndian<quint32>(data.constData() + offset); }

}  // namespace

TEST(BitmapFilesBlank, SizesOffsetsAndWhitePixelsByDepth)
{
    testApplication();
    QTemporaryDir dir;
    struct Case {
        int bits;
        quint32 dataOffset;
        int fileSize;
    };
    // The headers take 14 + 40 = 54 bytes, and each palette entry 4 more: 2 entries give 62, 16
    // give 118, 256 give 1078, and 16-bit pixels have none. A row of 10 pixels pads to 4, 8, 12 or
    // 20 bytes, so at 4 bits the file has 118 + 10 * 8 = 198.
    for (const Case c : {Case{1, 62, 102}, Case{4, 118, 198}, Case{8, 1078, 1198}, Case{16, 54, 254}}) {
        const QString path = dir.filePath(QStringLiteral("white%1.bmp").arg(c.bits));
        ASSERT_TRUE(WriteBlankBitmap(path, 10, 10, c.bits)) << c.bits;
        const QByteArray data = readAllOf(path);
        EXPECT_EQ(data.size(), c.fileSize) << c.bits;
        // In the file header, offset 2 holds the file size and offset 10 the start of the pixels;
        // offset 28 holds the bits per pixel.
        EXPECT_EQ(u32At(data, 2), quint32(c.fileSize)) << c.bits;
        EXPECT_EQ(u32At(data, 10), c.dataOffset) << c.bits;
        EXPECT_EQ(qFromLittleEndian<quint16>(data.constData() + 28), c.bits);
        QImageReader reader(path);
        QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << c.bits << reader.errorString().toStdString();
        image = image.convertToFormat(QImage::Format_RGB32);
        bool white = true;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                // Qt widens the 5 bits of a 16-bit pixel by a shift: 31 reads as 0xF8.
                white = white && (c.bits == 16 ? (image.pixel(x, y) & 0xF8F8F8u) == 0xF8F8F8u
                                                : image.pixel(x, y) == 0xFFFFFFFFu);
        EXPECT_TRUE(white) << c.bits << " " << std::hex << image.pixel(0, 0);
    }
    // One-bit rows are padded to four bytes.
    EXPECT_EQ(readAllOf(dir.filePath("white1.bmp")).size() - 62, 10 * 4);
    // A depth outside the four above and an empty width are both refused.
    EXPECT_FALSE(WriteBlankBitmap(dir.filePath("bad.bmp"), 10, 10, 24));
    EXPECT_FALSE(WriteBlankBitmap(dir.filePath("bad.bmp"), 0, 10, 1));
}

TEST(BitmapFilesCheck, ColourDepthByFileKindAndDevice)
{
    testApplication();
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    auto pack = std::make_shared<LanguagePack>();
    pack->setText(51553, QStringLiteral("Error"));
    pack->setText(81804, QStringLiteral("%s cannot be read"));
    pack->setText(81805, QStringLiteral("%s has too many colours"));
    setCurrentLanguagePack(pack);
    // Takes the pack out of the global again even when a failed ASSERT leaves the test early.
    struct PackReset {
        ~PackReset() { setCurrentLanguagePack(nullptr); }
    } reset;
    const QString four = dir.filePath("four.bmp"), eight = dir.filePath("eight.bmp");
    ASSERT_TRUE(WriteBlankBitmap(four, 10, 10, 4));
    ASSERT_TRUE(WriteBlankBitmap(eight, 10, 10, 8));
    EXPECT_EQ(CheckBitmapFile(four, true, 16), 0);
    // The last argument is the number of colours of the device. The result stays 1 for a file of
    // 256 colours, but the box appears only when the device has 16.
    EXPECT_EQ(CheckBitmapFile(eight, true, 256), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty()) << "no message on a device of many colours";
    EXPECT_EQ(CheckBitmapFile(eight, true, 16), 1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.contains(QStringLiteral("81805")));
    prompts.clear();

    // A missing file returns 0, just like a file with few enough colours. Only box 81804 tells the
    // two apart.
    EXPECT_EQ(CheckBitmapFile(dir.filePath("missing.bmp"), true, 16), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.contains(QStringLiteral("81804")));
    prompts.clear();

    QFile shortFile(dir.filePath("short.bmp"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // The file starts with the right two letters but ends inside the 14-byte file header.
    shortFile.write("BM12345678");
    shortFile.close();
    EXPECT_EQ(CheckBitmapFile(shortFile.fileName(), true, 16), 0);
    EXPECT_EQ(prompts.prompts().size(), 1) << "a 10-byte file is unreadable, like a missing one";
    prompts.clear();

    QImage sixteen(4, 4, QImage::Format_Indexed8);
    sixteen.setColorCount(16);
    for (int i = 0; i < 16; ++i)
        sixteen.setColor(i, qRgb(i * 16, 0, 0));
    sixteen.fill(3);
    ASSERT_TRUE(sixteen.save(dir.filePath("sixteen.png")));
    EXPECT_EQ(CheckBitmapFile(dir.filePath("sixteen.png"), true, 16), 0);
    QImage rgb(4, 4, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    ASSERT_TRUE(rgb.save(dir.filePath("rgb.png")));
    EXPECT_EQ(CheckBitmapFile(dir.filePath("rgb.png"), false, 16), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}
