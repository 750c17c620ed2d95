/*
 * Checks conversion between byte strings and QString in both directions, page by page. Single-byte
 * pages are tried over all 256 codes and against known characters, double-byte pages with known
 * words and with broken input, and UTF-8 by a round trip. encode reports through its optional flag
 * whether the whole text fitted the page, while decode marks what it cannot read in the text
 * itself.
 */
#include "CodePage.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(CodePage, EverySingleBytePageRoundTripsAll256Codes)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    // Guards against an empty or shortened page list, with which the loop below would pass while
    // testing little or nothing.
    ASSERT_GE(codepage::singleBytePages().size(), 10u);
    for (int page : codepage::singleBytePages()) {
        const QString text = codepage::decode(all, page);
        ASSERT_EQ(text.size(), 256) << page;
        // Were two bytes decoded to one character, encode could give back only one of them. This
        // check names that cause before the byte comparison fails.
        EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256) << "two bytes share a character in " << page;
        // Starts as false so that the check below also fails when encode never writes the flag.
        bool lossless = false;
        EXPECT_EQ(codepage::encode(text, page, &lossless), all) << page;
        EXPECT_TRUE(lossless) << page;
    }
}

TEST(CodePage, SingleBytePagesMapKnownCharacters)
{
    struct Case {
        int page;
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {1252, 0x80, 0x20AC}, {1252, 0xE4, 0x00E4}, {1252, 0x81, 0x0081},  // undefined: same-valued C1
        {1250, 0x8A, 0x0160}, {1250, 0xB9, 0x0105}, {1250, 0x98, 0x0098},
        {1251, 0xC0, 0x0410}, {1251, 0xFF, 0x044F}, {1253, 0xC1, 0x0391},
        {1253, 0xFF, 0xF7FF},  // undefined above 0x9F: private use
        {1254, 0xD0, 0x011E}, {1255, 0xE0, 0x05D0}, {1256, 0xC7, 0x0627},
        {1257, 0xC0, 0x0104}, {1258, 0xCC, 0x0300}, {874, 0xA1, 0x0E01},
        {437, 0x81, 0x00FC}, {437, 0xB0, 0x2591}, {437, 0xE1, 0x00DF},
        {850, 0x9B, 0x00F8}, {850, 0xD5, 0x0131},
    };
    for (const Case& c : cases) {
        const QString text = codepage::decode(QByteArray(1, char(c.byte)), c.page);
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), c.unicode) << c.page << " " << int(c.byte);
        // The way back must give the same byte: on page 1252, 0x80 becomes U+20AC and U+20AC
        // becomes 0x80 again.
        EXPECT_EQ(codepage::encode(QString(QChar(c.unicode)), c.page), QByteArray(1, char(c.byte))) << c.page;
    }
}

TEST(CodePage, CharactersAPageCannotHoldBecomeQuestionMarks)
{
    // Starts as true, so encode has to clear it.
    bool lossless = true;
    // One '?' per character, also for a surrogate pair.
    EXPECT_EQ(codepage::encode(QString::fromUtf8("a\xE2\x82\xAC\xF0\x9F\x98\x80z"), 437, &lossless), "a??z");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(codepage::encode(QString::fromUtf8("\xD0\x96"), 1252, &lossless), "?");
    EXPECT_FALSE(lossless);
    // Vietnamese letters 1258 has no single byte for are written decomposed.
    const QString vietnamese = QString::fromUtf8("\xE1\xBA\xBF");  // U+1EBF e with circumflex and acute
    const QByteArray bytes = codepage::encode(vietnamese, 1258, &lossless);
    // The call before left the flag false, so encode must set it on success too, not only clear it
    // on loss.
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes, QByteArray("\xEA\xEC"));
    // 0xEA is e with circumflex and 0xEC the combining acute, so decoding gives two characters.
    // Form C joins them into U+1EBF before the comparison.
    EXPECT_EQ(codepage::decode(bytes, 1258).normalized(QString::NormalizationForm_C), vietnamese);
}

TEST(CodePage, DoubleBytePagesRoundTripThroughIconv)
{
    // The 932 row mixes widths: three kanji take two bytes each, the space and the A one each, and
    // the halfwidth katakana U+FF71 the single byte 0xB1, nine bytes in all.
    struct Case {
        int page;
        const char* utf8;
        QByteArray bytes;
    } cases[] = {
        {932, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E A\xEF\xBD\xB1", QByteArray("\x93\xFA\x96\x7B\x8C\xEA" " A\xB1")},
        {936, "\xE4\xB8\xAD\xE6\x96\x87", QByteArray("\xD6\xD0\xCE\xC4")},
        {949, "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", QByteArray("\xC7\xD1\xB1\xB9\xBE\xEE")},
        {950, "\xE4\xB8\xAD\xE6\x96\x87", QByteArray("\xA4\xA4\xA4\xE5")},
        {1361, "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", QByteArray("\xD0\x65\x8A\x82\xB4\xE1")},  // Johab
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(codepage::isSupported(c.page)) << c.page;
        EXPECT_TRUE(codepage::isDoubleByte(c.page));
        bool lossless = false;
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(codepage::encode(text, c.page, &lossless), c.bytes) << c.page;
        EXPECT_TRUE(lossless);
        EXPECT_EQ(codepage::decode(c.bytes, c.page), text) << c.page;
    }
}

TEST(CodePage, DoubleBytePagesSurviveBadInput)
{
    bool lossless = true;
    // Hangul has no place in 932: one '?' and the rest still converted.
    EXPECT_EQ(codepage::encode(QString::fromUtf8("a\xED\x95\x9C" "b"), 932, &lossless), "a?b");
    EXPECT_FALSE(lossless);
    // An invalid trail byte and a lead byte cut off at the end become U+FFFD.
    const QString text = codepage::decode(QByteArray("A\x81\x20" "B\x82"), 932);
    // The space is no valid trail byte for 0x81, so it stays a character of its own and only the
    // lead byte is replaced: five bytes give five characters.
    EXPECT_EQ(text, QString::fromUtf8("A\xEF\xBF\xBD B\xEF\xBF\xBD"));
}

TEST(CodePage, Utf8AndUnknownPages)
{
    const QString text = QString::fromUtf8("\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(codepage::decode(codepage::encode(text, codepage::Utf8), codepage::Utf8), text);
    EXPECT_TRUE(codepage::isSupported(codepage::Utf8));
    EXPECT_FALSE(codepage::isSupported(12345));
    EXPECT_FALSE(codepage::isSingleByte(932));
    EXPECT_TRUE(codepage::isSingleByte(1250));
}

}  // namespace
