// The archive's integers, counts and string prefixes, and a reader that never reads past
// its data.
#include "ClipArchive.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

TEST(ClipArchive, StringPrefixesByLength)
{
    struct Case {
        int length;
        const char* prefix;
    };
    const Case cases[] = {
        {0, "00"}, {1, "01"}, {254, "fe"}, {255, "ffff00"}, {0xFFFD, "fffdff"}, {0xFFFE, "fffffffeff0000"},
        {0x10000, "ffffff00000100"},
    };
    for (const Case& c : cases) {
        ClipArchiveWriter w;
        const QString text(c.length, u'x');
        w.writeString(text);
        const QByteArray prefix = hex(c.prefix);
        ASSERT_EQ(w.bytes().size(), prefix.size() + c.length) << c.length;
        EXPECT_EQ(w.bytes().left(prefix.size()).toHex(), prefix.toHex()) << c.length;

        ClipArchiveReader r(w.bytes());
        EXPECT_EQ(r.readString(), text) << c.length;
        EXPECT_TRUE(r.atEnd());
        EXPECT_FALSE(r.failed());
    }
}

TEST(ClipArchive, PrefixCountsUtf8Bytes)
{
    ClipArchiveWriter w;
    w.writeString(QStringLiteral("Ä€"));
    w.writeString(QStringLiteral("ab"));
    EXPECT_EQ(w.bytes().toHex(), QByteArray("05c384e282ac026162"));
    ClipArchiveReader r(w.bytes());
    EXPECT_EQ(r.readString(), QStringLiteral("Ä€"));
    EXPECT_EQ(r.readString(), QStringLiteral("ab"));
}

// A text found to hold more than ASCII is written again as UTF-8, after what came before
// it: fewer than 255 characters can still take the long prefix.
TEST(ClipArchive, TextBeyondAsciiTakesThePrefixOfItsBytes)
{
    ClipArchiveWriter w;
    w.writeString(QStringLiteral("ab"));
    const QString euros = QString(100, u'x') + QString(60, QChar(0x20AC));
    w.writeString(euros);
    w.writeString(QStringLiteral("c"));
    ASSERT_EQ(w.bytes().size(), 3 + 3 + 280 + 2);
    EXPECT_EQ(w.bytes().left(6).toHex(), QByteArray("026162ff1801"));
    ClipArchiveReader r(w.bytes());
    EXPECT_EQ(r.readString(), QStringLiteral("ab"));
    EXPECT_EQ(r.readString(), euros);
    EXPECT_EQ(r.readString(), QStringLiteral("c"));
    EXPECT_TRUE(r.atEnd());
}

// A count known only after what it counts is put over its place; bytes of the writer itself
// are taken before it grows.
TEST(ClipArchive, CountsOverwrittenAndBytesOfTheWriterItself)
{
    ClipArchiveWriter w;
    w.writeU32(0);
    w.writeU8(0xAB);
    w.overwriteU32(0, 0x0A0B0C0D);
    EXPECT_EQ(w.bytes().toHex(), QByteArray("0d0c0b0aab"));
    for (int i = 0; i < 12; ++i)
        w.writeBytes(w.bytes());
    EXPECT_EQ(w.bytes().size(), 5 << 12);
    EXPECT_EQ(w.bytes().count(QByteArray::fromHex("0d0c0b0aab")), 1 << 12);
}

// Room taken once for a large payload keeps what was written, and the writes that fill it
// stay in that one block instead of moving the array to a new one as it grows.
TEST(ClipArchive, RoomTakenOnceHoldsTheWholePayload)
{
    ClipArchiveWriter w;
    w.writeU32(0x01020304);
    w.reserve(qsizetype(6) << 20);
    EXPECT_EQ(w.bytes().toHex(), QByteArray("04030201"));
    const char* block = w.bytes().constData();
    const QString text(200, u'x');
    for (int i = 0; i < 25000; ++i)
        w.writeString(text);
    EXPECT_EQ(w.bytes().constData(), block);
    ASSERT_EQ(w.bytes().size(), 4 + 25000 * 201);
    ClipArchiveReader r(w.bytes());
    EXPECT_EQ(r.readU32(), 0x01020304u);
    for (int i = 0; i < 25000 && !r.failed(); ++i)
        ASSERT_EQ(r.readString(), text) << i;
    EXPECT_TRUE(r.atEnd());
    // Less room than there is already changes nothing.
    w.reserve(10);
    EXPECT_EQ(w.bytes().constData(), block);
}

TEST(ClipArchive, IntegersLittleEndianAndCountEscape)
{
    ClipArchiveWriter w;
    w.writeI16(-2);
    w.writeI32(0x01020304);
    w.writeCount(3);
    w.writeCount(0xFFFF);
    EXPECT_EQ(w.bytes().toHex(), QByteArray("feff04030201" "0300" "ffffffff0000"));
    ClipArchiveReader r(w.bytes());
    EXPECT_EQ(r.readI16(), -2);
    EXPECT_EQ(r.readI32(), 0x01020304);
    EXPECT_EQ(r.readCount(0), 3u);
    EXPECT_EQ(r.readCount(0), 0xFFFFu);
    EXPECT_TRUE(r.atEnd());
}

TEST(ClipArchive, ReaderFailsInsteadOfReadingPastTheData)
{
    // A string claiming more bytes than follow, a huge 32-bit length, a count beyond the
    // data, the wide-string marker and a short integer.
    const char* cases[] = {"05616263", "ffffffffffffff7f61", "ffffffffff7f", "fffeff4142", "0102"};
    for (const char* c : cases) {
        ClipArchiveReader r(hex(c));
        if (QByteArray(c).startsWith("ffffffffff7f")) {
            EXPECT_EQ(r.readCount(5), 0u) << c;
        } else if (QByteArray(c) == "0102") {
            EXPECT_EQ(r.readU32(), 0u);
        } else {
            EXPECT_TRUE(r.readString().isEmpty()) << c;
        }
        EXPECT_TRUE(r.failed()) << c;
        EXPECT_FALSE(r.problem().isEmpty()) << c;
        // Once failed, everything reads as nothing.
        EXPECT_EQ(r.readU8(), 0);
        EXPECT_EQ(r.remaining(), 0);
    }
}

}  // namespace
