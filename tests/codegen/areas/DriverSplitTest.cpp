/*
 * Writes a driver image to a path the document gives, has the generator split it, and checks the
 * answer, the recorded messages and the area files left behind. The document is handed over at
 * each call, so a test can replace it halfway. The generator and the message recorder stay the
 * same for the whole test.
 */
#include "GeneratorFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class DriverSplit : public ::testing::Test {
protected:
    QString image(const std::vector<uint8_t>& bytes)
    {
        const QString path = doc->path("driver.bin");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        // Leaving the function closes and so flushes the file, and the generator then reads it
        // complete.
        return path;
    }
    static std::vector<uint8_t> pattern(size_t size)
    {
        std::vector<uint8_t> bytes(size);
        // The i / 256 term keeps the bytes from repeating every 256: bytes[0] is 0, while
        // bytes[256] is 1793, stored as 1. A copy taken 256 bytes off would show.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(i * 7 + i / 256);
        return bytes;
    }
    int split(const QString& path) { return generator.SplitImageIntoAreaFiles(doc.get(), path); }

    std::unique_ptr<FixtureDocument> doc = std::make_unique<FixtureDocument>();
    RecordingMessages messages;
    FixedClock clock;
    CCodeGenerator generator{messages, clock};
};

TEST_F(DriverSplit, AreaNumberTellsHowManyParagraphsToSkip)
{
    // DRV is numbered 0x0102: 2 paragraphs before its 256 bytes.
    const auto bytes = pattern(288);
    // 2 * 16 bytes skipped and 256 taken use up the 288 exactly, so the answer is 0.
    EXPECT_EQ(split(image(bytes)), 0);
    const QByteArray drv = doc->read("DRV.IMG");
    ASSERT_EQ(drv.size(), 32 + 256);
    EXPECT_EQ(area::read(reinterpret_cast<const uint8_t*>(drv.constData())).state, 1);
    EXPECT_EQ(bytesOf(drv.mid(32)), std::vector<uint8_t>(bytes.begin() + 32, bytes.end()));

    // Its compressed copy sits in the kind-3 bank area, flagged with the driver's bank.
    const QByteArray copy = doc->read("DCPY.IMG");
    const sMemoryArea record = area::read(reinterpret_cast<const uint8_t*>(copy.constData()));
    EXPECT_EQ(record.flags, 0x21);
    const int32_t used = record.used;
    EXPECT_EQ(used, copy.size() - 32);
    const auto data = decodeCopy(copy);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, bytesOf(drv.mid(32)));
    EXPECT_EQ(doc->read("DCPY.VDD"), copy);
    EXPECT_EQ(doc->read("DCPY.IMP"), copy.mid(32));
}

TEST_F(DriverSplit, AnImageLongerThanTheDriverAreas)
{
    EXPECT_EQ(split(image(pattern(400))), 1);
    EXPECT_EQ(messages.withId(5657).size(), 1u);

    // Address mode 3 leaves the rest without a message.
    doc = std::make_unique<FixtureDocument>(QStringLiteral("dev___cgmode3.so"));
    // The recorder outlives the document; the message counted above would otherwise be counted
    // again.
    messages.messages.clear();
    EXPECT_EQ(split(image(pattern(400))), 1);
    EXPECT_EQ(messages.withId(5657).size(), 0u);
}

TEST_F(DriverSplit, NothingToDoWithoutAddressModeOrImage)
{
    EXPECT_EQ(split(doc->path("missing.bin")), 1);
    doc = std::make_unique<FixtureDocument>(QString());
    EXPECT_EQ(split(image(pattern(288))), 1);
    EXPECT_FALSE(doc->exists("DRV.IMG"));
}

TEST_F(DriverSplit, ACopyWithoutRoomAnswersOne)
{
    // Random bytes do not shrink, so the copy of 4000 bytes outgrows the 2048-byte area.
    std::mt19937 rng(2);
    doc->applications = {makeArea(0x1000, 4000, 0x3, 0x21, "DRV"), makeArea(0x2000, 2048, 0x2, 0, "APPL"),
                         sMemoryArea{}};
    std::vector<uint8_t> bytes(4000);
    for (auto& b : bytes)
        b = uint8_t(rng());
    EXPECT_EQ(split(image(bytes)), 1);
    ASSERT_EQ(messages.withId(41886).size(), 1u);
    EXPECT_LE(doc->read("DCPY.IMG").size(), 32 + 1024);
}

}  // namespace
