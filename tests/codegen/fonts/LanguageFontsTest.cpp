/*
 * Runs the generator on a small project with fonts made for the test and reads the written tables
 * back: the font table, the font images and the texts in the language's code page. SetUp registers
 * the two BDF faces in the global font list before a run, and TearDown takes them out so that
 * later tests do not meet them. A font slot leads to an address and bank, and these lead to the
 * image bytes. Other tests build a CDBCSFont directly over the same list and look at its codes,
 * cell size and drawn glyphs.
 */
#include "FontResources.h"
#include "GlobalStrings.h"
#include "LanguageFonts.h"
#include "TableFixture.h"
#include "TableRows.h"
#include "TestBdfFont.h"
#include "TestFntFile.h"

namespace {

// The gaps between these codes matter: a kind 0 image runs from 0x20 to 0x41 without a break, so
// each code missing here must come out as a blank glyph.
const std::vector<TestBdfGlyph> LatinGlyphs = {{' ', 8}, {'-', 8}, {'.', 8}, {'0', 8}, {'1', 8}, {'A', 8}};
// " +-.0123456789" and two Japanese characters of double width.
std::vector<TestBdfGlyph> japaneseGlyphs()
{
    std::vector<TestBdfGlyph> glyphs;
    // QByteArray leaves out the closing zero that a loop over the bare literal would add as a
    // glyph.
    for (char c : QByteArray(" +-.0123456789"))
        glyphs.push_back({uint32_t(uint8_t(c)), 8});
    glyphs.push_back({0x65E5, 16});  // 日, cp932 93 FA
    glyphs.push_back({0x672C, 16});  // 本, cp932 96 7B
    return glyphs;
}

// An entry written as {} has an empty name and so stands for a slot without a font.
struct FontEntry {
    QString name;
    qint16 width = 8;
    qint16 height = 16;
};

class LanguageFonts : public TableEmitterTest {
protected:
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        // The name that stands for "no font" is global. The old value is kept for TearDown, and a
        // known one is set that a test can enter as a font name.
        m_none = g_strNoneElement;
        g_strNoneElement = QStringLiteral("(none)");
        latin = doc->path(QStringLiteral("TestBdf.bdf"));
        japanese = doc->path(QStringLiteral("TestBdfJ.bdf"));
        ASSERT_TRUE(writeTestBdf(latin, QStringLiteral("TestBdf"), LatinGlyphs));
        ASSERT_TRUE(writeTestBdf(japanese, QStringLiteral("TestBdfJ"), japaneseGlyphs()));
        ASSERT_EQ(g_AddFontResource(latin), 1);
        ASSERT_EQ(g_AddFontResource(japanese), 1);
        doc->add('P', tablerows::page(900, QStringLiteral("Error")));
        doc->info.errorPageId = 900;
        doc->bank = true;  // the images go to the bank area of fonts and texts
    }
    void TearDown() override
    {
        g_RemoveFontResource(latin);
        g_RemoveFontResource(japanese);
        g_strNoneElement = m_none;
        TableEmitterTest::TearDown();
    }
    // Writes one language row. Number 1 replaces row 1; other numbers are written with row number
    // 0 and leave row 1 alone, so languages 1 and 2 can stand side by side.
    void language(int32_t number, const std::array<FontEntry, 4>& fonts, const QString& name = {})
    {
        svLNGUDEFTAB row;
        // Starting from row 1 gives the fields not set below the values of an existing row.
        doc->set('L')->Read(1, &row);
        row.CommonID = number;
        row.Name = name.isEmpty() ? QStringLiteral("Language %1").arg(number) : name;
        row.Font1 = fonts[0].name, row.Width1 = fonts[0].width, row.Height1 = fonts[0].height;
        row.Font2 = fonts[1].name, row.Width2 = fonts[1].width, row.Height2 = fonts[1].height;
        row.Font3 = fonts[2].name, row.Width3 = fonts[2].width, row.Height3 = fonts[2].height;
        row.Font4 = fonts[3].name, row.Width4 = fonts[3].width, row.Height4 = fonts[3].height;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(doc->set('L')->Write(number == 1 ? 1 : 0, &row), 0);
    }
    // Fills Text_00 alone, the text of the first language. A test with a second language sets
    // Text_01 itself.
    void addText(int code, int32_t id, const QString& text)
    {
        svHEADLINE_TEXT row;
        row.ParentID = id;
        row.UseCount = 1;
        row.Text_00 = text;
        doc->add(code, row);
    }
    // Address and bank of font slot k (language slot * 4 + font) in "fonttab".
    std::pair<uint32_t, uint16_t> entry(int k)
    {
        const TableReader t = tables();
        // Table 35 has 6 bytes a slot, the address in 4 and the bank in 2. Slot 4, the first font
        // of the second language, starts at byte 24, so 30 bytes are read.
        const QByteArray bytes = t.at(t.address(35), t.bank(35), 6 * (k + 1)).value_or(QByteArray());
        // The marker differs from the {0, 0xFFFF} of an empty slot, so a table that is too short
        // fails the comparison and is not taken for a slot without a font.
        if (bytes.size() < 6 * (k + 1))
            return {0xDEAD, 0xDEAD};
        return {dword(bytes, 6 * k), word(bytes, 6 * k + 4)};
    }
    // Gives an empty array when the bytes cannot be read, so callers compare the size before they
    // index. The cast turns bank 0xFFFF into -1, the number used for data outside the banks.
    QByteArray image(int k, int size)
    {
        const auto [address, bank] = entry(k);
        return tables().at(address, int16_t(bank), size).value_or(QByteArray());
    }

    QString latin, japanese;
    QString m_none;
};

// The expected bytes of a glyph as the image stores it: 16 for width 8, 32 for width 16.
// QByteArray copies them, since rows ends with the function.
QByteArray glyphBytes(uint32_t unicode, int width)
{
    const std::vector<uint8_t> rows = testBdfRows(unicode, width);
    return QByteArray(reinterpret_cast<const char*>(rows.data()), qsizetype(rows.size()));
}

TEST_F(LanguageFonts, EqualFontsShareOneImageAndEmptyOrUnknownFontsReadZero)
{
    const QString font = QStringLiteral("TestBdf");
    language(1, {{{font}, {font}, {font}, {font}}});
    // The four slots are a usable face, the name for no font, an empty name and a face that is not
    // registered.
    language(2, {{{font}, {QStringLiteral("(none)")}, {QString()}, {QStringLiteral("NoSuchFace")}}});
    doc->languages = {1, 2, 0, 0};
    run();

    const auto first = entry(0);
    EXPECT_NE(first.second, 0xFFFF);  // stored in the bank of fonts
    // Slots 1 to 3 belong to language 1 and slot 4 to language 2, so the image is shared across
    // languages too.
    for (int k : {1, 2, 3, 4})
        EXPECT_EQ(entry(k), first) << k;
    for (int k : {5, 6, 7})
        EXPECT_EQ(entry(k), std::make_pair(0u, uint16_t(0xFFFF))) << k;
    // Only the unknown face is reported; the empty slot and the one named "(none)" stay silent.
    const auto unusable = messages.withId(51730);
    ASSERT_EQ(unusable.size(), 1u);
    EXPECT_EQ(unusable[0].inserts, QStringList{QStringLiteral("NoSuchFace 8x16")});
    // The count is the 4 fonts of one language, although two languages fill 8 slots.
    EXPECT_EQ(tables().count(35), 4);
    EXPECT_EQ(tables().bank(35), -1);

    // Kind 0: every code from the first to the last the face holds, glyphs as drawn.
    const int count = 0x41 - 0x20 + 1;
    // The head has 16 bytes: 13 fixed ones, with the number of double-byte characters (0) at 10
    // and the kind (0) at 12, then the character count 34, the height and the width.
    QByteArray golden = QByteArray::fromHex("00000000 00000000 FFFF 0000 00") + char(count) + char(16) + char(8);
    for (int code = 0x20; code <= 0x41; ++code) {
        // Each glyph follows its own code byte, which makes 17 bytes a character. With the head
        // and the closing zero the image has 16 + 34 * 17 + 1 = 595 bytes.
        golden += char(code);
        const bool known = std::any_of(LatinGlyphs.begin(), LatinGlyphs.end(),
                                       [&](const TestBdfGlyph& g) { return g.unicode == uint32_t(code); });
        golden += known ? glyphBytes(uint32_t(code), 8) : QByteArray(16, '\0');
    }
    golden += '\0';
    EXPECT_EQ(image(0, int(golden.size())).toHex(' '), golden.toHex(' '));
}

// The restart in bank mode stores the images the pass it threw away drew: byte for byte
// those a run of its own draws, and an unusable font is reported by the restart again.
TEST_F(LanguageFonts, TheRestartInBankModeStoresTheImagesAsDrawnAndWarnsAgain)
{
    const QString font = QStringLiteral("TestBdf");
    language(1, {{{font}, {font, 16, 16}, {QStringLiteral("NoSuchFace")}, {QString()}}});
    doc->languages = {1, 0, 0, 0};
    doc->bank = false;
    doc->applications = {makeArea(0x2000, 20000, 0, 0, "APPL"), sMemoryArea{}};
    // Too large for the application area: the pass is thrown away after the fonts.
    const std::vector<uint8_t> tooBig(30000, 0x11);
    // The emitter stores its 30000 bytes only while bank mode is off, so just the first pass
    // overflows the area of 20000. It refers to tooBig, which must outlive every run below.
    generator.emitters().set("StoreVHMIB", [&](CCodeGenerator& g) {
        return doc->bank ? 0 : g.StoreTable("big", tooBig.data(), 1, int(tooBig.size()), group::Other);
    });
    // The answer -2 asks for the restart. The test does not touch doc->bank between the runs; if
    // the pass had not switched it on, the next one would overflow again.
    ASSERT_EQ(run(), -2);
    ASSERT_EQ(messages.withId(51730).size(), 1u);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(messages.withId(51730).size(), 2u);
    const int count = 0x41 - 0x20 + 1;
    const QByteArray narrow = image(0, 16 + count * (1 + 16) + 1);
    // The cell is 16 wide, so a glyph row takes 2 bytes: 16 + 34 * 33 + 1 = 1139 bytes against 595
    // for the narrow font.
    const QByteArray wide = image(1, 16 + count * (1 + 2 * 16) + 1);
    ASSERT_NE(entry(0).second, 0xFFFF);
    // Two failed reads would both be empty and pass the comparisons below; this rules that out.
    ASSERT_NE(narrow, wide);

    // This run starts in bank mode and draws its images itself, which gives the bytes to compare
    // with those of the restart.
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(messages.withId(51730).size(), 3u);
    EXPECT_EQ(image(0, int(narrow.size())).toHex(' '), narrow.toHex(' '));
    EXPECT_EQ(image(1, int(wide.size())).toHex(' '), wide.toHex(' '));
}

TEST_F(LanguageFonts, AJapaneseLanguageWritesShiftJisTextsAndADoubleByteImage)
{
    // The part in brackets picks the script and with it the code page; the face is looked up as
    // "TestBdfJ".
    language(1, {{{QStringLiteral("TestBdfJ (Japanese)")}, {}, {}, {}}});
    doc->languages = {1, 0, 0, 0};
    addText('e', 11, QStringLiteral("日本"));
    run();

    // The error texts' table in code page 932.
    const TableReader t = tables();
    const QByteArray record =
        t.at(dword(t.header(), RunHeader::TextTableAddresses + 4), -1, 20).value_or(QByteArray());
    ASSERT_EQ(record.size(), 20);
    // The 20-byte record gives the table's address at 0, its bank at 4 and its size at 8.
    const QByteArray texts = t.at(dword(record, 0), int16_t(word(record, 4)), word(record, 8)).value_or(QByteArray());
    // 0200 is the first text's offset, 2, which is the size of the offset itself; the text follows
    // in code page 932 with a closing zero.
    EXPECT_EQ(texts.toHex(' '), QByteArray::fromHex("0200 93FA967B 00").toHex(' '));

    // Kind 3: 14 single-byte characters, then the two double-byte ones, ascending.
    const int size = 16 + 4 * 16 + 14 * 16 + 2 * 32;
    const QByteArray font = image(0, size);
    ASSERT_EQ(font.size(), size);
    EXPECT_EQ(word(font, 8), 0xFFFF);
    EXPECT_EQ(word(font, 10), 2);
    EXPECT_EQ(uint8_t(font[12]), 3);
    EXPECT_EQ(uint8_t(font[13]), 14);
    EXPECT_EQ(uint8_t(font[14]), 16);
    // Byte 15 holds the width of a double-byte character, 16, not the 8 entered for the font.
    EXPECT_EQ(uint8_t(font[15]), 16);
    const QByteArray numbers(" +-.0123456789");
    // Offsets count from behind the 16-byte head. The 16 entries of 4 bytes come first, so the
    // glyphs start at 64, then 80 and so on, and the double-byte ones lie at 288 and 320.
    int offset = 64;
    for (int k = 0; k < 16; ++k) {
        const uint16_t code = word(font, 16 + 4 * k);
        if (k > 0) {
            EXPECT_GT(code, word(font, 16 + 4 * (k - 1)));
        }
        EXPECT_EQ(word(font, 18 + 4 * k), offset) << k;
        offset += k < 14 ? 16 : 32;
    }
    EXPECT_EQ(word(font, 16 + 4 * 14), 0x93FA);
    EXPECT_EQ(word(font, 16 + 4 * 15), 0x967B);
    EXPECT_EQ(font.mid(16 + 288, 32), glyphBytes(0x65E5, 16));
    EXPECT_EQ(font.mid(16 + 64, 16), glyphBytes(' ', 8));
    EXPECT_TRUE(messages.withId(51730).empty());
}

// A download list with a gap: the second language present takes the second slot, with its
// fonts and its code page, as its texts do.
TEST_F(LanguageFonts, ALanguageAfterAGapInTheDownloadListKeepsItsFontsAndCodePage)
{
    language(1, {{{QStringLiteral("TestBdf")}, {}, {}, {}}});
    language(2, {{{QStringLiteral("TestBdfJ (Japanese)")}, {}, {}, {}}});
    doc->languages = {1, 0, 2, 0};
    svHEADLINE_TEXT row;
    row.ParentID = 11;
    row.UseCount = 1;
    row.Text_00 = QStringLiteral("A");
    row.Text_01 = QStringLiteral("日本");
    doc->add('e', row);
    run();

    const TableReader t = tables();
    EXPECT_EQ(word(t.header(), RunHeader::LanguageCount), 2);
    // Slot 4 is the second language present. Counting the gap as a language would have put its
    // fonts at slot 8.
    const QByteArray second = image(4, 16);
    ASSERT_EQ(second.size(), 16);
    EXPECT_EQ(uint8_t(second[12]), 3);  // the Japanese double-byte image
    // The group's records follow each other, 20 bytes a language, so the second language's begins
    // at 20. A failed read stays empty through mid() and is caught by the size check.
    const QByteArray record =
        t.at(dword(t.header(), RunHeader::TextTableAddresses + 4), -1, 40).value_or(QByteArray()).mid(20);
    ASSERT_EQ(record.size(), 20);
    const QByteArray texts = t.at(dword(record, 0), int16_t(word(record, 4)), word(record, 8)).value_or(QByteArray());
    EXPECT_EQ(texts.toHex(' '), QByteArray::fromHex("0200 93FA967B 00").toHex(' '));
}

TEST_F(LanguageFonts, WideCellsHoldOnlyNumbersAndTheTextsCharacters)
{
    fonts::FontResolver resolver(g_FontResources());
    // Wider than high: a square cell; the description keeps the width as entered.
    CDBCSFont wide(QStringLiteral("TestBdf"), 40, 32, 0, 0, false, resolver);
    ASSERT_FALSE(wide.failed());
    EXPECT_EQ(wide.cellWidth(), 32);
    EXPECT_EQ(wide.GetDescription(), QStringLiteral("TestBdf 40x32"));
    EXPECT_TRUE(wide.restricted());
    EXPECT_FALSE(wide.doubleByte());
    // Before any text is added a restricted font holds just the 14 characters of " +-.0123456789".
    EXPECT_EQ(wide.GetSize(), 14);
    AddTextToFont(&wide, QByteArray("A1\xE9t"));  // a single-byte page knows no pairs
    // The digit 1 is already there, so three codes are new. The list stays ascending whatever the
    // order of the text.
    EXPECT_EQ(wide.codes(), (std::vector<uint16_t>{' ', '+', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8',
                                                    '9', 'A', 't', 0xE9}));

    CDBCSFont normal(QStringLiteral("TestBdf"), 8, 16, 0, 0, false, resolver);
    ASSERT_FALSE(normal.failed());
    EXPECT_FALSE(normal.restricted());
    // An unrestricted font takes its characters from the face, so adding text must not change its
    // size.
    const int size = normal.GetSize();
    AddTextToFont(&normal, QByteArray("\x90"));
    EXPECT_EQ(normal.GetSize(), size);

    // A raster face whose only strike is taller than the cell cannot be used.
    EXPECT_TRUE(CDBCSFont(QStringLiteral("TestBdf"), 8, 12, 0, 0, false, resolver).failed());
    EXPECT_TRUE(CDBCSFont(QString(), 8, 16, 0, 0, false, resolver).failed());
}

TEST_F(LanguageFonts, ATextBeyondTheFirst64KBGetsNoOffsetAndOneWarningNamingItsOwner)
{
    auto pack = std::make_shared<LanguagePack>();
    // The message is replaced by one with separators, so that each insert and its order can be
    // compared.
    pack->setText(7435, QStringLiteral("BEYOND %s|%s|%s|%s"));
    pack->setText(51816, QStringLiteral("error message"));
    setCurrentLanguagePack(pack);
    language(1, {{{}, {}, {}, {}}}, QStringLiteral("English"));
    doc->languages = {1, 0, 0, 0};
    // 65600 characters push the next text beyond 65535, the highest value a two-byte offset can
    // hold.
    addText('e', 11, QString(65600, u'x'));
    addText('e', 12, QStringLiteral("Late"));
    // Text 12 is reached through the error message that refers to it; the warning must name this
    // owner.
    svERRORMSG owner;
    owner.CommonID = 500;
    owner.Name = QStringLiteral("Boiler alarm");
    owner.TextID = 12;
    doc->add('E', owner);
    run();

    int beyond = 0;
    for (const RecordedMessage& m : messages.messages)
        if (m.type == RecordedMessage::Line && m.text.startsWith(QStringLiteral("BEYOND"))) {
            ++beyond;
            EXPECT_EQ(m.text, QStringLiteral("BEYOND Late|error message|Boiler alarm|English"));
            EXPECT_EQ(m.caption, 1u);  // a warning
        }
    EXPECT_EQ(beyond, 1);
}

// A text list's texts go into the font of the first page field that shows the list, in
// every language; the texts of other lists into the first font.
TEST_F(LanguageFonts, TextListTextsTakeTheFontOfTheFirstFieldShowingTheirList)
{
    const QString face = QStringLiteral("TestBdfJ (Japanese)");
    // Cells of one face, each of its own size, so that every font has an image of its own.
    language(1, {{{face, 8, 16}, {face, 8, 17}, {face, 8, 18}, {face, 8, 19}}});
    language(2, {{{face, 8, 20}, {face, 8, 21}, {face, 8, 22}, {face, 8, 23}}});
    doc->languages = {1, 2, 0, 0};
    // List 20 holds text 31 and list 21 holds text 32.
    for (const auto& [list, text] : {std::pair{20, 31}, std::pair{21, 32}}) {
        svTMIB owner;
        owner.CommonID = list;
        owner.Name = QStringLiteral("List %1").arg(list);
        doc->add('T', owner);
        svTMIBTAB entry;
        entry.ParentID = list;
        entry.IndexID = text;
        doc->add(142, entry);
    }
    svHEADLINE_TEXT shown;
    shown.ParentID = 31;
    shown.UseCount = 1;
    shown.Text_00 = QStringLiteral("日");
    shown.Text_01 = QStringLiteral("本");
    doc->add('t', shown);
    svHEADLINE_TEXT notShown = shown;
    notShown.ParentID = 32;
    notShown.Text_00 = notShown.Text_01 = QStringLiteral("日本");
    doc->add('t', notShown);
    // Both fields show list 20, first with font 2 and then with font 1. The order of adding
    // decides: font 2 must win. No field shows list 21.
    for (const quint8 font : {quint8(2), quint8(1)}) {
        svFIELD field;
        field.ParentID = 1;
        field.SymLstID = 20;
        field.ChrSet = font;
        doc->add(141, field);
    }
    run();

    // The double-byte characters each font image holds, by font slot (language slot * 4 + font).
    auto doubleBytes = [&](int k) {
        const QByteArray head = image(k, 16);
        // -1 tells a missing image from one without double-byte characters, which gives 0.
        return head.size() == 16 ? int(word(head, 10)) : -1;
    };
    EXPECT_TRUE(messages.withId(51730).empty());
    // Font 0 of each language gets both characters of the list not shown. Font 2 gets the one
    // character its language has in the shown list, and fonts 1 and 3 get none.
    const int expected[8] = {2, 0, 1, 0, 2, 0, 1, 0};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(doubleBytes(k), expected[k]) << "font slot " << k;
}

TEST_F(LanguageFonts, AScriptNamedFontTakesItsSubstituteAndTheScriptsCodePage)
{
    fonts::FontResolver resolver(g_FontResources());
    CDBCSFont font(QStringLiteral("Courier New (Cyrillic)"), 8, 16, 0, 0, false, resolver);
    ASSERT_FALSE(font.failed());
    // The test depends on the resolver finding this family on the machine it runs on.
    EXPECT_EQ(font.face().file.family, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(font.charSet(), 204);
    EXPECT_EQ(font.codePage(), 1251);
    const CDBCSBitmapFont bitmap(font);
    ASSERT_TRUE(bitmap.rendered());
    EXPECT_EQ(bitmap.BytesPerRow(), 1);
    // The Cyrillic capital Zhe (0xC6 in 1251) has ink.
    const auto at = std::find(font.codes().begin(), font.codes().end(), 0xC6);
    ASSERT_NE(at, font.codes().end());
    // Glyphs are numbered by their place in codes(), so the index found there serves for the
    // bitmap as well.
    const uint8_t* glyph = bitmap.glyph(int(at - font.codes().begin()));
    EXPECT_TRUE(std::any_of(glyph, glyph + 16, [](uint8_t b) { return b != 0; }));
}

TEST_F(LanguageFonts, ADoubleByteImageIsMeasuredAtItsTrueSize)
{
    // StoreDbcsFonts is called here without run(), so the generator has to be attached to the
    // document first.
    generator.AttachCodeGenerator(doc.get());
    fonts::FontResolver resolver(g_FontResources());
    CDBCSFont font(QStringLiteral("TestBdfJ (Japanese)"), 40, 40, 0, 0, false, resolver);
    ASSERT_FALSE(font.failed());
    ASSERT_TRUE(font.doubleByte());
    // 600 double-width glyphs of 400 bytes: counted at single width the image would seem
    // to fit below 0x30000 bytes.
    for (int k = 0; k < 600; ++k)
        font.AddCode(uint16_t(0x8140 + k));
    // At 200 + 4 bytes the 600 glyphs make 122400, at their true 400 + 4 they make 242400, and
    // 0x30000 is 196608.
    EXPECT_LT(16 + font.GetSize() * (200 + 4), 0x30000);
    // An image that is too large costs a warning, not the run: the answer is still 0.
    EXPECT_EQ(StoreDbcsFonts(generator, font), 0);
    EXPECT_EQ(messages.withId(51730).size(), 1u);
    EXPECT_EQ(generator.warningCount(), 1);
}

TEST_F(LanguageFonts, AWindowsBitmapFontOfTheRegistryDrawsItsGlyphsByByteCode)
{
    TestFntSpec spec;
    spec.face = "TinyFnt";
    spec.glyphs = {{"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"},
                   {"########", "........", "########", "........", "########", "........", "########", "........"}};
    const QString path = doc->path(QStringLiteral("TinyFnt.fnt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makeTestFnt(spec));
    // Closing puts the bytes into the file before the font is registered from it.
    file.close();
    ASSERT_EQ(g_AddFontResource(path), 1);
    fonts::FontResolver resolver(g_FontResources());
    CDBCSFont font(QStringLiteral("TinyFnt"), 8, 8, 0, 0, false, resolver);
    // Removed before the first ASSERT, so that a failure cannot leave the face registered. The
    // font goes on working without its entry.
    g_RemoveFontResource(path);
    ASSERT_FALSE(font.failed());
    EXPECT_TRUE(font.isRaster());
    EXPECT_EQ(font.codes(), (std::vector<uint16_t>{'A', 'B'}));
    const CDBCSBitmapFont bitmap(font);
    ASSERT_TRUE(bitmap.rendered());
    // The leftmost pixel is the highest bit: "#......." is 0x80 and ".......#" is 0x01.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bitmap.glyph(0)), 8).toHex(), "8040201008040201");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bitmap.glyph(1)), 8).toHex(), "ff00ff00ff00ff00");
}

// A project font of a long title is offered as "i_" + title, while its file's face name
// keeps 13 characters: the language's font is found all the same.
TEST_F(LanguageFonts, AProjectFontOfALongTitleIsFoundByItsFilesFaceName)
{
    TestFntSpec spec;
    // These are 13 characters; the name asked for below has 14, ending in "Plant".
    spec.face = "i_ProcessPlan";
    spec.glyphs = {{"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}};
    const QString path = doc->path(QStringLiteral("i_ProcessPlant.fnt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makeTestFnt(spec));
    file.close();
    ASSERT_EQ(g_AddFontResource(path), 1);
    fonts::FontResolver resolver(g_FontResources());
    const CDBCSFont font(QStringLiteral("i_ProcessPlant"), 8, 8, 0, 0, false, resolver);
    g_RemoveFontResource(path);
    EXPECT_FALSE(font.failed());
    EXPECT_TRUE(font.isRaster());
}

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesZero)
{
    EXPECT_EQ(MulDiv(8, 3, 16), 2);    // 1.5
    // -24 / 16 is -1.5. Adding half the divisor before an integer division would give -1, so the
    // sign needs its own care.
    EXPECT_EQ(MulDiv(-8, 3, 16), -2);
    EXPECT_EQ(MulDiv(7, 3, 16), 1);    // 1.31
    // -1 can also be a proper result, as for MulDiv(-1, 1, 1), so the answer alone does not prove
    // a zero divisor.
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
}

}  // namespace
